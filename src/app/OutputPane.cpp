/*
 * Keeps the tools' messages and shows them as rows, each with the line number found in its text.
 * Clear sets the document the messages are about, AddText and AddMessage append, and each of them
 * rebuilds the rows through Show. Opening a row that has a line number hands document and line to
 * m_onJump.
 */
#include "app/OutputPane.h"

#include <cctype>

int MessageLineNumber(const std::string& message)
{
    // "offline 3" is passed over because a letter precedes "line", and a "line " without a
    // positive number lets the search go on to the next one.
    for (std::size_t at = message.find("line "); at != std::string::npos;
         at = message.find("line ", at + 1))
    {
        // "line" as a word of its own, followed by a number.
        if (at > 0 && std::isalnum(static_cast<unsigned char>(message[at - 1])))
            continue;
        std::size_t i = at + 5;
        long long n = 0;
        // The bound is tested before each digit is added, so n ends at 999999999 at most and fits
        // an int.
        while (i < message.size() && std::isdigit(static_cast<unsigned char>(message[i])) &&
               n < 100000000)
            n = n * 10 + (message[i++] - '0');
        if (i > at + 5 && n > 0)
            return static_cast<int>(n);
    }
    return 0;
}

void COutputPane::Clear(CDocument* doc)
{
    m_messages.clear();
    m_pTarget = doc;
    Show();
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
            m_messages.push_back({line, MessageLineNumber(line)});
        // Without a final line break, end is the text's size and this step ends the loop.
        start = end + 1;
    }
    Show();
}

void COutputPane::AddMessage(const std::string& text)
{
    m_messages.push_back({text, 0});
    Show();
}

void COutputPane::OnRowActivated(int row, bool bActivate)
{
    // Rows and messages share their index because Show makes one row per message in order; row
    // must be a valid index.
    const Message& m = m_messages[static_cast<std::size_t>(row)];
    if (bActivate && m.line > 0 && m_pTarget && m_onJump)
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
