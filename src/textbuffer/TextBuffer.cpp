#include "textbuffer/TextBuffer.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>
#include <vector>

#include "os/File.h"

namespace
{
constexpr std::uint32_t kPublicLineFlags = 0x000803FF;
constexpr int kMaxLineCount = 0x7FFFFFFE;
// From this size on an inserted text's breaks are counted in one sweep.
constexpr std::size_t kCountedSweepFrom = std::size_t{8} << 20;

// Clearing the lowest set bit must leave nothing: 0x08 & 0x07 is 0 and passes, 0x0C & 0x0B is 0x08
// and fails. Zero would pass that test, hence its own check.
bool IsSingleLineFlag(std::uint32_t flag)
{
    // The top bit has never been a line flag.
    return flag != 0 && (flag & (flag - 1)) == 0 && (flag & 0x80000000u) == 0;
}

// Walks the lines of a text to insert: the parts between its line breaks, in order.
class CSegmentReader
{
public:
    // Keeps only pointers, so text and breaks must outlive the reader. With breaks given, only
    // those offsets cut the text, and they must ascend and lie inside it; without them a CR or CR
    // LF cuts, while a lone LF stays in its part.
    CSegmentReader(const char* text, std::size_t length, const std::vector<std::int32_t>* breaks)
        : m_pText(text), m_nLength(length), m_pBreaks(breaks)
    {
    }

    // Fetches the next part; false once the last one was fetched.
    bool Next(const char*& segment, std::size_t& segmentLength)
    {
        // There is always one part more than there are breaks: an empty text gives one empty part,
        // and "a\r" gives "a" and then an empty one.
        if (m_bDone)
            return false;
        std::size_t start = m_nPos;
        std::size_t end = m_nLength;
        std::size_t next = m_nLength;
        if (m_pBreaks)
        {
            if (m_nBreak < m_pBreaks->size())
            {
                end = static_cast<std::size_t>((*m_pBreaks)[m_nBreak++]);
                // A listed break takes two characters, so text copied out with its breaks must
                // have used a two-character separator. CR or LF characters inside a line survive
                // this way.
                next = end + 2;
            }
            else
                m_bDone = true;
        }
        else
        {
            const void* cr =
                start < m_nLength ? std::memchr(m_pText + start, '\r', m_nLength - start) : nullptr;
            if (cr)
            {
                end = static_cast<std::size_t>(static_cast<const char*>(cr) - m_pText);
                next = end + 1;
                // The bound comes first, as a CR may be the last character of the text.
                if (next < m_nLength && m_pText[next] == '\n')
                    ++next;
            }
            else
                m_bDone = true;
        }
        segment = m_pText + start;
        segmentLength = end - start;
        m_nPos = next;
        return true;
    }

private:
    const char* m_pText;
    std::size_t m_nLength;
    const std::vector<std::int32_t>* m_pBreaks;
    std::size_t m_nPos = 0;
    std::size_t m_nBreak = 0;
    bool m_bDone = false;
};

// The parts of a CSegmentReader as the lines for CLineStore::InsertLines.
class CReaderSource : public CLineStore::ILineSource
{
public:
    explicit CReaderSource(CSegmentReader& reader) : m_reader(reader) {}
    bool Next(const char*& chars, std::size_t& length) override
    {
        return m_reader.Next(chars, length);
    }

private:
    CSegmentReader& m_reader;
};
} // namespace

void InsertionChange::AdjustPosition(TextPos& pos) const
{
    if (pos.y < m_start.y)
        return;
    if (pos.y > m_start.y)
    {
        pos.y += m_end.y - m_start.y;
        return;
    }
    if (pos.x <= m_start.x)
        return; // a position at the insertion point stays before the new text
    pos.y += m_end.y - m_start.y;
    pos.x = m_end.x + (pos.x - m_start.x);
}

void DeletionChange::AdjustPosition(TextPos& pos) const
{
    if (pos.y < m_start.y)
        return;
    if (pos.y > m_end.y)
        pos.y -= m_end.y - m_start.y;
    else if (pos.y == m_end.y && pos.x >= m_end.x)
    {
        // Tested before the start line's case, so that a deletion within one line shifts what
        // follows it: with columns 2 to 5 removed, column 7 becomes 4, while column 4 goes on to
        // the next case and becomes 2.
        pos.y = m_start.y;
        pos.x = m_start.x + (pos.x - m_end.x);
    }
    else if (pos.y == m_start.y)
    {
        if (pos.x > m_start.x)
            pos.x = m_start.x;
    }
    else
        pos = m_start;
}

void ReloadChange::AdjustPosition(TextPos& pos) const
{
    pos.y = std::clamp(pos.y, 0, m_text.GetLineCount() - 1);
    pos.x = std::clamp(pos.x, 0, m_text.GetLineLength(pos.y));
}

CTextBuffer::CTextBuffer() = default;

CTextBuffer::~CTextBuffer()
{
    ReleaseText();
}

int CTextBuffer::GetLineCount() const
{
    return m_lines.Count();
}

int CTextBuffer::GetLineLength(int line) const
{
    return m_lines.Length(line);
}

const char* CTextBuffer::GetLineChars(int line) const
{
    return m_lines.Chars(line);
}

std::uint32_t CTextBuffer::GetLineFlags(int line) const
{
    return m_lines.Flags(line);
}

void CTextBuffer::GetText(int startLine, int startChar, int endLine, int endChar, std::string& out,
                          const char* separator) const
{
    if (!separator)
        separator = "\r\n";
    CopyRange(startLine, startChar, endLine, endChar, out, separator, std::strlen(separator),
              nullptr);
}

void CTextBuffer::CopyRange(int startLine, int startChar, int endLine, int endChar,
                            std::string& out, const char* separator, std::size_t separatorLength,
                            std::vector<std::int32_t>* breaks) const
{
    // Sized once from the line lengths, then filled without reallocating.
    std::size_t size;
    if (startLine < endLine)
    {
        size = static_cast<std::size_t>(m_lines.Length(startLine) - startChar) + endChar;
        m_lines.ForEachLine(startLine + 1, endLine - 1,
                            [&size](const char*, int length)
                            { size += static_cast<std::size_t>(length); });
        size += separatorLength * static_cast<std::size_t>(endLine - startLine);
    }
    else
        size = static_cast<std::size_t>(endChar - startChar);
    ReserveLargeText(out, size);
    out.resize(size);
    char* p = out.data();
    auto put = [&p](const char* s, std::size_t n)
    {
        if (n > 0)
            std::memcpy(p, s, n);
        p += n;
    };
    if (breaks)
        breaks->clear();
    if (startLine < endLine)
    {
        if (breaks)
            breaks->reserve(static_cast<std::size_t>(endLine - startLine));
        const auto lineEnd = [&]
        {
            if (breaks)
                breaks->push_back(static_cast<std::int32_t>(p - out.data()));
            put(separator, separatorLength);
        };
        put(m_lines.Chars(startLine) + startChar,
            static_cast<std::size_t>(m_lines.Length(startLine) - startChar));
        lineEnd();
        m_lines.ForEachLine(startLine + 1, endLine - 1,
                            [&](const char* chars, int length)
                            {
                                put(chars, static_cast<std::size_t>(length));
                                lineEnd();
                            });
        put(m_lines.Chars(endLine), static_cast<std::size_t>(endChar));
    }
    else
        put(m_lines.Chars(startLine) + startChar, size);
}

bool CTextBuffer::CreateEmpty(CrlfStyle style)
{
    // Meant for an emptied buffer; anything left over would not fit the fresh history.
    if (m_lines.Count() > 0 || !m_undoRecords.empty())
        ReleaseText();
    AddLineRecord("", 0);
    m_nLineEndingStyle = style;
    m_bReadOnly = false;
    m_bModified = false;
    ResetHistory();
    // Sent last, so that views asking back find the new line and the fresh history state.
    NotifyViews(nullptr, nullptr, UpdateWholeText, -1);
    return true;
}

// Leaves no line at all and tells no view; a line must be added before any access by index.
void CTextBuffer::ReleaseText()
{
    m_lines.Clear();
    m_undoRecords.clear();
    m_nLastGroupStart = -1;
    // Clearing a vector keeps its memory; this asks for it back.
    m_undoRecords.shrink_to_fit();
    // No position may point past the emptied history.
    m_nUndoPos = 0;
    m_nSavedPos = 0;
}

// Equal undo and saved positions are what CheckInvariants expects of an unmodified buffer. The
// records themselves are not cleared here.
void CTextBuffer::ResetHistory()
{
    m_nUndoPos = 0;
    m_nSavedPos = 0;
    m_bGroupOpen = false;
    m_bNextOpensGroup = false;
    m_nUndoLimit = 1024;
}

// A negative length means text is null-terminated and gets measured, with null counting as empty;
// a negative index appends.
void CTextBuffer::AddLineRecord(const char* text, int length, int index)
{
    if (length < 0)
        length = text ? static_cast<int>(std::strlen(text)) : 0;
    m_lines.Insert(index < 0 ? m_lines.Count() : index, text, length);
}

void CTextBuffer::AppendToLine(int line, const char* text, int length)
{
    if (!text)
        return;
    if (length < 0)
        length = static_cast<int>(std::strlen(text));
    m_lines.Append(line, text, length);
}

int CTextBuffer::LineHavingFlag(std::uint32_t flag) const
{
    if (!IsSingleLineFlag(flag))
        return -1;
    return m_lines.NextWithFlags(0, flag);
}

// Line -1 stands for the first line that has the flag. With removeFromPreviousLine the flag moves,
// so that one line gives it up as another takes it. Flags do not count as a modification of the
// text.
void CTextBuffer::ChangeLineFlag(int line, std::uint32_t flag, bool set,
                                 bool removeFromPreviousLine)
{
    if (!IsSingleLineFlag(flag))
        return;
    if (line == -1)
    {
        line = LineHavingFlag(flag);
        if (line == -1)
            return;
        removeFromPreviousLine = false;
    }
    std::uint32_t oldFlags = m_lines.Flags(line);
    std::uint32_t newFlags = set ? oldFlags | flag : oldFlags & ~flag;
    // No change, no notification. When setting, this also ensures that the holder looked up below
    // is a different line.
    if (newFlags == oldFlags)
        return;
    if (removeFromPreviousLine)
    {
        int previous = LineHavingFlag(flag);
        if (set && previous != -1)
        {
            m_lines.SetFlags(previous, m_lines.Flags(previous) & ~flag);
            NotifyViews(nullptr, nullptr, UpdateOneLine | UpdateLineFlagsOnly, previous);
        }
    }
    m_lines.SetFlags(line, newFlags);
    NotifyViews(nullptr, nullptr, UpdateOneLine | UpdateLineFlagsOnly, line);
}

// Both searches pass over whole leaves of lines without flags: bookmarks are few.
int CTextBuffer::NextBookmarkedLine(int currentLine) const
{
    // A bookmarked current line is stepped over, or the search would stay on it. Past the last
    // bookmark it wraps to the top, so a sole bookmark on the current line is found again.
    int start = (m_lines.Flags(currentLine) & LinePlainBookmark) ? currentLine + 1 : currentLine;
    int found = m_lines.NextWithFlags(start, LinePlainBookmark);
    return found >= 0 ? found : m_lines.NextWithFlags(0, LinePlainBookmark);
}

int CTextBuffer::PrevBookmarkedLine(int currentLine) const
{
    int start = (m_lines.Flags(currentLine) & LinePlainBookmark) ? currentLine - 1 : currentLine;
    int found = m_lines.PrevWithFlags(start, LinePlainBookmark);
    return found >= 0 ? found : m_lines.PrevWithFlags(m_lines.Count() - 1, LinePlainBookmark);
}

bool CTextBuffer::InsertTextNoUndo(ITextBufferListener* source, int line, int pos, const char* text,
                                   int& endLine, int& endChar)
{
    std::size_t length = text ? std::strlen(text) : 0;
    return InsertChars(source, line, pos, text ? text : "", length, nullptr, endLine, endChar);
}

bool CTextBuffer::InsertChars(ITextBufferListener* source, int line, int pos, const char* text,
                              std::size_t length, const std::vector<std::int32_t>* breaks,
                              int& endLine, int& endChar)
{
    if (m_bReadOnly)
        return false;
    const int lineLength = m_lines.Length(line);
    const std::int64_t tailLength = lineLength - pos;

    // First pass: refuse a change that would overflow a line or the line count, before any
    // character moves.
    CSegmentReader reader(text, length, breaks);
    const char* segment;
    std::size_t segmentLength;
    std::size_t firstLength = 0;
    std::size_t lastLength = 0;
    std::int64_t breakCount = -1;
    std::size_t room = 0; // what the lines after the first take in a shared block, or more
    const void* firstCr = nullptr;
    if (!breaks && length >= kCountedSweepFrom &&
        length <= static_cast<std::size_t>(kMaxLineLength) &&
        (firstCr = std::memchr(text, '\r', length)) != nullptr)
    {
        // A large text, none of whose lines can be too long: every break starts with a CR, so
        // one sweep counts them, and the room is bounded from the count rather than summed
        // line by line (a line takes at most its length, its header and 7 bytes of padding).
        const char* const cr = static_cast<const char*>(firstCr);
        breakCount = std::count(cr, text + length, '\r');
        firstLength = static_cast<std::size_t>(cr - text);
        std::size_t next = static_cast<std::size_t>(
                               static_cast<const char*>(::memrchr(text, '\r', length)) - text) +
                           1;
        if (next < length && text[next] == '\n')
            ++next;
        lastLength = length - next;
        room = length - firstLength +
               static_cast<std::size_t>(breakCount) * (CLineStore::SharedPlace(0) + 7);
    }
    else
        while (reader.Next(segment, segmentLength))
        {
            if (++breakCount == 0)
                firstLength = segmentLength;
            else if (segmentLength > static_cast<std::size_t>(kMaxLineLength))
                return false;
            else
                room += CLineStore::SharedPlace(segmentLength);
            lastLength = segmentLength;
        }
    if (breakCount > kMaxLineCount - m_lines.Count())
        return false;
    if (breakCount == 0)
    {
        if (firstLength > static_cast<std::size_t>(kMaxLineLength - lineLength))
            return false;
    }
    else if (firstLength > static_cast<std::size_t>(kMaxLineLength - pos) ||
             lastLength > static_cast<std::size_t>(kMaxLineLength - tailLength))
        return false;

    if (breakCount == 0)
    {
        // Within one line: the tail moves up in place, no copy of it is needed.
        m_lines.InsertChars(line, pos, text, static_cast<int>(firstLength));
        endLine = line;
        endChar = pos + static_cast<int>(firstLength);
    }
    else
    {
        std::string tail(m_lines.Chars(line) + pos, static_cast<std::size_t>(tailLength));
        m_lines.Truncate(line, pos);
        CSegmentReader second(text, length, breaks);
        second.Next(segment, segmentLength);
        m_lines.Append(line, segment, static_cast<int>(segmentLength));
        if (room <= CLineStore::kSharedBlockRoom)
        {
            // One block takes them all: the lines are cut as they are copied there.
            CReaderSource lines(second);
            m_lines.InsertLines(line + 1, static_cast<int>(breakCount), room, lines);
        }
        else
        {
            std::vector<std::string_view> added;
            added.reserve(static_cast<std::size_t>(breakCount));
            while (second.Next(segment, segmentLength))
                added.emplace_back(segment, segmentLength);
            m_lines.InsertLines(line + 1, added);
        }
        endLine = line + static_cast<int>(breakCount);
        endChar = m_lines.Length(endLine);
        m_lines.Append(endLine, tail.data(), static_cast<int>(tail.size()));
    }

    InsertionChange change(TextPos(pos, line), TextPos(endChar, endLine));
    NotifyViews(source, &change,
                breakCount > 0 ? UpdateWidths | UpdateLineCount : UpdateOneLine | UpdateWidths,
                line);
    if (!m_bRecording)
        m_nSavedPos = -1;
    if (!m_bModified)
        SetModified(true);
    return true;
}

// The end is exclusive and must not lie before the start. Removing from column 2 of "abcdef" to
// column 1 of "ijkl" two lines below leaves the single line "abjkl".
bool CTextBuffer::DeleteTextNoUndo(ITextBufferListener* source, int startLine, int startChar,
                                   int endLine, int endChar)
{
    if (m_bReadOnly)
        return false;
    std::uint32_t flags;
    if (startLine == endLine)
    {
        m_lines.EraseChars(startLine, startChar, endChar);
        flags = UpdateOneLine | UpdateWidths;
    }
    else
    {
        int tailLength = m_lines.Length(endLine) - endChar;
        // The joined line holds startChar + tailLength characters; refusing here, before the first
        // change, leaves the text whole.
        if (tailLength > kMaxLineLength - startChar)
            return false;
        m_lines.Truncate(startLine, startChar);
        // The tail is read from the end line's own storage before that line is freed.
        m_lines.Append(startLine, m_lines.Chars(endLine) + endChar, tailLength);
        m_lines.Remove(startLine + 1, endLine - startLine);
        flags = UpdateWidths | UpdateLineCount;
    }
    // Both positions refer to the text before the deletion, so the end may name a line that is
    // gone when the views hear of it.
    DeletionChange change(TextPos(startChar, startLine), TextPos(endChar, endLine));
    NotifyViews(source, &change, flags, startLine);
    if (!m_bRecording)
        m_nSavedPos = -1;
    if (!m_bModified)
        SetModified(true);
    return true;
}

// Only the pointer is kept, so a view must be detached before it is destroyed. One attached during
// a notification goes to the end of the list and is still reached by it.
void CTextBuffer::AttachView(ITextBufferListener* view)
{
    m_views.push_back(view);
}

void CTextBuffer::DetachView(ITextBufferListener* view)
{
    for (std::size_t i = 0; i < m_views.size(); ++i)
    {
        if (m_views[i] != view)
            continue;
        m_views.erase(m_views.begin() + static_cast<std::ptrdiff_t>(i));
        // A running notification skips the removed view and calls every other one once.
        if (m_pNotifyNext && i < *m_pNotifyNext)
            --*m_pNotifyNext;
        if (m_views.empty())
            m_views.shrink_to_fit();
        return;
    }
}

void CTextBuffer::NotifyViews(ITextBufferListener* source, ChangeContext* change,
                              std::uint32_t flags, int line)
{
    // A change made from inside a notification would reach the views still to be told before
    // the change they are about to hear of, and their positions would go wrong.
    assert(!m_pNotifyNext && "a view changed the buffer while it was told of a change");
    std::size_t next = 0;
    m_pNotifyNext = &next;
    while (next < m_views.size())
    {
        ITextBufferListener* view = m_views[next++];
        view->OnTextChange(source, change, flags, line);
    }
    m_pNotifyNext = nullptr;
}

void CTextBuffer::SetModified(bool modified)
{
    m_bModified = modified;
}

bool CTextBuffer::CheckInvariants() const
{
    if (!m_lines.CheckInvariants())
        return false;
    for (int i = 0; i < m_lines.Count(); ++i)
        if (m_lines.Flags(i) & ~kPublicLineFlags)
            return false;
    // The undo position may equal the record count, which is the place after the last record; the
    // saved position may also be -1.
    int count = static_cast<int>(m_undoRecords.size());
    if (m_nUndoPos < 0 || m_nUndoPos > count || m_nSavedPos < -1 || m_nSavedPos > count)
        return false;
    if (count > 0 && !(m_undoRecords[0].m_dwFlags & UndoGroupStart))
        return false;
    // Only a single group may pass the limit: it is kept whole until the next one starts.
    if (count > m_nUndoLimit && m_nLastGroupStart != 0)
        return false;
    // With no group open, the position must lie at a group's start or after the last record, never
    // inside a group. The bound is tested before the record is read.
    if (!m_bGroupOpen && m_nUndoPos < count &&
        !(m_undoRecords[static_cast<std::size_t>(m_nUndoPos)].m_dwFlags & UndoGroupStart))
        return false;
    // Not modified means the text is the saved one.
    if (!m_bModified && m_nUndoPos != m_nSavedPos)
        return false;
    for (const UndoRecord& r : m_undoRecords)
    {
        if (r.m_ptStart.y < 0 || r.m_ptEnd.y < r.m_ptStart.y)
            return false;
        if (!(r.m_dwFlags & UndoInsertRecord) &&
            r.m_nBreaks.size() != static_cast<std::size_t>(r.m_ptEnd.y - r.m_ptStart.y))
            return false;
    }
    return true;
}

// The stored bytes are not converted; only the encoding kept for them changes.
void CTextBuffer::SetEncoding(TextEncoding encoding)
{
    if (encoding == m_nEncoding)
        return;
    m_nEncoding = encoding;
    // Widths change with the characters, the line count does not.
    NotifyViews(nullptr, nullptr, UpdateEncoding | UpdateWidths, -1);
}
