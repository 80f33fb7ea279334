#pragma once
// Patterns in Perl's syntax beside the literal engine (TextSearch.h), matched by PCRE2 with its
// JIT over the lines of ISearchLines. A pattern matches within one line unless it holds `\n`
// or `\R`: then it runs over the lines joined by "\n", which stands for the document's line
// break whatever its style. `^` and `$` match at every line's start and end. In UTF-8
// documents matching is on code points (never inside one; invalid bytes match nothing), with
// Unicode's classes and case folding; in Windows-1252 documents it is on bytes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textbuffer/TextChange.h"
#include "textview/CharStep.h"
#include "textview/TextSearch.h"

// With this flag the search text is a pattern.
constexpr DWORD SearchRegex = 0x20;
// A downward pattern search from the end of an empty match: another empty match right there
// does not count, so that the search moves on.
constexpr DWORD SearchNotEmptyAtStart = 0x40;

// How a search over patterns ended.
enum class RegexStatus
{
    Found,
    NotFound,
    Stopped,    // the keep-going callback said stop
    TooComplex, // a match ran into the backtracking bound
};

// Asked now and then during a long search: false stops it.
using RegexKeepGoing = std::function<bool()>;

class CRegexPattern
{
public:
    // flags: SearchMatchCase (without it the pattern matches as with /i), SearchWholeWord
    // (every match starts and ends at a word boundary).
    CRegexPattern(std::string_view pattern, DWORD flags, CCharStep step = CCharStep());
    ~CRegexPattern();
    CRegexPattern(const CRegexPattern&) = delete;
    CRegexPattern& operator=(const CRegexPattern&) = delete;

    bool IsValid() const { return m_pCode != nullptr; }
    // For an invalid pattern: PCRE2's message, and where in the pattern it is (characters
    // from the start, counted as the document counts them).
    const std::string& GetError() const { return m_strError; }
    int GetErrorOffset() const { return m_nErrorOffset; }
    // "<message> at character N of the pattern": what the dialogs show.
    std::string DescribeError() const;

    bool SpansLines() const { return m_bSpansLines; }
    bool IsUtf8() const { return m_step.IsUtf8(); }
    CCharStep GetStep() const { return m_step; }
    int GetGroupCount() const { return m_nGroups; }
    // The number of the group with that name, or -1.
    int GroupNumber(std::string_view name) const;

private:
    friend class CRegexSearch;
    void* m_pCode = nullptr; // pcre2_code_8
    CCharStep m_step;
    std::string m_strError;
    std::string m_strPatternShown; // the pattern with " <-- HERE " where the error is
    int m_nErrorOffset = -1;
    bool m_bSpansLines = false;
    int m_nGroups = 0;
    void* m_pLiteralCode = nullptr; // what every match begins with, as a pattern, or null
};

// A Perl replacement: `$1` … `$99`, `${name}` (and `${1}`), `$&`, `\n`, `\t`, `\U…\E`,
// `\L…\E`, `\u`, `\l`, `\$` and `\\`; any other backslash takes the next character as it
// stands, and a `$` that starts none of these is itself.
class CRegexReplacement
{
public:
    // False with a message when it names a group the pattern lacks.
    bool Parse(std::string_view text, const CRegexPattern& pattern, std::string& error);

private:
    friend class CRegexSearch;
    enum Kind : std::uint8_t
    {
        Literal,
        Group,
        Upper,     // \U
        Lower,     // \L
        End,       // \E
        UpperNext, // \u
        LowerNext, // \l
        NewLine,
    };
    struct Piece
    {
        Kind kind;
        int group = 0;
        std::string text;
    };
    std::vector<Piece> m_pieces;
};

struct RegexMatch
{
    TextPos start;
    TextPos end;
};

// One replacement of Replace All: the text from start to end becomes `text`, whose line
// breaks are "\r\n".
struct RegexEdit
{
    TextPos start;
    TextPos end;
    std::string text;
};

// Searches one pattern over lines that do not change while it lives.
class CRegexSearch
{
public:
    CRegexSearch(const CRegexPattern& pattern, ISearchLines& lines);
    ~CRegexSearch();
    CRegexSearch(const CRegexSearch&) = delete;
    CRegexSearch& operator=(const CRegexSearch&) = delete;

    void SetKeepGoing(RegexKeepGoing keepGoing) { m_keepGoing = std::move(keepGoing); }

    // The first match starting at or after `from` that ends at or before `limit`; with
    // `notEmptyAtFrom` an empty match right at `from` does not count (so that a search from
    // the end of an empty match moves on). A match that starts before `limit` but ends after
    // it counts as none.
    RegexStatus FindForward(TextPos from, TextPos limit, bool notEmptyAtFrom, RegexMatch& found);
    // The last match starting at or after `floor` that ends before `before`: as with the
    // literal search, from the end of a match the search goes on to the one before it.
    RegexStatus FindBackward(TextPos before, TextPos floor, RegexMatch& found);

    // The replacement for the match last found, in the document's line breaks ("\r\n").
    std::string Expand(const CRegexReplacement& replacement) const;

    // Every match from `from` to `limit` in Perl's s///g order, with its replacement.
    RegexStatus CollectEdits(TextPos from, TextPos limit, const CRegexReplacement& replacement,
                             std::vector<RegexEdit>& edits);

private:
    // Runs PCRE2 on the window's subject from offset; 1 match, 0 none, -1 error (m_status set).
    int MatchAt(std::size_t offset, std::uint32_t options);
    // Makes the subject the lines from firstLine on: one line, or for a pattern over lines
    // at least two lines and minBytes bytes.
    bool LoadWindow(int firstLine, int minBytes);
    // The first line from y to lastLine that holds the text every match begins with (on line
    // y from byte `at` on); past lastLine when none does, -1 when stopped.
    int NextCandidate(int y, int at, int lastLine);
    bool Poll();
    TextPos PosOf(std::size_t offset) const;
    std::size_t OffsetOf(TextPos p) const;
    std::string_view Group(int n) const;

    const CRegexPattern& m_pattern;
    ISearchLines& m_lines;
    int m_nLineTotal;             // the lines' count, which stays while the search lives
    void* m_pMatchData = nullptr; // pcre2_match_data_8
    void* m_pContext = nullptr;   // pcre2_match_context_8
    void* m_pJitStack = nullptr;  // pcre2_jit_stack_8
    RegexKeepGoing m_keepGoing;
    std::int64_t m_nWorkSincePoll = 0;
    RegexStatus m_status = RegexStatus::NotFound;

    // The subject PCRE2 sees: one line as the buffer holds it, or for a pattern over lines
    // a copy of several lines joined by "\n".
    const char* m_pSubject = nullptr;
    std::size_t m_nSubjectLength = 0;
    int m_nFirstLine = 0;                  // the subject's first line
    int m_nLineCount = 0;                  // lines in the subject
    bool m_bWindowAtEnd = true;            // it ends with the document's last line
    std::size_t m_nLoadedBytes = 0;        // the least it was asked to hold (0: one line)
    std::string m_strJoined;               // the joined lines
    std::vector<std::size_t> m_lineStarts; // their offsets in it
    // The lines the leading text is looked for in, joined by "\n".
    void* m_pScanData = nullptr; // pcre2_match_data_8
    std::string m_strScan;
    std::vector<std::size_t> m_scanStarts;
    int m_nScanFirst = -1;
    int m_nScanCount = 0;
};

// The engine's search for the view: as SearchTextInRange in TextSearch.h, for a pattern.
// Downward from start (with SearchNotEmptyAtStart not an empty match right there), upward for the
// last match ending before start; with wrap once more over the whole range. With a replacement,
// `expanded` gets the found match's.
RegexStatus SearchRegexInRange(ISearchLines& lines, const CRegexPattern& pattern, TextPos start,
                               TextPos rangeStart, TextPos rangeEnd, DWORD flags, bool wrap,
                               RegexMatch& found, const RegexKeepGoing& keepGoing = {},
                               const CRegexReplacement* replacement = nullptr,
                               std::string* expanded = nullptr);
