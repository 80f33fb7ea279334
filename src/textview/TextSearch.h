#pragma once
// The text search engine: a search text matched against one line at a time (a match never
// spans lines), with case, whole-word, direction and wrap-around options. It reads lines
// through ISearchLines only, so it runs without a view or a window.
//
// Lines are byte runs that need not end in NUL and may hold NUL bytes; so may the search
// text when given with its length.

#include <cstdint>
#include <string>
#include <string_view>

#include "textbuffer/TextChange.h"
#include "textview/CharStep.h"

// Search flags, shared with the Replace dialog.
constexpr DWORD SearchMatchCase = 0x01; // without it, letters compare without regard to case
constexpr DWORD SearchWholeWord = 0x02; // a match touches no word character on either side
constexpr DWORD SearchUp = 0x10;        // toward the start of the text

// The upper-case form of a byte: the ASCII letters and the Windows-1252 letters the screen
// shows as upper- and lower-case pairs fold together; every other byte is its own.
unsigned char FoldSearchByte(unsigned char c);

// The lines a search reads. Lines outside 0 … GetLineCount() - 1 are never asked for.
class ISearchLines
{
public:
    virtual int GetLineCount() = 0;
    // The line's characters (null allowed for an empty line) and its length.
    virtual const char* GetLine(int line, int& length) = 0;
    // The first line from `line` on (line + 1 at least, limit at most) that does not follow
    // the one before it in the same stretch of memory: the lines [line, result) may be
    // scanned in one piece, the bytes between them read but taken for no text.
    virtual int GetRunEnd(int line, int limit)
    {
        (void)limit;
        return line + 1;
    }

protected:
    ~ISearchLines() = default;
};

// A search text prepared once per search: the byte the scan looks for first is the one
// least likely in source text, and the case folding is settled up front, so that matching a
// line allocates nothing and converts nothing.
class CSearchPattern
{
public:
    // With a UTF-8 step a match starts and ends only between characters, case folding takes
    // the letters of every script (a letter and its other case must then have as many bytes,
    // so that a match is as long as the text), and the word rule is that script's.
    CSearchPattern(std::string_view what, DWORD flags, CCharStep step = CCharStep());

    int GetLength() const { return static_cast<int>(m_what.size()); }

    // The first acceptable match starting in [from, length) of the line, or -1. The byte
    // before `from` is not looked at when `from` is the start of the examined text, so a
    // whole-word match right at `from` is accepted whatever precedes it. A non-empty match
    // lies wholly inside the line; the empty text matches where a character follows.
    int FindFirst(const char* chars, int length, int from) const;
    // The last acceptable match whose start lies before `limit`, judged with the whole line
    // around it, or -1.
    int FindLast(const char* chars, int length, int limit) const;

    // Whether the text can be looked for in a stretch of many lines at once, with
    // NextCandidate: not the empty text, nor one none of whose bytes is sure to appear.
    bool ScansBlocks() const { return !m_what.empty() && !m_bScanAll; }
    // The first q in [first, last) where a match could start, judged by the bytes from q on
    // alone (every match is such a place; the line around it decides), or null. The bytes
    // up to last + GetLength() - 1 are read.
    const char* NextCandidate(const char* first, const char* last) const;

private:
    bool Matches(const char* at) const;
    bool MatchesFolded(const char* at) const;
    // A UTF-8 match must begin and end between characters.
    bool OnBoundaries(const char* chars, int length, int start) const;
    bool IsWholeWord(const char* chars, int length, int start, int lookBehindFrom) const;
    // The next or previous byte equal to one of the anchor's forms in [first, last).
    const char* ScanForward(const char* first, const char* last) const;
    const char* ScanBackward(const char* first, const char* last) const;

    std::string_view m_what;
    std::string m_strFolded; // m_what folded, without Match case
    CCharStep m_step;
    bool m_bFoldUnicode = false; // UTF-8 without match case, the text beyond ASCII
    bool m_bScanAll = false;     // no byte of the text is sure to appear as it stands
    bool m_bMatchCase;
    bool m_bWholeWord;
    int m_nAnchor = 0;                // index in the text of the byte scanned for
    unsigned char m_cAnchor[2] = {0}; // its forms (both the same when it has only one)
    // A second byte, compared beside the first when a stretch of lines is scanned.
    int m_nAnchor2 = 0;
    unsigned char m_cAnchor2[2] = {0};
};

// The offset of the first acceptable occurrence of pattern in text (plain byte comparison),
// or -1. With wholeWord an occurrence must not touch a word character on either side; the
// byte before text is never looked at. An empty pattern occurs at offset 0.
int FindInLine(std::string_view text, std::string_view pattern, bool wholeWord);

// The engine. Downward (no SearchUp): the first match at or after start (start moved up to
// rangeStart), each line examined from the position onward; a match starting at or after
// rangeEnd counts as none. Upward: the last match ending before start, so that from the end
// of a found match the search steps to the match before it, overlapping ones included;
// then earlier lines, each whole. With wrap, a search that finds nothing runs once more over
// the whole range (downward from rangeStart, upward from the end of the last line). Upward
// searches look at rangeStart only to move start and ignore rangeEnd. An empty range
// (rangeStart equal to rangeEnd) finds nothing.
bool SearchTextInRange(ISearchLines& lines, std::string_view what, TextPos start,
                       TextPos rangeStart, TextPos rangeEnd, DWORD flags, bool wrap, TextPos& found,
                       CCharStep step = CCharStep());
