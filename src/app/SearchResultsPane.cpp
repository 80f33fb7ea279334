/*
 * Turns the results of a background search into list rows and turns clicks and keys on those rows
 * back into places in files. Start resets the state; each Poll then moves found files into
 * m_files, AddFileRows makes their rows in m_pending, and a slice of those goes to the pane while
 * m_refs gets one entry per row. That pairing is what the row handlers rely on: a row number from
 * the pane is an index into m_refs, which leads to the file, line and match. Once all rows are
 * out, Poll adds the summary, and ShowHeader changes the button to suit.
 */
#include "app/SearchResultsPane.h"

#include <algorithm>
#include <cstdlib>

#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/MsgBox.h"
#include "platform/Types.h"

namespace
{
// A found line longer than this shows a window of it around the match.
constexpr int kShownLineBytes = 400;
// Text kept ahead of the match in a cut line: a match at byte 1000 of a 5000-byte line gives a
// window from byte 920.
constexpr int kShownBefore = 80;

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string MatchesText(int n)
{
    return std::to_string(n) + (n == 1 ? " match" : " matches");
}
} // namespace

// On entry start and end are byte offsets in line; on return they are offsets in the returned
// text, so a caller must pass copies if it still needs the originals.
std::string ShownLineText(const std::string& line, TextEncoding encoding, int& start, int& end)
{
    const bool bUtf8 = encoding == TextEncoding::Utf8;
    int from = 0;
    int to = static_cast<int>(line.size());
    if (to > kShownLineBytes)
    {
        from = std::max(0, start - kShownBefore);
        // The window grows past kShownLineBytes when the match itself reaches further. From 920, a
        // match ending at 1010 gives 1320, but one ending at 2000 gives 2000.
        to = std::min(to, std::max(from + kShownLineBytes, end));
        // Whole characters only.
        while (bUtf8 && from > 0 && IsUtf8Continuation(line[static_cast<std::size_t>(from)]))
            --from;
        while (bUtf8 && to < static_cast<int>(line.size()) &&
               IsUtf8Continuation(line[static_cast<std::size_t>(to)]))
            ++to;
    }
    // Keeps from <= start <= end <= to, so none of the three pieces below can have a negative
    // length.
    start = std::clamp(start, from, to);
    end = std::clamp(end, start, to);
    // The three pieces are converted one by one because a Windows-1252 byte can become two or
    // three bytes in UTF-8; the mark's offsets can only be measured on converted text.
    const auto piece = [&](int a, int b)
    {
        std::string bytes =
            line.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
        return bUtf8 ? bytes : Windows1252ToUtf8(bytes);
    };
    // The ellipsis is three bytes and counts in the offsets: with from 920 and start 1000 in a
    // UTF-8 line, shownStart is 3 + 80 = 83.
    std::string text = from > 0 ? "\xE2\x80\xA6" : "";
    text += piece(from, start);
    const int shownStart = static_cast<int>(text.size());
    text += piece(start, end);
    const int shownEnd = static_cast<int>(text.size());
    text += piece(end, to);
    if (to < static_cast<int>(line.size()))
        text += "\xE2\x80\xA6";
    start = shownStart;
    end = shownEnd;
    return text;
}

bool CSearchResultsPane::Start(const FindInFilesQuery& query,
                               std::vector<OpenDocumentText> openDocuments)
{
    // The running search is stopped before the new one is tried. If that cannot start, the return
    // below comes before any list is cleared, so the earlier rows stay.
    m_search.Stop();
    std::string error;
    if (!m_search.Start(query, std::move(openDocuments), error))
    {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_query = query;
    m_strFolder = query.folder;
    // RelativePath compares by prefix, so links in the folder's path are resolved first. When
    // realpath fails the folder stays as the query gave it; when it succeeds the buffer is ours to
    // free.
    if (char* real = ::realpath(query.folder.c_str(), nullptr))
    {
        m_strFolder = real;
        std::free(real);
    }
    // These lists index one another and the pane's rows, so they are emptied together with SetRows
    // below; clearing only some would leave rows pointing at the wrong files.
    m_files.clear();
    m_checked.clear();
    m_refs.clear();
    m_pending.clear();
    m_nPendingHead = 0;
    m_nRowsMadeFor = 0;
    m_bSummaryShown = false;
    m_bReplaced = false;
    m_nMatchRows = 0;
    m_nCurrentRow = -1;
    SetRows({});
    if (IFrameHost* host = GetFrameHost())
        host->SetDockPaneMultiSelect(m_nID, true);
    ShowHeader();
    return true;
}

std::string CSearchResultsPane::RelativePath(const std::string& path) const
{
    // The '/' test stops a folder from matching a sibling with a longer name: with /a/b, the path
    // /a/b/x.c becomes x.c but /a/bc/x.c stays whole.
    if (path.size() > m_strFolder.size() + 1 &&
        path.compare(0, m_strFolder.size(), m_strFolder) == 0 && path[m_strFolder.size()] == '/')
        return path.substr(m_strFolder.size() + 1);
    return path;
}

// Queues one header row for the file and then its match rows. Nothing reaches the pane or m_refs
// here; Poll does that when it shows the rows.
void CSearchResultsPane::AddFileRows(int fileIndex)
{
    const FoundFile& file = m_files[static_cast<std::size_t>(fileIndex)];
    const std::string name = RelativePath(file.path);
    PendingRow header;
    header.text =
        name + ": " + MatchesText(file.matchCount) + (file.bOpenDocument ? " (open document)" : "");
    header.ref = {RowKind::File, fileIndex, -1, -1};
    // Agrees with the true that Poll puts in m_checked for each new file; the two starting values
    // must change together.
    if (m_query.bReplace)
        header.mark.check = 1;
    m_pending.push_back(std::move(header));
    for (std::size_t l = 0; l < file.lines.size(); ++l)
    {
        const FoundLine& line = file.lines[l];
        // Lines are counted from 0 in the results and from 1 on screen.
        const std::string prefix = name + ":" + std::to_string(line.line + 1) + ": ";
        if (m_query.bReplace)
        {
            // One row per line: before → after.
            int start = line.matches.front().first;
            // Only the line's first match is marked, and the row's ref names match 0, so opening
            // the row goes there.
            int end = line.matches.front().second;
            const std::string before = ShownLineText(line.text, file.encoding, start, end);
            int afterStart = 0;
            int afterEnd = 0;
            // The new text comes with no match position; 0 and 0 make a long line show its
            // beginning.
            const std::string after =
                ShownLineText(line.after, file.encoding, afterStart, afterEnd);
            PendingRow row;
            row.text = prefix + before + "  \xE2\x86\x92  " + after;
            row.mark.start = static_cast<int>(prefix.size()) + start;
            row.mark.end = static_cast<int>(prefix.size()) + end;
            row.ref = {RowKind::Match, fileIndex, static_cast<int>(l), 0};
            m_pending.push_back(std::move(row));
            continue;
        }
        for (std::size_t m = 0; m < line.matches.size(); ++m)
        {
            int start = line.matches[m].first;
            int end = line.matches[m].second;
            const std::string text = ShownLineText(line.text, file.encoding, start, end);
            PendingRow row;
            row.text = prefix + text;
            // Marks are byte offsets in the whole row, so the prefix is added: after "a.c:12: " (8
            // bytes), a match at 5 is marked at 13.
            row.mark.start = static_cast<int>(prefix.size()) + start;
            row.mark.end = static_cast<int>(prefix.size()) + end;
            row.ref = {RowKind::Match, fileIndex, static_cast<int>(l), static_cast<int>(m)};
            m_pending.push_back(std::move(row));
        }
    }
}

bool CSearchResultsPane::Poll()
{
    std::vector<FoundFile> found;
    m_search.TakeFound(found);
    for (FoundFile& file : found)
    {
        // m_files and m_checked grow together, one entry per file, so one index serves both.
        m_files.push_back(std::move(file));
        m_checked.push_back(true);
    }
    // Rows are made only for the slice shown next, so a burst of results costs no more.
    while (m_pending.size() - m_nPendingHead < kRowsPerSlice && m_nRowsMadeFor < m_files.size())
        AddFileRows(static_cast<int>(m_nRowsMadeFor++));
    // A slice of rows per call: the list grows while the interface keeps answering.
    const std::size_t count = std::min(kRowsPerSlice, m_pending.size() - m_nPendingHead);
    // A file's rows are all made at once but shown in slices: a lone file with 10000 matches makes
    // 10001 rows, shown as 4000, 4000 and 2001 over three calls.
    if (count > 0)
    {
        std::vector<std::string> rows;
        std::vector<PaneRowMark> marks;
        rows.reserve(count);
        marks.reserve(count);
        for (std::size_t i = m_nPendingHead; i < m_nPendingHead + count; ++i)
        {
            PendingRow& row = m_pending[i];
            rows.push_back(std::move(row.text));
            marks.push_back(row.mark);
            if (row.ref.kind == RowKind::Match)
                ++m_nMatchRows;
            // One ref for each row appended, in the same order, even for file headers; a row
            // without one would shift every later lookup.
            m_refs.push_back(row.ref);
        }
        // The head moves on instead of the shown rows being erased from the front, which would
        // shift all the waiting ones each time. The list is emptied once the head reaches its end.
        m_nPendingHead += count;
        AppendRows(std::move(rows), marks);
        if (m_nPendingHead == m_pending.size())
        {
            m_pending.clear();
            m_nPendingHead = 0;
        }
    }
    const bool bDone = !m_search.IsRunning() && m_search.IsFinished() && m_pending.empty() &&
                       m_nRowsMadeFor == m_files.size();
    if (bDone && !m_bSummaryShown)
    {
        // The flag keeps later calls from adding a second summary, and lets ShowHeader and the
        // return value below see the finished state in this same call.
        m_bSummaryShown = true;
        // What the last TakeFound left (a file still going when stopped is not counted).
        m_search.TakeFound(found);
        AppendRows({DescribeTally(m_search.GetTally(), m_search.WasStopped())});
        // The summary is a row like the others and needs its own ref; its file index of -1 must
        // never be used as an index.
        m_refs.push_back({RowKind::Summary, -1, -1, -1});
    }
    ShowHeader();
    return !bDone || !m_bSummaryShown;
}

void CSearchResultsPane::Finish()
{
    m_search.Wait();
    // With the search over, each Poll shows another slice until the summary is out and it answers
    // false.
    while (Poll())
    {
    }
}

void CSearchResultsPane::Stop()
{
    m_search.Stop();
}

void CSearchResultsPane::ShowHeader()
{
    IFrameHost* host = GetFrameHost();
    if (!host)
        return;
    const bool bRunning = m_search.IsRunning();
    std::string text;
    if (bRunning)
        text = "Searching for \"" + m_query.what + "\" in " + m_strFolder + "... " +
               DescribeTally(m_search.GetTally(), false);
    else if (m_bSummaryShown)
        text = "\"" + m_query.what + "\" in " + m_strFolder + ": " +
               DescribeTally(m_search.GetTally(), m_search.WasStopped());
    // Replace is offered only once the summary is shown, so the whole preview is listed first. In
    // the other states the button reads Stop and works only while the search runs.
    if (!bRunning && m_query.bReplace && m_bSummaryShown && !m_files.empty() && !m_bReplaced)
        host->SetDockPaneHeader(m_nID, text, "&Replace", true);
    else
        host->SetDockPaneHeader(m_nID, text, "&Stop", bRunning);
}

void CSearchResultsPane::SetReplaced()
{
    m_bReplaced = true;
    ShowHeader();
}

bool CSearchResultsPane::IsFileChecked(int file) const
{
    return file >= 0 && file < static_cast<int>(m_checked.size()) &&
           m_checked[static_cast<std::size_t>(file)];
}

void CSearchResultsPane::OnPaneButton()
{
    // The one button has two meanings, told apart by whether the search is running. Poll straight
    // after Stop takes in what was found so far and brings the header up to date.
    if (m_search.IsRunning())
    {
        Stop();
        Poll();
        return;
    }
    if (m_query.bReplace && !m_bReplaced && m_onReplace)
        m_onReplace();
}

void CSearchResultsPane::OnPaneRowChecked(int row, bool bChecked)
{
    if (row < 0 || row >= static_cast<int>(m_refs.size()))
        return;
    const RowRef& ref = m_refs[static_cast<std::size_t>(row)];
    // Only file rows carry a check box; a match's row changes nothing.
    if (ref.kind == RowKind::File)
        m_checked[static_cast<std::size_t>(ref.file)] = bChecked;
}

void CSearchResultsPane::OnPaneEscape()
{
    // Escape stops a search under way; otherwise it goes back to the document.
    if (m_search.IsRunning())
    {
        Stop();
        Poll();
        return;
    }
    CDockPane::OnPaneEscape();
}

bool CSearchResultsPane::OnPaneCtrlKey(int vk)
{
    IFrameHost* host = GetFrameHost();
    if (!host)
        return false;
    // True means the key was dealt with. Ctrl+C and Ctrl+Insert answer true even with no rows
    // selected, and then leave the clipboard as it was.
    if (vk == 'A')
    {
        host->SelectAllDockPaneRows(m_nID);
        return true;
    }
    if (vk != 'C' && vk != VK_INSERT)
        return false;
    std::string text;
    for (int row : host->GetDockPaneSelectedRows(m_nID))
        if (row >= 0 && row < static_cast<int>(GetRows().size()))
            text += GetRows()[static_cast<std::size_t>(row)] + "\r\n";
    if (IClipboard* clipboard = Clipboard(); clipboard && !text.empty())
        clipboard->SetText(ClipboardTarget::Clipboard, text, true);
    return true;
}

void CSearchResultsPane::OnRowActivated(int row, bool bActivate)
{
    if (row < 0 || row >= static_cast<int>(m_refs.size()))
        return;
    // Recorded even when the row is only selected, so GoToResult goes on from where the user last
    // was.
    m_nCurrentRow = row;
    if (!bActivate)
        return;
    // A copy, since a file row's ref is redirected below to the file's first match and m_refs must
    // keep the original.
    RowRef ref = m_refs[static_cast<std::size_t>(row)];
    if (ref.kind == RowKind::Summary)
        return;
    const FoundFile& file = m_files[static_cast<std::size_t>(ref.file)];
    if (ref.kind == RowKind::File)
        ref = {RowKind::Match, ref.file, 0, 0};
    if (file.lines.empty() || !m_onOpenMatch)
        return;
    const FoundLine& line = file.lines[static_cast<std::size_t>(ref.line)];
    const auto& match = line.matches[static_cast<std::size_t>(ref.match)];
    // A copy: opening the file may run a search of its own.
    const std::string path = file.path;
    m_onOpenMatch(path, line.line, match.first, match.second);
}

void CSearchResultsPane::GoToResult(bool bNext)
{
    const int count = static_cast<int>(m_refs.size());
    if (count == 0)
        return;
    int row = m_nCurrentRow;
    // At most count steps, so a list without match rows ends the loop, and the last step comes
    // back to the current row: a sole match is opened again.
    for (int step = 0; step < count; ++step)
    {
        // Wraps at both ends. With 5 rows, next from 4 gives 0 and previous from 0 gives 4; with
        // no current row (-1), next starts at 0 and previous at 4.
        row = bNext ? (row + 1) % count : (row <= 0 ? count - 1 : row - 1);
        if (m_refs[static_cast<std::size_t>(row)].kind == RowKind::Match)
        {
            SelectRow(row);
            OnRowActivated(row, true);
            return;
        }
    }
}
