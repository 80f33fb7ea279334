// Smart indentation: a new line after a line that leaves a bracket open at its end goes one
// level deeper, and a closing bracket typed as the first thing on its line goes back to the
// indentation of its partner's line. Brackets are those of code as the colouring reads them.

#include "editview/EditView.h"

#include "platform/Profile.h"

namespace
{
constexpr int kPartnerSearchLines = 3000; // a closer further from its partner stays put
constexpr int kStyleSearchLines = 200;    // how far up an indented line tells spaces or tabs

// Tab, LF, VT, FF and space; a CR byte inside a line ends the indentation, as a copy of it
// would split the new line in two.
bool IsBlankByte(unsigned char c)
{
    return (c >= 9 && c <= 12) || c == ' ';
}

bool IsOpener(char c)
{
    return c == '{' || c == '(' || c == '[';
}

bool IsCloser(char c)
{
    return c == '}' || c == ')' || c == ']';
}
} // namespace

bool CEditView::IsSmartIndent()
{
    return GetProfileInt("Settings", kSmartIndentEntry, 1) != 0;
}

bool CEditView::IsInsertSpaces()
{
    return GetProfileInt("Settings", kInsertSpacesEntry, 0) != 0;
}

std::string CEditView::LeadingIndent(int line)
{
    const int length = GetLineLength(line);
    const char* chars = GetLineChars(line);
    int count = 0;
    while (count < length && IsBlankByte(static_cast<unsigned char>(chars[count])))
        ++count;
    return std::string(chars, static_cast<std::size_t>(count));
}

bool CEditView::EndsWithOpenBracket(int line)
{
    m_nCodeMaskLine = -1; // the text changed since the last look
    const std::vector<unsigned char>& mask = CodeMaskOfLine(line);
    const char* chars = GetLineChars(line);
    // The last character of code, past trailing blanks and a comment.
    for (int x = GetLineLength(line) - 1; x >= 0; --x)
    {
        if (!mask[static_cast<std::size_t>(x)] || IsBlankByte(static_cast<unsigned char>(chars[x])))
            continue;
        return IsOpener(chars[x]);
    }
    return false;
}

bool CEditView::PartnerIndent(TextPos closer, std::string& indent)
{
    TextPos partner;
    if (FindMatchingBracket(closer, partner, kPartnerSearchLines) != 1 || partner.y == closer.y)
        return false;
    indent = LeadingIndent(partner.y);
    return true;
}

std::string CEditView::SmartIndentFor(int line)
{
    const int above = line - 1;
    std::string indent = LeadingIndent(above);
    if (!IsSmartIndent())
        return indent;
    // What Enter carried down may begin with a closer: it lines up with its partner.
    const int length = GetLineLength(line);
    const char* chars = GetLineChars(line);
    int first = 0;
    while (first < length && IsBlankByte(static_cast<unsigned char>(chars[first])))
        ++first;
    std::string partner;
    if (first < length && IsCloser(chars[first]) && PartnerIndent(TextPos(first, line), partner))
        return partner;
    if (EndsWithOpenBracket(above))
    {
        // One level as the text nearby is indented: by spaces when the nearest indented line
        // uses spaces alone (or Tab types spaces), else by a tab.
        std::string nearby = indent;
        for (int l = above - 1; nearby.empty() && l >= 0 && l >= above - kStyleSearchLines; --l)
            nearby = LeadingIndent(l);
        const bool spaces =
            nearby.empty() ? IsInsertSpaces() : nearby.find_first_not_of(' ') == std::string::npos;
        indent += spaces ? std::string(static_cast<std::size_t>(GetTabWidth()), ' ') : "\t";
    }
    return indent;
}

void CEditView::AlignClosingBracket(TextPos closer)
{
    if (!IsSmartIndent() || closer.y < 0 || closer.y >= GetLineCount())
        return;
    const char* chars = GetLineChars(closer.y);
    if (closer.x >= GetLineLength(closer.y) || !IsCloser(chars[closer.x]))
        return;
    for (int x = 0; x < closer.x; ++x)
        if (!IsBlankByte(static_cast<unsigned char>(chars[x])))
            return; // not the first thing on its line
    std::string indent;
    if (!PartnerIndent(closer, indent) || indent == std::string(chars, closer.x))
        return;
    const int line = closer.y;
    if (closer.x > 0 && !m_pBuffer->DeleteText(this, line, 0, line, closer.x, EditTyping))
        return;
    int endLine = line;
    int endChar = 0;
    if (!indent.empty() && !m_pBuffer->InsertText(this, line, 0, indent.data(), indent.size(),
                                                  endLine, endChar, EditTyping))
        return;
    CollapseSelection(TextPos(static_cast<int>(indent.size()) + 1, line));
}
