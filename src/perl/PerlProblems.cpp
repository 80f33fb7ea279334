/*
 * Finds the problems of a Perl text in two layers. ReadLine lexes one line and caches its start
 * state, its end state and whatever it leaves unmatched; StepPass then replays the cached lines in
 * order, carrying the lexer state, the stack of open brackets and the place where the open
 * construct began. FinishPass reports what is still open at the end and publishes the list. The
 * edit notifications only drop or queue cached lines and restart the replay, and Read does the
 * work in portions. Edits must be reported in the order they happen and before the next Read: an
 * unreported one that keeps the line count goes unnoticed.
 */
#include "perl/PerlProblems.h"

#include <algorithm>
#include <cstring>

#include "perl/PerlLexerInternal.h"

using namespace perllex;

namespace
{

// What is open at a line's end.
enum Openness
{
    OpenNothing,
    OpenQuote,
    OpenHeredoc,
    OpenPod,
    OpenFormat,
    OpenData, // __END__: nothing after it is code
};

// The interned bit has to be tested first, because such a state is looked up with FindHeredocState
// and not unpacked. One that is not found counts as nothing open. ModeGap, a quote-like operator
// still without its delimiter, counts as an open quote; FinishPass tells the two apart again for
// its message.
Openness OpennessOf(ParseCookie state)
{
    if (state & InternedBit)
        return FindHeredocState(state) != nullptr ? OpenHeredoc : OpenNothing;
    switch (UnpackState(state).mode)
    {
    case ModePod:
        return OpenPod;
    case ModeData:
        return OpenData;
    case ModeQuote:
    case ModeGap:
        return OpenQuote;
    case ModeFormat:
        return OpenFormat;
    default:
        return OpenNothing;
    }
}

// More problems than this in one text are not listed: a file read with the wrong line ends
// would otherwise list every line.
constexpr std::size_t kMaxProblems = 10000;

// How far down the open brackets a closing one looks for its partner before it counts as
// having none.
constexpr std::size_t kPartnerSearchDepth = 16;

// An underline to the end of its line.
constexpr int kToLineEnd = 1 << 30;

// Works both ways: closing to opening when looking for a match, opening to closing when a message
// names the missing bracket. Any other character gives 0.
char PartnerOf(char c)
{
    switch (c)
    {
    case ')':
        return '(';
    case ']':
        return '[';
    case '}':
        return '{';
    case '(':
        return ')';
    case '[':
        return ']';
    case '{':
        return '}';
    default:
        return 0;
    }
}

bool IsOpening(char c)
{
    return c == '(' || c == '[' || c == '{';
}

// The word must end where the text ends or before a non-word character, so "sub" matches "sub x"
// but not "subs".
bool StartsWithWord(std::string_view text, std::string_view word)
{
    return text.size() >= word.size() && text.substr(0, word.size()) == word &&
           (text.size() == word.size() ||
            !IsWordChar(static_cast<unsigned char>(text[word.size()])));
}

// A line of POD that could only be code: "sub name {", "package Name;", "use strict;",
// "use warnings;" or "1;" at the start of the line. POD's own examples are indented.
bool LooksLikeCode(std::string_view text)
{
    auto skipSpaces = [&](std::size_t p)
    {
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t'))
            ++p;
        return p;
    };
    auto skipName = [&](std::size_t p)
    {
        while (p < text.size() &&
               (IsWordChar(static_cast<unsigned char>(text[p])) || text[p] == ':'))
            ++p;
        return p;
    };
    if (StartsWithWord(text, "sub"))
    {
        // For "sub foo {" the name starts at 4 and ends at 7, and the brace is found at 8. "sub {"
        // has no name and is refused, as is a line whose brace stands elsewhere, so that prose
        // beginning with "sub" does not count.
        std::size_t p = skipSpaces(3);
        const std::size_t name = p;
        p = skipName(p);
        if (p == name || p == 3)
            return false;
        p = skipSpaces(p);
        return p < text.size() && text[p] == '{';
    }
    if (StartsWithWord(text, "package"))
    {
        std::size_t p = skipSpaces(7);
        const std::size_t name = p;
        p = skipName(p);
        if (p == name || name == 7)
            return false;
        p = skipSpaces(p);
        // Both the statement form and the block form of package count; prose such as "package
        // names are" fails here.
        return p < text.size() && (text[p] == ';' || text[p] == '{');
    }
    if (text.substr(0, 11) == "use strict;" || text.substr(0, 13) == "use warnings;")
        return true;
    // Only blanks may follow, so a numbered remark like "1; then" is not taken for the closing
    // line of a module.
    return text.substr(0, 2) == "1;" && skipSpaces(2) == text.size();
}

// Lines are counted from 0 inside and from 1 in messages.
std::string LineNumberText(int line)
{
    return std::to_string(line + 1);
}

} // namespace

const char* ProblemSourceName(ProblemSource source)
{
    switch (source)
    {
    case ProblemSource::SyntaxCheck:
        return "perl -c";
    case ProblemSource::Critic:
        return "Perl::Critic";
    default:
        return "Reading";
    }
}

CPerlProblemReader::CPerlProblemReader() = default;
CPerlProblemReader::~CPerlProblemReader() = default;

// A change of this setting alters the CR check of any line, so the whole cache goes.
void CPerlProblemReader::SetLinesEndInCr(bool cr)
{
    if (cr != m_bLinesEndInCr)
        ForgetAll();
    m_bLinesEndInCr = cr;
}

void CPerlProblemReader::SetLinesEndInCrLf(bool crlf)
{
    // Only the #! check of the first line depends on this setting, so the other lines keep their
    // cached reading.
    if (crlf != m_bLinesEndInCrLf)
        Forget(0);
    m_bLinesEndInCrLf = crlf;
}

// Marks a line as unread and puts its extra slot on the free list. Slots are never moved, because
// other lines refer to them by number. The replay restarts from the top, but lines still cached
// are stepped through without lexing. An index outside the table is ignored.
void CPerlProblemReader::Forget(int index)
{
    if (index < 0 || index >= static_cast<int>(m_lines.size()))
        return;
    Line& line = m_lines[static_cast<std::size_t>(index)];
    const std::uint32_t e = line.info & ~kKnown;
    if (e != 0)
    {
        m_extras[e - 1] = LineExtra();
        m_freeExtras.push_back(e);
    }
    line.info = 0;
    RestartPass();
}

void CPerlProblemReader::ForgetAll()
{
    m_pending.clear();
    m_lines.clear();
    m_extras.clear();
    m_freeExtras.clear();
    RestartPass();
}

void CPerlProblemReader::OnWholeTextChanged()
{
    ForgetAll();
}

// The edits are noted on the keystroke and carried out at the next reading: moving the line
// table of a long text is not the keystroke's to pay.
constexpr std::size_t kMaxPendingEdits = 256;

void CPerlProblemReader::OnLineChanged(int line)
{
    // With edits waiting, the table still has the old numbering while `line` is in the new one, so
    // the change has to queue behind them.
    if (m_pending.empty())
        Forget(line);
    else
        Note(PendingEdit{line, 0});
}

void CPerlProblemReader::OnLinesInserted(int line, int count)
{
    Note(PendingEdit{line, count});
}

void CPerlProblemReader::OnLinesRemoved(int line, int count)
{
    Note(PendingEdit{line, -count});
}

void CPerlProblemReader::Note(PendingEdit edit)
{
    RestartPass();
    if (m_pending.size() >= kMaxPendingEdits)
    {
        // Past the limit the table is dropped, the queue with it; the next Read then finds a
        // differing line count and starts afresh.
        ForgetAll();
        return;
    }
    m_pending.push_back(edit);
}

void CPerlProblemReader::ApplyPending()
{
    // The queue is taken out first because RemoveLines may call ForgetAll, which clears m_pending
    // and would break a loop over it. The edits must run in order, as each one's line number
    // assumes those before it are done.
    std::vector<PendingEdit> pending;
    pending.swap(m_pending);
    for (const PendingEdit& e : pending)
        if (e.count > 0)
            InsertLines(e.line, e.count);
        else if (e.count < 0)
            RemoveLines(e.line, -e.count);
        else
            Forget(e.line);
}

void CPerlProblemReader::InsertLines(int line, int count)
{
    // The new entries have info 0, so the next reading lexes them. A line outside the table
    // inserts nothing, and the line count check in Read then catches the mismatch.
    if (count > 0 && line >= 0 && line < static_cast<int>(m_lines.size()))
        m_lines.insert(m_lines.begin() + line + 1, static_cast<std::size_t>(count), Line());
    Forget(line);
}

void CPerlProblemReader::RemoveLines(int line, int count)
{
    const int size = static_cast<int>(m_lines.size());
    if (count < 0 || line < 0 || line + count >= size)
    {
        ForgetAll(); // not the text the reader follows: read anew
        return;
    }
    // Each line is forgotten before it is erased; otherwise its extra slot would never return to
    // the free list.
    for (int i = line + 1; i <= line + count; ++i)
        Forget(i);
    if (count > 0)
        m_lines.erase(m_lines.begin() + line + 1, m_lines.begin() + line + count + 1);
    Forget(line);
}

// Resets the replay but leaves m_problems alone, so GetProblems keeps giving the last complete
// list until a new one is finished.
void CPerlProblemReader::RestartPass()
{
    m_bUpToDate = false;
    m_nPassLine = 0;
    m_passState = 0;
    m_stack.clear();
    m_nOpenLine = -1;
    m_nOpenColumn = 0;
    m_bPodWarned = false;
    m_building.clear();
}

// Lexes one line from the given state and stores what can be known from that line and state alone.
// Anything that depends on other lines is left to StepPass, so the result stays valid wherever the
// line moves, except for the checks tied to the first line.
void CPerlProblemReader::ReadLine(int index, std::string_view text, ParseCookie start)
{
    Line& line = m_lines[static_cast<std::size_t>(index)];
    {
        const std::uint32_t e = line.info & ~kKnown;
        if (e != 0)
        {
            m_extras[e - 1] = LineExtra();
            m_freeExtras.push_back(e);
        }
        line.info = 0;
    }
    ++m_nLexed;
    line.start = start;
    line.end = LexPerlLineFacts(start, text.data(), static_cast<int>(text.size()), m_facts);
    line.info = kKnown;

    LineExtra extra;
    // The brackets the line leaves open or closes, the pairs within it taken out.
    for (const PerlBracketMark& b : m_facts.brackets)
    {
        // A closing bracket cancels only the bracket directly before it. "f(a[1])" leaves nothing,
        // ") (" leaves both, and "([)" leaves all three for StepPass to judge against the earlier
        // lines.
        if (!IsOpening(b.c) && !extra.brackets.empty() && extra.brackets.back().c == PartnerOf(b.c))
            extra.brackets.pop_back();
        else
            extra.brackets.push_back(b);
    }
    extra.openAt = m_facts.openAt;

    const Openness before = OpennessOf(start);
    auto warn = [&](int column, int length, std::string message)
    {
        Problem p;
        p.column = column;
        p.length = length;
        p.severity = ProblemSeverity::Warning;
        p.message = std::move(message);
        extra.problems.push_back(std::move(p));
    };
    bool shebangCr = false;
    if (index == 0)
    {
        if (text.size() >= 5 && text.substr(0, 5) == "\xEF\xBB\xBF#!")
            warn(0, 3,
                 "A UTF-8 byte order mark stands before #!: the system will not run the "
                 "script with its interpreter");
        else if (text.size() >= 2 && text.substr(0, 2) == "#!" &&
                 (m_bLinesEndInCrLf || text.back() == '\r'))
        {
            // Keeps the general CR check below from reporting the same line twice.
            shebangCr = true;
            warn(0, static_cast<int>(text.size()),
                 "The #! line ends in CR LF: the system looks for an interpreter whose name "
                 "ends in a CR");
        }
    }
    // Only the first CR of a line is reported, and none after __END__, where nothing is code.
    if (!m_bLinesEndInCr && !shebangCr && before != OpenData)
        if (const void* cr = std::memchr(text.data(), '\r', text.size()))
            warn(static_cast<int>(static_cast<const char*>(cr) - text.data()), 1,
                 "A CR byte (^M) inside the line");
    // The interned bit is tested again because OpennessOf also gives OpenNothing for an interned
    // state it cannot find, and such a state is not to be unpacked.
    if (before == OpenNothing && !(start & InternedBit) &&
        UnpackState(start).expect <= ExpectTerm && StartsWithWord(text, "=cut"))
        warn(0, 4, "=cut with no POD open");
    if (before == OpenPod && LooksLikeCode(text))
        extra.codeInPod = true;

    // An ordinary line takes no slot, which keeps the table small for long texts.
    if (extra.brackets.empty() && extra.problems.empty() && extra.openAt < 0 && !extra.codeInPod)
        return;
    std::uint32_t e = 0;
    if (!m_freeExtras.empty())
    {
        e = m_freeExtras.back();
        m_freeExtras.pop_back();
        m_extras[e - 1] = std::move(extra);
    }
    else
    {
        m_extras.push_back(std::move(extra));
        // The size after the push is the index plus one: the first slot gets number 1, leaving 0
        // to mean no extra.
        e = static_cast<std::uint32_t>(m_extras.size());
    }
    line.info = kKnown | e;
}

bool CPerlProblemReader::Read(IProblemLines& text, int maxLexed)
{
    if (!m_pending.empty())
        ApplyPending();
    const int count = text.GetLineCount();
    if (static_cast<int>(m_lines.size()) != count)
    {
        ForgetAll();
        m_lines.assign(static_cast<std::size_t>(count), Line());
    }
    if (m_bUpToDate)
        return true;
    int lexed = 0;
    for (; m_nPassLine < count; ++m_nPassLine)
    {
        const int i = m_nPassLine;
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (!(line.info & kKnown) || line.start != m_passState)
        {
            // The pass position, state and stack stay as they are, so the next call resumes at
            // this very line.
            if (lexed >= maxLexed)
                return false;
            ReadLine(i, text.GetLine(i), m_passState);
            ++lexed;
        }
        StepPass(i);
    }
    FinishPass(count);
    return true;
}

// Adds one cached line to the pass. It must be called for each line in order, since it relies on
// the stack and the open position left by the line before.
void CPerlProblemReader::StepPass(int index)
{
    const Line& line = m_lines[static_cast<std::size_t>(index)];
    const LineExtra* extra = ExtraOf(line);
    const Openness before = OpennessOf(line.start);
    const Openness after = OpennessOf(line.end);
    m_passState = line.end;
    auto add = [&](Problem p)
    {
        if (m_building.size() < kMaxProblems)
            m_building.push_back(std::move(p));
    };
    auto error = [&](int lineIndex, int column, int length, std::string message)
    {
        Problem p;
        p.line = lineIndex;
        p.column = column;
        p.length = length;
        p.message = std::move(message);
        add(std::move(p));
    };

    if (extra != nullptr)
    {
        for (const Problem& local : extra->problems)
        {
            Problem p = local;
            p.line = index;
            add(std::move(p));
        }
        // Warns once per open POD, at the first line that looks like code.
        if (extra->codeInPod && !m_bPodWarned && m_nOpenLine >= 0)
        {
            m_bPodWarned = true;
            Problem p;
            p.line = index;
            p.column = 0;
            p.length = 1;
            p.severity = ProblemSeverity::Warning;
            p.message = "POD opened on line " + LineNumberText(m_nOpenLine) +
                        " is not closed by =cut before this code";
            add(std::move(p));
        }
        for (const PerlBracketMark& b : extra->brackets)
        {
            if (IsOpening(b.c))
            {
                m_stack.push_back(OpenBracket{index, b.pos, b.c});
                continue;
            }
            const char partner = PartnerOf(b.c);
            // The stack size stands for "not found". The limited search keeps a stray closing
            // bracket from discarding a long run of open ones.
            std::size_t found = m_stack.size();
            for (std::size_t depth = 0; depth < kPartnerSearchDepth && depth < m_stack.size();
                 ++depth)
                if (m_stack[m_stack.size() - 1 - depth].c == partner)
                {
                    found = m_stack.size() - 1 - depth;
                    break;
                }
            if (found == m_stack.size())
            {
                error(index, b.pos, 1,
                      std::string("Closing '") + b.c + "' without an opening '" + partner + "'");
                continue;
            }
            // Brackets above the partner were never closed. With "(" and "[" open, a ")" reports
            // the "[" at its own place and then removes both.
            for (std::size_t k = found + 1; k < m_stack.size(); ++k)
                error(m_stack[k].line, m_stack[k].column, 1,
                      std::string("Opening '") + m_stack[k].c + "' is closed by '" + b.c +
                          "' on line " + LineNumberText(index) + " without its '" +
                          PartnerOf(m_stack[k].c) + "'");
            m_stack.resize(found);
        }
    }

    if (after == OpenNothing || after == OpenData)
    {
        m_nOpenLine = -1;
        return;
    }
    if (extra != nullptr && extra->openAt >= 0)
    {
        // The line itself opened the construct now open, even if another of the same kind was open
        // when it began, so the position moves here.
        m_nOpenLine = index;
        m_nOpenColumn = extra->openAt;
    }
    else if (before != after || m_nOpenLine < 0)
    {
        // The kind changed without a recorded column, so the line's start is used. When neither
        // changed, the construct simply goes on and its first position is kept.
        m_nOpenLine = index;
        m_nOpenColumn = 0;
        if (after == OpenPod)
            m_bPodWarned = false;
    }
}

// An unclosed quote, here-document or format is reported alone: the text after it was read as its
// content, so brackets left open would mostly be its consequence. Otherwise each bracket still on
// the stack is an error.
void CPerlProblemReader::FinishPass(int lineCount)
{
    const Openness open = OpennessOf(m_passState);
    const int openLine = std::max(m_nOpenLine, 0);
    auto error = [&](int length, std::string message)
    {
        Problem p;
        p.line = openLine;
        p.column = m_nOpenColumn;
        p.length = std::max(length, 1);
        p.message = std::move(message);
        m_building.push_back(std::move(p));
    };
    const std::string where = " on line " + LineNumberText(openLine);
    if (open == OpenQuote && lineCount > 0)
    {
        const CInlineState s = UnpackState(m_passState);
        std::string what;
        if (s.mode == ModeGap)
            what = "The quote-like operator" + where + " has no delimiter";
        else if (s.kind == QuoteString)
            what = std::string("The string opened with ") + static_cast<char>(s.open) + where +
                   " is never closed";
        else if (s.kind == QuoteRegex)
            what = "The regular expression opened" + where + " is never closed";
        else
            what = "The substitution or transliteration opened" + where + " is never closed";
        error(kToLineEnd, what);
    }
    else if (open == OpenHeredoc)
    {
        const CHeredocState* h = FindHeredocState(m_passState);
        const std::string terminator = h != nullptr ? h->pending.front().terminator : "";
        // Two more than the terminator covers the "<<" before it: 5 for <<EOT.
        error(static_cast<int>(terminator.size()) + 2,
              "The here-document" + where + " never finds its terminator \"" + terminator + "\"");
    }
    else if (open == OpenFormat)
        error(1, "The format" + where + " is never ended by a line holding only \".\"");
    else
        for (const OpenBracket& b : m_stack)
            if (m_building.size() < kMaxProblems)
            {
                Problem p;
                p.line = b.line;
                p.column = b.column;
                p.length = 1;
                p.message = std::string("Opening '") + b.c + "' is never closed";
                m_building.push_back(std::move(p));
            }
    // Problems are found out of order, as an unclosed bracket is reported only when a later line
    // shows it. The stable sort keeps those at the same place in the order found.
    std::stable_sort(m_building.begin(), m_building.end(),
                     [](const Problem& a, const Problem& b)
                     { return a.line < b.line || (a.line == b.line && a.column < b.column); });
    // The finished list replaces the old one in a single step, so a half-built list is never
    // shown.
    m_problems.swap(m_building);
    m_building.clear();
    m_stack.clear();
    m_bUpToDate = true;
}
