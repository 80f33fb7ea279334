#include "app/OutputPane.h"

#include <cctype>
#include <filesystem>

namespace
{
bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number of at most 8 digits at text[at], or 0; `end` is where it stops.
int NumberAt(const std::string& text, std::size_t at, std::size_t& end)
{
    long long n = 0;
    end = at;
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
        if (n > 0 && end < message.size() && message[end] == ':')
            place = {message.substr(0, colon), n};
    }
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
    if (!place.file.empty() && place.file[0] == '(')
        return {};
    return place;
}

void COutputPane::Clear(CDocument* doc)
{
    m_messages.clear();
    m_pTarget = doc;
    Show();
}

void COutputPane::SetSource(const std::string& folder, const std::string& name)
{
    m_strFolder = folder;
    m_strTargetName = name;
}

std::string COutputPane::ResolveFile(const std::string& file) const
{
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
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
        {
            const MessagePlace place = FindMessagePlace(line);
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
    std::vector<std::string> rows;
    rows.reserve(m_messages.size());
    for (const Message& m : m_messages)
        rows.push_back(m.text);
    SetRows(std::move(rows));
}
