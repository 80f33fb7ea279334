#pragma once
// Lines held in strings, as the search engine reads them.

#include <algorithm>
#include <string>
#include <vector>

#include "textview/TextSearch.h"

class CLines final : public ISearchLines
{
public:
    explicit CLines(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    int GetLineCount() override { return static_cast<int>(m_lines.size()); }
    const char* GetLine(int line, int& length) override
    {
        length = static_cast<int>(m_lines.at(line).size());
        return m_lines.at(line).data();
    }

private:
    std::vector<std::string> m_lines;
};

// The same lines one after another in one string, with `gap` between them, offered to the
// engine in stretches of `stretch` lines: the bytes between lines are no text, and may look
// like the text searched for.
class CJoinedLines final : public ISearchLines
{
public:
    CJoinedLines(const std::vector<std::string>& lines, const std::string& gap, int stretch)
        : m_nStretch(stretch)
    {
        for (const std::string& line : lines)
        {
            m_starts.push_back(m_text.size());
            m_lengths.push_back(static_cast<int>(line.size()));
            m_text += line + gap;
        }
    }
    int GetLineCount() override { return static_cast<int>(m_starts.size()); }
    const char* GetLine(int line, int& length) override
    {
        length = m_lengths.at(static_cast<std::size_t>(line));
        return m_text.data() + m_starts.at(static_cast<std::size_t>(line));
    }
    int GetRunEnd(int line, int limit) override
    {
        const int end = (line / m_nStretch + 1) * m_nStretch; // stretches at fixed places
        return std::max(line + 1, std::min(end, limit));
    }

private:
    std::string m_text;
    std::vector<std::size_t> m_starts;
    std::vector<int> m_lengths;
    int m_nStretch;
};
