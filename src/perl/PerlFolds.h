#pragma once
// Where a Perl text can fold, read from the accurate colourer's states and runs: blocks from a
// line ending in "{" to the line of its partner, POD sections, here-document bodies, runs of
// three or more comment lines, and the __END__ / __DATA__ section. Braces inside strings,
// regexes, quote-like operators, comments, POD and here-documents never count.
//
// Each line is read once into a small summary (ReadPerlFoldLine); the regions of the whole
// text then come from the summaries alone (CPerlFoldBuilder), so after an edit only the lines
// whose text or start state changed are read again.

#include <cstdint>
#include <string>
#include <vector>

#include "textview/ColorScheme.h"

enum class PerlFoldKind : unsigned char
{
    Block,
    Pod,
    Heredoc,
    Comment,
    Data,
};

struct PerlFoldRegion
{
    int header = 0; // the line that stays shown
    int last = 0;   // the last line the fold hides
    PerlFoldKind kind = PerlFoldKind::Block;
    bool bSub = false; // a block whose line starts with "sub": Fold All closes it
    bool operator==(const PerlFoldRegion&) const = default;
};

// What one line brings to the structure.
struct PerlFoldLine
{
    std::uint16_t closes = 0;   // "}" of code closing a "{" of an earlier line
    std::uint16_t opens = 0;    // "{" of code still open at the line's end
    bool bEndsWithOpen = false; // the last of them ends the line (a comment may follow)
    bool bComment = false;      // a line of code holding only a comment
    bool bSub = false;          // its code starts with the word "sub"
};

// Reads one line that starts in `start`; returns the state the next line starts in, as
// LexPerlLine does. `runs` is scratch space.
ParseCookie ReadPerlFoldLine(ParseCookie start, const char* chars, int length,
                             std::vector<TextBlock>& runs, PerlFoldLine& out);

// Is fed every line in order with its states and summary, then gives the regions ordered by
// header line. A "{" never closed and a "}" with nothing to close make no region.
class CPerlFoldBuilder
{
public:
    void AddLine(ParseCookie start, ParseCookie end, const PerlFoldLine& line);
    // The regions, ordered by header; the builder starts over.
    void Finish(std::vector<PerlFoldRegion>& out);

private:
    void Add(int header, int last, PerlFoldKind kind, bool sub = false);

    struct Open
    {
        int line;
        bool bHeader;
        bool bSub;
    };
    std::vector<Open> m_stack;
    std::vector<PerlFoldRegion> m_regions;
    int m_nLine = 0;
    int m_nPodStart = -1;
    int m_nHeredocStart = -1;
    int m_nDataStart = -1;
    int m_nCommentStart = -1;
    int m_nCommentCount = 0;
};

// The regions of a whole text given as lines (for tests and benchmarks).
void FindPerlFoldRegions(const std::vector<std::string>& lines, std::vector<PerlFoldRegion>& out);
