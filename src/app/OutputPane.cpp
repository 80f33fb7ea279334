/*
 * Turns tool messages and a running program's output into rows that know which file and line they
 * point at. Tool reports come through AddText and AddMessage, which resend the whole list with
 * Show; program output comes in chunks through AddOutput, which keeps an unfinished line per
 * stream, strips escapes and sends just the new rows. SetSource has to come before the text, since
 * file names are resolved as rows are added. m_messages and the host's rows share their order, so
 * a row number from the pane is an index into m_messages.
 */
#include "app/OutputPane.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
bool IsDigit(char c)
{
    // std::isdigit is undefined for negative values other than EOF, so a byte above 127 in a
    // signed char has to be cast first.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number of at most 8 digits at text[at], or 0; `end` is where it stops.
int NumberAt(const std::string& text, std::size_t at, std::size_t& end)
{
    long long n = 0;
    end = at;
    // The bound is tested before a digit is added, so n ends at 999999999 at most and fits an int.
    while (end < text.size() && IsDigit(text[end]) && n < 100000000)
        n = n * 10 + (text[end++] - '0');
    return end > at ? static_cast<int>(n) : 0;
}
} // namespace

MessagePlace FindMessagePlace(const std::string& message)
{
    MessagePlace place;
    // "FILE:12: text", as perltidy and compilers say it.
    const std::size_t colon = message.find(':');
    std::size_t end = 0;
    if (colon != std::string::npos && colon > 0 && message[0] != ' ')
    {
        const int n = NumberAt(message, colon + 1, end);
        // The second colon is required: "a.pl:12: text" gives n = 12 with `end` on the colon at
        // index 7, while "a.pl:12 text" falls through to the search below.
        if (n > 0 && end < message.size() && message[end] == ':')
            place = {message.substr(0, colon), n};
    }
    // Runs only if the first form found nothing, and ends at the first "line " with a usable
    // number, because place.line is then no longer 0.
    for (std::size_t at = message.find("line "); place.line == 0 && at != std::string::npos;
         at = message.find("line ", at + 1))
    {
        // "line" as a word of its own, followed by a number.
        if (at > 0 && std::isalnum(static_cast<unsigned char>(message[at - 1])))
            continue;
        const int n = NumberAt(message, at + 5, end);
        if (n == 0)
            continue;
        place.line = n;
        // "... at FILE line N": the file is what stands between the last " at " and the line.
        if (at >= 1 && message[at - 1] == ' ')
        {
            const std::size_t by = message.rfind(" at ", at - 1);
            if (by != std::string::npos && by + 4 < at - 1)
                place.file = message.substr(by + 4, at - 1 - (by + 4));
        }
    }
    // The line is dropped along with the name, since a line inside an eval would otherwise be
    // taken for one in the checked document.
    if (!place.file.empty() && place.file[0] == '(')
        return {};
    return place;
}

namespace
{
// The sixteen colours of the escapes 30-37 and 90-97, as terminals on a light ground show them.
constexpr COLORREF kAnsiColors[16] = {
    RGB(0, 0, 0),          RGB(0xC0, 0, 0),       RGB(0, 0x80, 0),       RGB(0x80, 0x80, 0),
    RGB(0, 0, 0xC0),       RGB(0xA0, 0, 0xA0),    RGB(0, 0x80, 0x80),    RGB(0x80, 0x80, 0x80),
    RGB(0x55, 0x55, 0x55), RGB(0xFF, 0x33, 0x33), RGB(0x22, 0xAA, 0x22), RGB(0xB0, 0x90, 0),
    RGB(0x33, 0x55, 0xFF), RGB(0xE0, 0x40, 0xE0), RGB(0, 0xA0, 0xA0),    RGB(0x60, 0x60, 0x60),
};

// Maps 0-15 to the table, 16-231 to a 6 x 6 x 6 cube and 232-255 to greys from 8 to 238. For 208
// the cube index is 192, the levels are 5, 2 and 0, and the colour is RGB(255, 135, 0). The caller
// keeps n within 0-255, which the table lookup relies on.
COLORREF Color256(int n)
{
    if (n < 16)
        return kAnsiColors[n];
    if (n < 232)
    {
        n -= 16;
        const auto level = [](int v) { return v == 0 ? 0u : static_cast<unsigned>(55 + v * 40); };
        return RGB(level(n / 36), level(n / 6 % 6), level(n % 6));
    }
    const unsigned grey = static_cast<unsigned>(8 + (n - 232) * 10);
    return RGB(grey, grey, grey);
}

// One "select graphic rendition" escape's numbers, applied to the colour in force.
void ApplySgr(const std::vector<int>& codes, COLORREF& color)
{
    // ESC [ m without numbers means the same as ESC [ 0 m.
    if (codes.empty())
        color = kDefaultRowColor;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        const int c = codes[i];
        if (c == 0 || c == 39)
            color = kDefaultRowColor;
        else if (c >= 30 && c <= 37)
            color = kAnsiColors[c - 30];
        else if (c >= 90 && c <= 97)
            color = kAnsiColors[c - 90 + 8];
        else if ((c == 38 || c == 48) && i + 1 < codes.size())
        {
            // 38;5;N and 38;2;R;G;B; the background's (48) are read past, not shown.
            if (codes[i + 1] == 5 && i + 2 < codes.size())
            {
                if (c == 38 && codes[i + 2] >= 0 && codes[i + 2] < 256)
                    color = Color256(codes[i + 2]);
                // Steps over the 5 and N, so that in 38;5;31 the 31 is not read again as the code
                // for red.
                i += 2;
            }
            else if (codes[i + 1] == 2 && i + 4 < codes.size())
            {
                if (c == 38)
                    color = RGB(static_cast<unsigned>(codes[i + 2]) & 0xFF,
                                static_cast<unsigned>(codes[i + 3]) & 0xFF,
                                static_cast<unsigned>(codes[i + 4]) & 0xFF);
                i += 4;
            }
        }
    }
}
} // namespace

std::string StripAnsiEscapes(const std::string& line, COLORREF& color, COLORREF& rowColor)
{
    std::string text;
    text.reserve(line.size());
    bool bRowColorSet = false;
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '\x1b' && i + 1 < line.size() && line[i + 1] == '[')
        {
            // CSI: parameters, then one final byte from '@' to '~'.
            std::size_t end = i + 2;
            // If the final byte is missing, `end` reaches the end of the line and the rest of the
            // line is dropped.
            while (end < line.size() && !(line[end] >= '@' && line[end] <= '~'))
                ++end;
            if (end < line.size() && line[end] == 'm')
            {
                std::vector<int> codes;
                int n = 0;
                bool bDigits = false;
                for (std::size_t k = i + 2; k < end; ++k)
                {
                    if (IsDigit(line[k]))
                    {
                        // The cap keeps n * 10 from overflowing on a long run of digits.
                        n = std::min(n * 10 + (line[k] - '0'), 100000);
                        bDigits = true;
                    }
                    else if (line[k] == ';' || line[k] == ':')
                    {
                        codes.push_back(bDigits ? n : 0);
                        n = 0;
                        bDigits = false;
                    }
                }
                // Adds the last number, which has no separator after it. "31;" becomes 31 and 0,
                // so it ends in a reset, while an empty list stays empty for ApplySgr.
                if (bDigits || !codes.empty())
                    codes.push_back(n);
                ApplySgr(codes, color);
            }
            // `end` is on the final byte; the loop's ++i moves past it.
            i = end;
            continue;
        }
        if (c == '\x1b' && i + 1 < line.size() && line[i + 1] == ']')
        {
            // OSC (a window title, a link): up to BEL or ESC backslash.
            std::size_t end = i + 2;
            while (end < line.size() && line[end] != '\a' &&
                   !(line[end] == '\x1b' && end + 1 < line.size() && line[end + 1] == '\\'))
                ++end;
            // When ESC backslash ends the sequence, i has to stop on the backslash, or that would
            // show up as text.
            i = end < line.size() && line[end] == '\x1b' ? end + 1 : end;
            continue;
        }
        if (c == '\x1b')
        {
            ++i; // a two-byte escape
            continue;
        }
        // Blanks do not fix the row's colour, so an indented line takes the colour of its first
        // visible character.
        if (!bRowColorSet && c != ' ' && c != '\t')
        {
            rowColor = color;
            bRowColorSet = true;
        }
        text += c;
    }
    // A line with nothing visible takes the colour in force at its end.
    if (!bRowColorSet)
        rowColor = color;
    return text;
}

// Resets the rows, partial lines, colours and counters; the folder, target name and limits stay as
// they were set.
void COutputPane::Clear(CDocument* doc)
{
    m_messages.clear();
    m_pTarget = doc;
    for (int i = 0; i < 2; ++i)
    {
        m_strPartial[i].clear();
        m_ansiColor[i] = kDefaultRowColor;
    }
    m_nOutputBytes = 0;
    m_nDroppedRows = 0;
    m_nSentRows = 0;
    Show();
}

void COutputPane::AddOutput(const std::string& text, bool bError)
{
    // Standard output and error are gathered apart, so a chunk of one cannot land in the middle of
    // the other's line.
    std::string& partial = m_strPartial[bError ? 1 : 0];
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;
        partial.append(text, start, end - start);
        AddOutputLine(std::move(partial), bError);
        // The string was moved from and its content is unspecified, so it is cleared before the
        // next line is appended.
        partial.clear();
        start = end + 1;
    }
    partial.append(text, start, std::string::npos);
    // A line without end that grows past a row's worth is shown in pieces.
    while (partial.size() > 4096)
    {
        // 10000 bytes without a newline give two rows of 4096 and leave 1808 waiting.
        AddOutputLine(partial.substr(0, 4096), bError);
        partial.erase(0, 4096);
    }
    SendNewRows();
}

void COutputPane::FlushPartialLines()
{
    for (int i = 0; i < 2; ++i)
        if (!m_strPartial[i].empty())
        {
            AddOutputLine(std::move(m_strPartial[i]), i == 1);
            m_strPartial[i].clear();
        }
    SendNewRows();
}

void COutputPane::AddRunRow(const std::string& text, COLORREF color)
{
    // Unfinished output came before this row, so it has to become rows first.
    FlushPartialLines();
    m_messages.push_back({text, 0, {}, color});
    // The extra 1 stands for the line end. AddOutputLine counts the same way and SendNewRows
    // subtracts the same amount; the three have to agree or the total drifts.
    m_nOutputBytes += text.size() + 1;
    SendNewRows();
}

void COutputPane::AddOutputLine(std::string line, bool bError)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    COLORREF rowColor = kDefaultRowColor;
    // The colour is kept per stream, so one set on standard output does not tint error rows, and
    // it lasts into that stream's next line.
    std::string text = StripAnsiEscapes(line, m_ansiColor[bError ? 1 : 0], rowColor);
    if (rowColor == kDefaultRowColor && bError)
        rowColor = kErrorRowColor;
    const MessagePlace place = FindMessagePlace(text);
    // The size has to be taken before text is moved into the message.
    m_nOutputBytes += text.size() + 1;
    Message m{std::move(text), place.line, ResolveFile(place.file), rowColor};
    if (m.file.empty())
        m.line = 0; // a run's messages name their files; a line alone says nothing
    m_messages.push_back(std::move(m));
}

void COutputPane::SendNewRows()
{
    // The oldest rows go in a batch once the output is a tenth past the limit, not one by one.
    if (m_nOutputBytes > m_nOutputLimit + m_nOutputLimit / 10 ||
        m_messages.size() > m_nRowLimit + m_nRowLimit / 10)
    {
        std::size_t drop = 0;
        // Trims down to the limits themselves, not to the tenth above them, which leaves room
        // before the next batch. With a limit of 200000, 220001 short rows lose 20001 at once.
        while (drop < m_messages.size() &&
               (m_nOutputBytes > m_nOutputLimit || m_messages.size() - drop > m_nRowLimit))
            m_nOutputBytes -= m_messages[drop++].text.size() + 1;
        m_messages.erase(m_messages.begin(),
                         m_messages.begin() + static_cast<std::ptrdiff_t>(drop));
        m_nDroppedRows += drop;
        // Rows dropped before they were sent are unknown to the host. With 10 dropped and 6 sent,
        // the host removes 6 and m_nSentRows becomes 0, again the index of the first unsent row.
        const std::size_t sentDropped = std::min(drop, m_nSentRows);
        RemoveFirstRows(sentDropped);
        m_nSentRows -= sentDropped;
    }
    if (m_nSentRows >= m_messages.size())
        return;
    std::vector<std::string> rows;
    std::vector<COLORREF> colors;
    rows.reserve(m_messages.size() - m_nSentRows);
    colors.reserve(m_messages.size() - m_nSentRows);
    for (std::size_t i = m_nSentRows; i < m_messages.size(); ++i)
    {
        rows.push_back(m_messages[i].text);
        colors.push_back(m_messages[i].color);
    }
    m_nSentRows = m_messages.size();
    AppendRows(rows, colors);
}

void COutputPane::ShowInput(bool bShow)
{
    ShowInputField(bShow);
}

void COutputPane::OnPaneInputLine(const std::string& line)
{
    // The callbacks are optional; calling an empty std::function would throw.
    if (m_onInputLine)
        m_onInputLine(line);
}

void COutputPane::OnPaneEndOfInput()
{
    if (m_onEndOfInput)
        m_onEndOfInput();
}

void COutputPane::OnPaneStop()
{
    if (m_onStop)
        m_onStop();
}

void COutputPane::SetSource(const std::string& folder, const std::string& name)
{
    m_strFolder = folder;
    m_strTargetName = name;
}

std::string COutputPane::ResolveFile(const std::string& file) const
{
    // An empty result means the target itself, which OnRowActivated opens through m_onJump instead
    // of m_onOpenFile.
    if (file.empty() || file == m_strTargetName)
        return {};
    std::filesystem::path path(file);
    std::error_code error;
    if (path.is_relative())
    {
        const std::filesystem::path base = m_strFolder.empty()
                                               ? std::filesystem::current_path(error)
                                               : std::filesystem::path(m_strFolder);
        path = base / path;
    }
    // Folds "." and ".." by text alone, so /work/lib/../a.pl becomes /work/a.pl whether or not the
    // file exists.
    path = path.lexically_normal();
    // Words before "line" with a space among them may be the message's own ("... on line 3");
    // they name a file only when there is one.
    if (file.find(' ') != std::string::npos && !std::filesystem::is_regular_file(path, error))
        return {};
    return path.string();
}

void COutputPane::AddText(const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        // The last line needs no newline: `start` then becomes text.size() + 1 and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
        {
            const MessagePlace place = FindMessagePlace(line);
            // Unlike in AddOutputLine, a line number without a file is kept, since it refers to
            // the checked document.
            m_messages.push_back({line, place.line, ResolveFile(place.file)});
        }
        start = end + 1;
    }
    Show();
}

void COutputPane::AddMessage(const std::string& text)
{
    m_messages.push_back({text, 0, {}});
    Show();
}

void COutputPane::OnRowActivated(int row, bool bActivate)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_messages.size())
        return;
    // A copy: what the jump opens may report into this pane.
    const Message m = m_messages[static_cast<std::size_t>(row)];
    // Merely selecting a row does nothing, nor does activating one without a line.
    if (!bActivate || m.line <= 0)
        return;
    if (!m.file.empty())
    {
        if (m_onOpenFile)
            m_onOpenFile(m.file, m.line);
    }
    else if (m_pTarget && m_onJump)
        m_onJump(m_pTarget, m.line);
}

void COutputPane::Show()
{
    // SetRows replaces the whole list, so every row counts as sent and SendNewRows continues after
    // them.
    m_nSentRows = m_messages.size();
    std::vector<std::string> rows;
    rows.reserve(m_messages.size());
    for (const Message& m : m_messages)
        rows.push_back(m.text);
    SetRows(std::move(rows));
}
