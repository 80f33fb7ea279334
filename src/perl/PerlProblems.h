#pragma once
// Problems of a Perl text that its reading shows without running anything: strings, regexes,
// quote-like operators, here-documents and formats never closed, POD left open before code or
// closed with none open, brackets without a partner, stray CR bytes and what stops a script's
// #! line from working. Kept per line and brought up to date in steps, so that after an edit
// only the lines that changed, and those whose reading changed with them, are read again.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "perl/PerlLexer.h"

enum class ProblemSeverity : std::uint8_t
{
    Error,
    Warning,
};

// Who found a problem.
enum class ProblemSource : std::uint8_t
{
    Reading,     // the reading of the text, as you type
    SyntaxCheck, // perl -c
    Critic,      // Perl::Critic
};

struct Problem
{
    int line = 0;
    int column = -1; // index in the line; -1: the whole line
    int length = 0;  // characters underlined from column (at least one is drawn)
    ProblemSeverity severity = ProblemSeverity::Error;
    ProblemSource source = ProblemSource::Reading;
    std::string message;
};

// The source's name as the Problems list shows it.
const char* ProblemSourceName(ProblemSource source);

// The lines a reader reads.
class IProblemLines
{
public:
    virtual ~IProblemLines() = default;
    virtual int GetLineCount() = 0;
    virtual std::string_view GetLine(int line) = 0;
};

class CPerlProblemReader
{
public:
    CPerlProblemReader();
    ~CPerlProblemReader();
    CPerlProblemReader(const CPerlProblemReader&) = delete;
    CPerlProblemReader& operator=(const CPerlProblemReader&) = delete;

    // What changed in the text since the last reading. Line numbers are the text's after the
    // change.
    void OnWholeTextChanged();
    void OnLineChanged(int line);
    // `count` lines were inserted after `line` (whose text changed too).
    void OnLinesInserted(int line, int count);
    // The `count` lines after `line` were removed (and `line`'s text changed).
    void OnLinesRemoved(int line, int count);

    // How the text's lines end: a CR byte inside a line is a problem unless lines end in CR.
    void SetLinesEndInCr(bool cr);
    // The text is saved with CR LF line ends (a #! line then ends in CR).
    void SetLinesEndInCrLf(bool crlf);

    // Reads on, lexing at most `maxLexed` lines (those not read since they changed); true when
    // the problems are up to date, false when more remains to be read. A text whose line
    // count differs from the one the reader follows is read anew.
    bool Read(IProblemLines& text, int maxLexed);
    bool IsUpToDate() const { return m_bUpToDate; }

    // The problems of the last complete reading, in text order.
    const std::vector<Problem>& GetProblems() const { return m_problems; }
    // How many lines were lexed since the reader was made: for tests of the incremental reading.
    std::int64_t GetLinesLexed() const { return m_nLexed; }

private:
    // What a line says besides its states; most lines have none.
    struct LineExtra
    {
        std::vector<PerlBracketMark> brackets; // those without a partner on the line
        std::vector<Problem> problems;         // found in the line alone (line numbers unset)
        int openAt = -1;                       // see PerlLineFacts
        bool codeInPod = false;                // a line of POD that reads as code
    };
    // Kept small: a text of millions of lines has one per line.
    struct Line
    {
        ParseCookie start = 0;
        ParseCookie end = 0;
        std::uint32_t info = 0; // bit 31: read since it changed; the rest: extra index + 1
    };
    static constexpr std::uint32_t kKnown = 0x80000000u;
    struct OpenBracket
    {
        int line;
        int column;
        char c;
    };

    struct PendingEdit
    {
        int line;
        int count; // lines inserted after `line` (> 0), removed after it (< 0), or 0: it changed
    };
    void Note(PendingEdit edit);
    void ApplyPending();
    void InsertLines(int line, int count);
    void RemoveLines(int line, int count);
    void ReadLine(int index, std::string_view text, ParseCookie start);
    void Forget(int index);
    void ForgetAll();
    const LineExtra* ExtraOf(const Line& line) const
    {
        const std::uint32_t e = line.info & ~kKnown;
        return e == 0 ? nullptr : &m_extras[e - 1];
    }
    void RestartPass();
    void FinishPass(int lineCount);
    void StepPass(int index);

    std::vector<Line> m_lines;
    std::vector<PendingEdit> m_pending;
    std::vector<LineExtra> m_extras;
    std::vector<std::uint32_t> m_freeExtras;
    PerlLineFacts m_facts;
    bool m_bLinesEndInCr = false;
    bool m_bLinesEndInCrLf = false;
    bool m_bUpToDate = false;
    std::int64_t m_nLexed = 0;

    // The pass over the lines in progress.
    int m_nPassLine = 0;
    ParseCookie m_passState = 0;
    std::vector<OpenBracket> m_stack;
    int m_nOpenLine = -1; // where the construct open at the pass's line began
    int m_nOpenColumn = 0;
    bool m_bPodWarned = false;
    std::vector<Problem> m_building;
    std::vector<Problem> m_problems;
};
