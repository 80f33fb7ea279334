#pragma once
// The accurate Perl colourer: reads Perl as Perl's own tokenizer does, line by line, so that
// POD, here-documents, quote-like operators, regular expressions and the __END__ section come
// out in their own colours. Works on bytes and knows nothing of drawing.
//
// A line's end state is a ParseCookie. Most states fit in the value itself; a state that has
// here-document terminators pending is an id into a table shared by the whole process, so the
// view's per-line cache holds either kind and a line mid-file is coloured from the state of
// the line above alone.

#include <string>
#include <vector>

#include "textview/ColorScheme.h"

// Colours one line that starts in state `start` (0 at the start of a text) and returns the
// state the next line starts in. With `runs` given, appends runs at runs[runCount] under the
// same rules as ParsePerlLine (starts never decrease; at most length + 1 runs, well inside the
// view's 3 * length). With `runs` null nothing is appended and the returned state is the same.
// Any other state (another colourer's, an id the table never gave) is read as some state of
// this one, never out of bounds. Never returns ParseCookieUnknown.
ParseCookie LexPerlLine(ParseCookie start, const char* chars, int length, TextBlock* runs,
                        int& runCount);

// What a line's reading tells besides its colours: the brackets of code in the order they
// stand (none inside strings, comments, POD or here-documents; "$)" and "${" read as Perl
// reads them), and where the construct still open at the line's end began on this line: the
// quote or regex, the quote-like operator's name, a here-document's "<<" (-1: it began on an
// earlier line, or nothing is open).
struct PerlBracketMark
{
    int pos;
    char c;
};
struct PerlLineFacts
{
    std::vector<PerlBracketMark> brackets;
    int openAt = -1;
};

// LexPerlLine without runs, filling `facts` (cleared first). Returns the same state.
ParseCookie LexPerlLineFacts(ParseCookie start, const char* chars, int length,
                             PerlLineFacts& facts);

// True when a line that starts in this state is ordinary code: not inside POD, a string, a
// regular expression, a here-document or the __END__ section.
bool IsPerlCodeState(ParseCookie state);

// Appends Perl's keywords and built-in functions of two characters or more, as completion
// offers them.
void AppendPerlKeywords(std::vector<std::string>& out);

// Colours a whole text: made fresh for it, it is given the lines in order from the first.
class CPerlLexer
{
public:
    CPerlLexer() = default;

    // Colours the next line (runs as LexPerlLine fills them; `runs` may be null).
    void ColorizeLine(const char* text, int length, TextBlock* runs, int& runCount)
    {
        m_state = LexPerlLine(m_state, text, length, runs, runCount);
    }

    // The state the next line starts in.
    ParseCookie GetState() const { return m_state; }

private:
    ParseCookie m_state = 0;
};
