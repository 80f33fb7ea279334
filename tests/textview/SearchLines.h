/*
 * Serves a vector of strings to the search one line at a time; the length travels beside the
 * pointer, so NUL bytes inside a line survive.
 */
#pragma once
// Lines held in strings, as the search engine reads them.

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
