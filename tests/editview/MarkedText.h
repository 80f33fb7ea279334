#pragma once
// A text with the caret and the selection written into it, for editing tests as data:
//
//   "ab[c|]d"    caret after "c", "c" selected, anchor at the other end (before "c")
//   "ab[|c]d"    the same selection made leftwards: caret and selection end before "c"
//   "ab|cd"      caret between "b" and "c", nothing selected, anchor at the caret
//   "a|b\ncd"    lines are separated by "\n"
//
// Marks: "|" the caret (exactly once); "[" and "]" the ends of the selection in text order
// (both or neither; without them the selection is empty at the caret; "[]" is an empty
// selection elsewhere); "^" the anchor, needed only where it is not the implied one.
// The selection end at the caret is the view's selection end and the other its start; with the
// caret at neither end, "[" is the start. The anchor is implied at the selection start.
// A backslash before one of [ ] | ^ \ makes that character literal; any other backslash is
// itself (R"(print "\n")" is backslash n). Formatting escapes the marks' characters, and a
// backslash only where one of them follows.
// A state the marks cannot say (a selection whose start lies after its end while the caret is
// at neither end, or at its start) is written with a trailing "  {start C,L end C,L}".

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/Types.h"
#include "textbuffer/TextChange.h"

struct MarkedText
{
    std::vector<std::string> lines{std::string()};
    TextPos caret;
    TextPos anchor;
    TextPos selStart;
    TextPos selEnd;

    bool operator==(const MarkedText&) const = default;
};

namespace marked_text_detail
{
inline bool IsMark(char c)
{
    return c == '[' || c == ']' || c == '|' || c == '^' || c == '\\';
}
inline bool Before(TextPos a, TextPos b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}
inline std::string Where(TextPos p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}
} // namespace marked_text_detail

// False, with the reason in `error`, for a text that breaks the rules above.
inline bool ParseMarkedText(const std::string& marked, MarkedText& out,
                            std::string* error = nullptr)
{
    using namespace marked_text_detail;
    auto fail = [&](const std::string& why)
    {
        if (error)
            *error = why + " in \"" + marked + "\"";
        return false;
    };
    MarkedText m;
    int carets = 0;
    int opens = 0;
    int closes = 0;
    int anchors = 0;
    TextPos open;
    TextPos close;
    TextPos explicitAnchor;
    for (std::size_t i = 0; i < marked.size(); ++i)
    {
        const char c = marked[i];
        const TextPos here(static_cast<int>(m.lines.back().size()),
                           static_cast<int>(m.lines.size()) - 1);
        if (c == '\\' && i + 1 < marked.size() && IsMark(marked[i + 1]))
        {
            m.lines.back() += marked[++i];
            continue;
        }
        switch (c)
        {
        case '\n':
            m.lines.emplace_back();
            break;
        case '|':
            ++carets;
            m.caret = here;
            break;
        case '[':
            ++opens;
            open = here;
            if (closes)
                return fail("\"]\" before \"[\"");
            break;
        case ']':
            ++closes;
            close = here;
            break;
        case '^':
            ++anchors;
            explicitAnchor = here;
            break;
        default:
            m.lines.back() += c;
            break;
        }
    }
    if (carets != 1)
        return fail("expected one \"|\"");
    if (opens > 1 || closes > 1 || opens != closes)
        return fail("expected one \"[\" and one \"]\" or neither");
    if (anchors > 1)
        return fail("more than one \"^\"");
    if (opens == 0)
    {
        m.selStart = m.selEnd = m.caret;
    }
    else if (m.caret == open && open != close)
    {
        m.selStart = close;
        m.selEnd = open;
    }
    else
    {
        m.selStart = open;
        m.selEnd = close;
    }
    m.anchor = anchors ? explicitAnchor : m.selStart;
    out = m;
    return true;
}

inline std::string FormatMarkedText(const MarkedText& m)
{
    using namespace marked_text_detail;
    const bool reversed = Before(m.selEnd, m.selStart);
    const TextPos lo = reversed ? m.selEnd : m.selStart;
    const TextPos hi = reversed ? m.selStart : m.selEnd;
    const bool brackets = !(lo == hi && lo == m.caret);
    // What parsing the marks would make the selection start; the anchor is written only where
    // it differs from that.
    const TextPos impliedStart = brackets && m.caret == lo && lo != hi ? hi : lo;
    const bool sayAnchor = m.anchor != impliedStart;
    // Written first as pieces, so that a literal backslash is doubled only where a mark
    // follows it.
    std::vector<std::string> pieces;
    std::vector<bool> plainBackslash;
    auto put = [&](std::string piece, bool isPlainBackslash = false)
    {
        pieces.push_back(std::move(piece));
        plainBackslash.push_back(isPlainBackslash);
    };
    auto marksAt = [&](TextPos p)
    {
        if (brackets && p == lo)
            put("[");
        if (sayAnchor && p == m.anchor)
            put("^");
        if (p == m.caret)
            put("|");
        if (brackets && p == hi)
            put("]");
    };
    for (std::size_t line = 0; line < m.lines.size(); ++line)
    {
        if (line)
            put("\n");
        const std::string& text = m.lines[line];
        const int y = static_cast<int>(line);
        for (std::size_t i = 0; i <= text.size(); ++i)
        {
            marksAt(TextPos(static_cast<int>(i), y));
            if (i == text.size())
                break;
            if (text[i] == '\\')
                put("\\", true);
            else if (IsMark(text[i]))
                put(std::string("\\") + text[i]);
            else
                put(std::string(1, text[i]));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (plainBackslash[i] && i + 1 < pieces.size() && IsMark(pieces[i + 1][0]))
            out += '\\';
        out += pieces[i];
    }
    // Marks outside the text still show where they are.
    for (TextPos p : {m.caret, m.anchor, m.selStart, m.selEnd})
        if (p.y < 0 || p.y >= static_cast<int>(m.lines.size()) || p.x < 0 ||
            p.x > static_cast<int>(m.lines[static_cast<std::size_t>(p.y)].size()))
            return out + "  {caret " + Where(m.caret) + " anchor " + Where(m.anchor) + " start " +
                   Where(m.selStart) + " end " + Where(m.selEnd) + "}";
    if (impliedStart != m.selStart)
        out += "  {start " + Where(m.selStart) + " end " + Where(m.selEnd) + "}";
    return out;
}

// The marked text in its written-out form, or the parse error for a malformed one; lets a test
// compare a result with an expectation written in any equivalent way.
inline std::string NormalizeMarkedText(const std::string& marked)
{
    MarkedText m;
    std::string error;
    if (!ParseMarkedText(marked, m, &error))
        return "(malformed: " + error + ")";
    return FormatMarkedText(m);
}
