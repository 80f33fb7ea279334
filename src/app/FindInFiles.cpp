/*
 * Searches the files of a folder on background threads and hands the results over in the order of
 * the walk. Start prepares a matcher, then runs one walker, which fills a bounded job queue, and
 * several workers, which read each file, rule it out cheaply if they can, and search the rest line
 * by line. Results wait in m_done under their sequence number until TakeFound collects them.
 * m_mutex guards the queue, the results and the tally; the matcher and the open documents are set
 * before the threads start and only read by them. CollectReplaceEdits uses the same matcher on a
 * text buffer, in the caller's thread.
 */
#include "app/FindInFiles.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/FolderListing.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"
#include "textbuffer/TextBuffer.h"
#include "textview/RegexSearch.h"
#include "textview/TextSearch.h"

namespace
{
constexpr std::size_t kDetectBlock = 32768;  // as opening reads the line-ending style
constexpr std::size_t kMaxQueuedJobs = 4096; // the walk waits when this far ahead
// The folder searched is depth 0. Files at depth 256 are still offered, but folders below are not
// entered, which bounds the recursion of WalkFolder.
constexpr int kMaxDepth = 256;

using LineSpans = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The lines of a file's bytes, for the engines.
class CSpanLines final : public ISearchLines
{
public:
    // Nothing is copied: the bytes and the spans must outlive this object, and the lines it
    // returns are not null-terminated.
    CSpanLines(const char* data, const LineSpans& spans) : m_pData(data), m_spans(spans) {}
    int GetLineCount() override { return static_cast<int>(m_spans.size()); }
    const char* GetLine(int line, int& length) override
    {
        const auto& span = m_spans[static_cast<std::size_t>(line)];
        length = static_cast<int>(span.second);
        return m_pData + span.first;
    }

private:
    const char* m_pData;
    const LineSpans& m_spans;
};

// The same for an open document's lines, held by reference, so the vector must stay as it is
// during the search.
class CStringLines final : public ISearchLines
{
public:
    explicit CStringLines(const std::vector<std::string>& lines) : m_lines(lines) {}
    int GetLineCount() override { return static_cast<int>(m_lines.size()); }
    const char* GetLine(int line, int& length) override
    {
        const std::string& s = m_lines[static_cast<std::size_t>(line)];
        length = static_cast<int>(s.size());
        return s.data();
    }

private:
    const std::vector<std::string>& m_lines;
};

bool IsAscii(const std::string& text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would pass
    // as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Plural(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

// Gives each line as start and length, its break left out. One break style holds for the whole
// file, and breaks of another style stay inside the lines as ordinary bytes. There is at least one
// line: an empty file gives (0, 0), and "a\n" gives "a" and an empty line.
void CutFileLines(const char* data, std::size_t size, LineSpans& lines)
{
    lines.clear();
    // The style: the first break's, as opening a file finds it.
    const char* lf = static_cast<const char*>(std::memchr(data, '\n', size));
    const std::size_t lfAt = lf ? static_cast<std::size_t>(lf - data) : size;
    // Looked for only before the first LF, so a CR found here is the file's first break.
    const char* cr = static_cast<const char*>(std::memchr(data, '\r', lfAt));
    char breakByte = '\n';
    bool bCrLf = false;
    if (cr)
    {
        const auto at = static_cast<std::size_t>(cr - data);
        // A CR stands alone when it ends the file, when no LF follows, or when it is the last byte
        // of the detection block: at index 32767 it means CR style even with an LF right after it.
        if (at + 1 == kDetectBlock || at + 1 == size || data[at + 1] != '\n')
            breakByte = '\r';
        else
            bCrLf = true;
    }
    else if (!lf)
        bCrLf = true; // no break at all: one line either way
    std::size_t start = 0;
    for (std::size_t from = 0; from < size;)
    {
        const char* p = static_cast<const char*>(std::memchr(data + from, breakByte, size - from));
        if (!p)
            break;
        const auto at = static_cast<std::size_t>(p - data);
        from = at + 1;
        if (bCrLf)
        {
            // An LF ends a line only after an odd number of CRs within the line. In "a\r\n" there
            // is one, which gives the line "a"; in "a\r\r\n" there are two, so the LF stays in the
            // line, as a bare LF does. Then only `from` moves on, while `start` stays.
            std::size_t r = at;
            while (r > start && data[r - 1] == '\r')
                --r;
            if (((at - r) & 1) == 0)
                continue;
            lines.emplace_back(static_cast<std::uint32_t>(start),
                               static_cast<std::uint32_t>(at - 1 - start));
        }
        else
            lines.emplace_back(static_cast<std::uint32_t>(start),
                               static_cast<std::uint32_t>(at - start));
        start = at + 1;
    }
    // What follows the last break, empty when the file ends with one, so there is one line more
    // than there are breaks.
    lines.emplace_back(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(size - start));
}

std::vector<std::string> SplitFileTypes(const std::string& fileTypes)
{
    std::vector<std::string> patterns;
    std::string current;
    // The added space flushes the last pattern. "*.cpp; *.h" gives two patterns, as runs of
    // separators yield nothing; text of separators alone gives none, which MatchesFileTypes takes
    // as every name.
    for (char c : fileTypes + " ")
    {
        if (c == ' ' || c == '\t' || c == ';' || c == ',')
        {
            if (!current.empty())
                patterns.push_back(current);
            current.clear();
        }
        else
            current += c;
    }
    return patterns;
}

bool MatchesFileTypes(const std::vector<std::string>& patterns, const std::string& name)
{
    if (patterns.empty())
        return true;
    // With no flags the pattern must fit the whole name in its exact case, and "*" also takes a
    // leading dot: "*.txt" matches ".txt" but not "a.TXT".
    for (const std::string& pattern : patterns)
        if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
    return false;
}

// Builds, for instance, "3 matches in 2 files (10 files searched); skipped 1 folder, 2 binary
// files; stopped". Counts of zero are left out of the skipped part, and the part itself when
// nothing was passed over.
std::string DescribeTally(const FindInFilesTally& tally, bool bStopped)
{
    std::string text = Plural(tally.matches, "match", "matches") + " in " +
                       Plural(tally.filesMatched, "file", "files") + " (" +
                       Plural(tally.filesSearched, "file", "files") + " searched)";
    std::vector<std::string> passed;
    if (tally.skippedFolders > 0)
        passed.push_back(Plural(tally.skippedFolders, "folder", "folders"));
    if (tally.linkedFolders > 0)
        passed.push_back(Plural(tally.linkedFolders, "link to a folder", "links to folders"));
    if (tally.largeFiles > 0)
        passed.push_back(Plural(tally.largeFiles, "file over 64 MB", "files over 64 MB"));
    if (tally.binaryFiles > 0)
        passed.push_back(Plural(tally.binaryFiles, "binary file", "binary files"));
    for (const auto& [reason, count] : tally.unreadable)
        passed.push_back(Plural(count, "file", "files") + " unreadable (" + reason + ")");
    if (!passed.empty())
    {
        text += "; skipped ";
        for (std::size_t i = 0; i < passed.size(); ++i)
            text += (i > 0 ? ", " : "") + passed[i];
    }
    if (bStopped)
        text += "; stopped";
    return text;
}

// The search text prepared once for both encodings, shared by the worker threads (which only
// read it).
class CFindInFilesMatcher
{
public:
    // Has to return true before the other methods are used, as they rely on the patterns made
    // here. It is meant for one call per object, since the pattern filter is a raw pointer that a
    // second call would overwrite. On false, `error` says why.
    bool Prepare(const FindInFilesQuery& query, std::string& error)
    {
        m_bRegex = query.bRegex;
        m_bReplace = query.bReplace;
        m_flags =
            (query.bMatchCase ? SearchMatchCase : 0) | (query.bWholeWord ? SearchWholeWord : 0);
        if (query.what.empty())
        {
            error = "There is nothing to find.";
            return false;
        }
        // UTF-8 files see the text as typed; Windows-1252 files its bytes there, when every
        // character has one.
        m_what[1] = query.what;
        std::string notHeld;
        m_what[0] = Utf8ToWindows1252(query.what, notHeld);
        // When a character has no Windows-1252 byte, Search and Edits leave files of that encoding
        // alone instead of looking for a changed text.
        m_bHeld[0] = notHeld.empty();
        m_bHeld[1] = true;
        m_replace[1] = query.replaceWith;
        notHeld.clear();
        m_replace[0] = Utf8ToWindows1252(query.replaceWith, notHeld);
        for (int e = 0; e < 2; ++e)
        {
            const CCharStep step(e ? TextEncoding::Utf8 : TextEncoding::Windows1252);
            if (!m_bRegex)
            {
                m_literal[e] = std::make_unique<CSearchPattern>(m_what[e], m_flags, step);
                continue;
            }
            m_regex[e] = std::make_unique<CRegexPattern>(m_what[e], m_flags, step);
            if (!m_regex[e]->IsValid())
            {
                // The converted pattern may be invalid only because of what the conversion did to
                // it. The UTF-8 round compiles the text as typed and reports an error that is
                // really the user's.
                if (e == 0 && !m_bHeld[0])
                {
                    m_bHeld[0] = false; // a pattern Windows-1252 cannot spell finds nothing there
                    continue;
                }
                error = m_regex[e]->DescribeError();
                return false;
            }
            if (m_bReplace && !m_replacement[e].Parse(m_replace[e], *m_regex[e], error))
                return false;
        }
        // A quick look over a whole file first: a literal of ASCII letters matches only where
        // its bytes (in either case without Match case) stand, whatever the encoding; the
        // whole-word rule is the full search's. A line break is never part of a match.
        if (!m_bRegex && IsAscii(query.what))
            m_prefilter = std::make_unique<CSearchPattern>(m_what[1], m_flags & SearchMatchCase,
                                                           CCharStep(TextEncoding::Windows1252));
        if (m_bRegex)
            PreparePatternFilter();
        return true;
    }

    CFindInFilesMatcher() = default;
    // The destructor frees m_pPatternFilter, so a copy would free the same pattern twice. For a
    // search without a filter the pointer is null, which pcre2_code_free accepts.
    CFindInFilesMatcher(const CFindInFilesMatcher&) = delete;
    CFindInFilesMatcher& operator=(const CFindInFilesMatcher&) = delete;
    ~CFindInFilesMatcher() { pcre2_code_free(m_pPatternFilter); }

    // A quick look at a file's bytes before its encoding is known: false only when no line
    // can hold a match.
    bool MayMatch(const char* data, std::size_t size) const
    {
        // No prefilter means a regular expression or a text beyond ASCII; true then only says that
        // nothing is ruled out.
        if (!m_prefilter)
            return true;
        return m_prefilter->FindFirst(data, static_cast<int>(size), 0) >= 0;
    }

    // The same for a pattern over a UTF-8 file's whole text at once, when its lines end at LF:
    // what matches in a line matches there too (its line anchors match at each LF), and what
    // it finds across lines besides is weeded out by the search line by line.
    bool MayMatchText(const char* data, std::size_t size, TextEncoding encoding) const
    {
        // The filter is compiled for UTF-8, so a Windows-1252 file cannot be judged by it and goes
        // on to the full search.
        if (!m_pPatternFilter || encoding != TextEncoding::Utf8)
            return true;
        // Only where the lines end at LF, as the pattern's own line breaks do: a CR before the
        // first LF makes CR LF or CR lines, whose ends (and stray bytes) it reads otherwise.
        const void* lf = std::memchr(data, '\n', size);
        const std::size_t first =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : size;
        if (std::memchr(data, '\r', first))
            return true;
        // Made anew for each call because matching writes to it, while the compiled pattern is
        // shared by the workers. One pair is enough, as only the outcome is used and not the
        // position.
        pcre2_match_data* match = pcre2_match_data_create(1, nullptr);
        if (!match)
            return true;
        int rc = pcre2_match(m_pPatternFilter, reinterpret_cast<PCRE2_SPTR>(data), size, 0, 0,
                             match, nullptr);
        // After a final LF comes an empty last line, which the whole text does not show.
        static const unsigned char kEmpty[1] = {0};
        // With "^$" over "a\n" the first call fails, because ^ does not match after an LF that
        // ends the subject. The lines are "a" and an empty one, though, and the second call finds
        // the match in the latter.
        if (rc == PCRE2_ERROR_NOMATCH && size > 0 && data[size - 1] == '\n')
            rc = pcre2_match(m_pPatternFilter, kEmpty, 0, 0, 0, match, nullptr);
        pcre2_match_data_free(match);
        return rc != PCRE2_ERROR_NOMATCH; // a limit reached: the lines are looked at
    }

    // Every match in the lines, into found.lines; false when stopped.
    bool Search(ISearchLines& lines, TextEncoding encoding, FoundFile& found,
                const std::atomic<bool>* cancel) const
    {
        const int e = encoding == TextEncoding::Utf8 ? 1 : 0;
        // Counts as a completed search without matches, not as a stopped one.
        if (!m_bHeld[e])
            return true;
        // Only the regular expression search watches the cancel flag. A literal search finishes
        // its file, and the worker looks at the flag again before the next one.
        return m_bRegex ? SearchRegex(lines, e, found, cancel) : SearchLiteral(lines, e, found);
    }

    // The edits of Replace All over the lines.
    void Edits(ISearchLines& lines, TextEncoding encoding, std::vector<RegexEdit>& edits) const
    {
        const int e = encoding == TextEncoding::Utf8 ? 1 : 0;
        if (!m_bHeld[e])
            return;
        const int count = lines.GetLineCount();
        if (count == 0)
            return;
        if (m_bRegex)
        {
            CRegexSearch search(*m_regex[e], lines);
            int lastLength = 0;
            lines.GetLine(count - 1, lastLength);
            // TextPos takes the column first, then the line: the range runs from the first
            // character to the end of the last line.
            if (search.CollectEdits(TextPos(0, 0), TextPos(lastLength, count - 1), m_replacement[e],
                                    edits) != RegexStatus::Found)
                edits.clear(); // stopped or too complex: nothing is changed
            return;
        }
        const CSearchPattern& pattern = *m_literal[e];
        const int length = pattern.GetLength();
        for (int y = 0; y < count; ++y)
        {
            int lineLength = 0;
            const char* chars = lines.GetLine(y, lineLength);
            // The end of the line is a valid place to start, and the step of at least 1 keeps an
            // empty pattern from looping. Matches do not overlap: "aa" in "aaaa" gives edits at 0
            // and 2. Positions refer to the text before any edit.
            for (int from = 0; from <= lineLength;)
            {
                const int pos = pattern.FindFirst(chars, lineLength, from);
                if (pos < 0)
                    break;
                edits.push_back({TextPos(pos, y), TextPos(pos + length, y), m_replace[e]});
                from = pos + std::max(length, 1);
            }
        }
    }

private:
    // A pattern finds over the whole text what it finds in each line, unless it looks at the
    // ends of the subject, asserts what must not stand around a match (a line break might),
    // names a line break itself or sets rules with a verb; those are searched line by line.
    void PreparePatternFilter()
    {
        const std::string& what = m_what[1];
        // A plain text search, which may also hit an escaped backslash followed by "z". Such a
        // false alarm only costs speed, since without a filter MayMatchText rules nothing out.
        for (const char* risky : {"\\z", "\\Z", "\\A", "\\G", "(?<!", "(?!", "(?(", "(*"})
            if (what.find(risky) != std::string::npos)
                return;
        if (!m_regex[1] || m_regex[1]->SpansLines())
            return;
        // PCRE2_MATCH_INVALID_UTF lets stray bytes through; without it pcre2_match returns an
        // error for such a file, which rules nothing out. The whole-word flag is left out on
        // purpose of the filter: it can only let more files pass, and the full search applies it.
        std::uint32_t options = PCRE2_MULTILINE | PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
        if (!(m_flags & SearchMatchCase))
            options |= PCRE2_CASELESS;
        pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
        if (!context)
            return;
        pcre2_set_newline(context, PCRE2_NEWLINE_LF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        m_pPatternFilter = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(what.data()), what.size(),
                                         options, &error, &offset, context);
        pcre2_compile_context_free(context);
        // The result is not needed: where JIT is not available, pcre2_match runs the same pattern
        // in its interpreter.
        if (m_pPatternFilter)
            pcre2_jit_compile(m_pPatternFilter, PCRE2_JIT_COMPLETE);
    }

    bool SearchLiteral(ISearchLines& lines, int e, FoundFile& found) const
    {
        const CSearchPattern& pattern = *m_literal[e];
        const int length = pattern.GetLength();
        const int count = lines.GetLineCount();
        for (int y = 0; y < count; ++y)
        {
            int lineLength = 0;
            const char* chars = lines.GetLine(y, lineLength);
            // Set at the line's first match, so lines without one are not copied. It points into
            // found.lines and holds only until the next line is added there.
            FoundLine* at = nullptr;
            for (int from = 0; from <= lineLength;)
            {
                const int pos = pattern.FindFirst(chars, lineLength, from);
                if (pos < 0)
                    break;
                if (!at)
                {
                    found.lines.push_back(
                        {y, std::string(chars, static_cast<std::size_t>(lineLength)), {}, {}});
                    at = &found.lines.back();
                }
                at->matches.emplace_back(pos, pos + length);
                ++found.matchCount;
                from = pos + std::max(length, 1);
            }
            if (at && m_bReplace)
            {
                // Copies the gaps between matches and puts the replacement in place of each match.
                // For "foo bar foo" with "foo" to "x" the matches are 0-3 and 8-11; `kept` goes 0,
                // 3, 11 and the result is "x bar x".
                int kept = 0;
                for (const auto& [start, end] : at->matches)
                {
                    at->after.append(at->text, static_cast<std::size_t>(kept),
                                     static_cast<std::size_t>(start - kept));
                    at->after += m_replace[e];
                    kept = end;
                }
                at->after.append(at->text, static_cast<std::size_t>(kept));
            }
        }
        return true;
    }

    bool SearchRegex(ISearchLines& lines, int e, FoundFile& found,
                     const std::atomic<bool>* cancel) const
    {
        CRegexSearch search(*m_regex[e], lines);
        // Relaxed order is enough, since the flag is only polled and no other data is read on the
        // strength of it.
        if (cancel)
            search.SetKeepGoing([cancel] { return !cancel->load(std::memory_order_relaxed); });
        const int count = lines.GetLineCount();
        if (count == 0)
            return true;
        int lastLength = 0;
        lines.GetLine(count - 1, lastLength);
        const TextPos limit(lastLength, count - 1);
        // Finds or adds the entry for a line. Only the last entry is compared, which relies on
        // matches arriving in line order; the reference holds until the next entry is added.
        auto lineAt = [&](int y) -> FoundLine&
        {
            if (found.lines.empty() || found.lines.back().line != y)
            {
                int length = 0;
                const char* chars = lines.GetLine(y, length);
                found.lines.push_back(
                    {y, std::string(chars, static_cast<std::size_t>(length)), {}, {}});
            }
            return found.lines.back();
        };
        auto addMatch = [&](TextPos start, TextPos end)
        {
            FoundLine& line = lineAt(start.y);
            // A match that runs on to a later line is marked to the end of its first line and
            // counted once.
            const int stop = end.y == start.y ? end.x : static_cast<int>(line.text.size());
            line.matches.emplace_back(start.x, stop);
            ++found.matchCount;
        };
        if (m_bReplace)
        {
            std::vector<RegexEdit> edits;
            const RegexStatus status =
                search.CollectEdits(TextPos(0, 0), limit, m_replacement[e], edits);
            // Nothing has been added to `found` yet at this point, so a pattern that is too
            // complex leaves the file without matches, not with a partial preview.
            if (status == RegexStatus::Stopped)
                return false;
            if (status == RegexStatus::TooComplex)
                return true;
            // The after text of a line: its edits applied; an edit that runs on to a later
            // line takes that line's rest with it.
            for (std::size_t i = 0; i < edits.size();)
            {
                const int y = edits[i].start.y;
                int length = 0;
                const char* chars = lines.GetLine(y, length);
                std::string after;
                int kept = 0;
                int keptLine = y;
                const char* keptChars = chars;
                int keptLength = length;
                // Goes on while edits start on the line last reached. With lines "abcd" and "efg"
                // and an edit from column 2 of the first to column 1 of the second, replaced by
                // "X", the pieces are "ab", "X" and "fg", so the after text is "abXfg".
                for (; i < edits.size() && edits[i].start.y == keptLine; ++i)
                {
                    const RegexEdit& edit = edits[i];
                    addMatch(edit.start, edit.end);
                    after.append(keptChars + kept, static_cast<std::size_t>(edit.start.x - kept));
                    std::string text = edit.text;
                    // The after text has a bare LF for a line break in the replacement. The search
                    // resumes at the LF just written, so it moves forward.
                    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;)
                        text.replace(at, 2, "\n");
                    after += text;
                    kept = edit.end.x;
                    if (edit.end.y != keptLine)
                    {
                        keptLine = edit.end.y;
                        keptChars = lines.GetLine(keptLine, keptLength);
                    }
                }
                after.append(keptChars + kept, static_cast<std::size_t>(keptLength - kept));
                lineAt(y).after = std::move(after);
            }
            return true;
        }
        TextPos from(0, 0);
        bool notEmptyAtFrom = false;
        for (;;)
        {
            RegexMatch match;
            const RegexStatus status = search.FindForward(from, limit, notEmptyAtFrom, match);
            if (status == RegexStatus::Stopped)
                return false;
            // Covers both the end of the matches and a pattern that is too complex; matches found
            // before that are kept.
            if (status != RegexStatus::Found)
                return true;
            addMatch(match.start, match.end);
            // After an empty match the next search starts at the same place and must not return
            // that match again, or the loop would not end.
            notEmptyAtFrom = match.start == match.end;
            from = match.end;
        }
    }

    bool m_bRegex = false;
    bool m_bReplace = false;
    DWORD m_flags = 0;
    std::string m_what[2]; // [0] Windows-1252, [1] UTF-8
    bool m_bHeld[2] = {true, true};
    std::string m_replace[2];
    // Filled for a literal search only, as m_regex is for a regular expression; which of them may
    // be used hangs on m_bRegex.
    std::unique_ptr<CSearchPattern> m_literal[2];
    std::unique_ptr<CSearchPattern> m_prefilter;
    pcre2_code* m_pPatternFilter = nullptr; // the pattern over a UTF-8 file's whole text
    std::unique_ptr<CRegexPattern> m_regex[2];
    CRegexReplacement m_replacement[2];
};

namespace
{
enum class ReadOutcome : std::uint8_t
{
    Read,
    Large,
    Unreadable,
};

// Reads a whole regular file into `data`, its stamp from the open file: Unreadable with the
// reason when it cannot be read, Large (nothing read) when it is over the limit.
ReadOutcome ReadWholeFile(const std::string& path, std::string& data, CFileStamp& stamp,
                          std::string& reason)
{
    // O_NONBLOCK keeps open from waiting for a writer if a FIFO has taken the file's place since
    // the walk; the check for a regular file then turns it away. O_NOCTTY keeps a terminal from
    // becoming the process's controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return ReadOutcome::Unreadable;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        reason = S_ISREG(st.st_mode) ? std::strerror(errno) : "not a file";
        ::close(fd);
        return ReadOutcome::Unreadable;
    }
    if (st.st_size > kFindInFilesMaxFileSize)
    {
        ::close(fd);
        return ReadOutcome::Large;
    }
    stamp.m_bExists = true;
    stamp.m_nDevice = static_cast<std::uint64_t>(st.st_dev);
    stamp.m_nInode = static_cast<std::uint64_t>(st.st_ino);
    stamp.m_nSize = static_cast<std::int64_t>(st.st_size);
    stamp.m_nModifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // One byte beyond the size seen: a file that grew is read to its end.
    data.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t used = 0;
    for (;;)
    {
        // A file of 100 bytes gets a buffer of 101, so if it is unchanged the read that returns 0
        // comes before the buffer is full and nothing is resized. Growth stops once more than the
        // limit has been read.
        if (used == data.size())
        {
            if (data.size() > static_cast<std::size_t>(kFindInFilesMaxFileSize))
                break;
            data.resize(data.size() * 2);
        }
        const ssize_t n = ::read(fd, data.data() + used, data.size() - used);
        // A signal broke off the read before any byte came; it is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            reason = std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Unreadable;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(used);
    // Checked again because the file may have grown past the limit after its size was taken.
    return used > static_cast<std::size_t>(kFindInFilesMaxFileSize) ? ReadOutcome::Large
                                                                    : ReadOutcome::Read;
}

// Judged by all the bytes, not just the first block. What does not read as UTF-8 is taken as
// Windows-1252, so no file is left out for its encoding.
TextEncoding EncodingOf(const std::string& data)
{
    Utf8Tally tally;
    tally.Add(data.data(), data.size());
    return tally.ReadsAsUtf8() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}
} // namespace

CFindInFiles::CFindInFiles() = default;

// The threads use this object's members, and destroying a std::thread that is still joinable ends
// the program, so they are joined first.
CFindInFiles::~CFindInFiles()
{
    Stop();
}

// A running search is stopped first, even when the new one then fails to start. The threads are
// created last: what they read without the lock, such as the matcher, the file types and the open
// documents, must be in place by then and stay unchanged until they are joined.
bool CFindInFiles::Start(const FindInFilesQuery& query, std::vector<OpenDocumentText> openDocuments,
                         std::string& error, int threads)
{
    Stop();
    auto matcher = std::make_unique<CFindInFilesMatcher>();
    if (!matcher->Prepare(query, error))
        return false;
    char* real = ::realpath(query.folder.c_str(), nullptr);
    struct stat st
    {
    };
    if (!real || ::stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
    {
        error = "\"" + query.folder +
                "\" cannot be searched: " + (real ? "it is no folder" : std::strerror(errno)) + ".";
        std::free(real);
        return false;
    }
    std::string folder = real;
    std::free(real);

    m_pMatcher = std::move(matcher);
    m_fileTypes = SplitFileTypes(query.fileTypes);
    m_bSubfolders = query.bSubfolders;
    m_openDocuments = std::move(openDocuments);
    m_openByPath.clear();
    for (std::size_t i = 0; i < m_openDocuments.size(); ++i)
    {
        // Resolved as the search folder is, so that a walked path can be compared as plain text. A
        // document whose path does not resolve keeps it as given; of two with the same path the
        // later one counts.
        char* path = ::realpath(m_openDocuments[i].path.c_str(), nullptr);
        m_openByPath[path ? std::string(path) : m_openDocuments[i].path] = static_cast<int>(i);
        std::free(path);
    }
    {
        // Numbering and taking restart at 0 together. If they differed, TakeFound would wait for a
        // number that never comes.
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_nJobHead = 0;
        m_bWalkDone = false;
        m_nNextSeq = 0;
        m_nNextToTake = 0;
        m_done.clear();
        m_tally = {};
    }
    m_bCancel = false;
    m_bStopped = false;
    m_bRunning = true;
    // hardware_concurrency may return 0, and at least one worker is needed to empty the queue.
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Set before the first worker starts, since each one counts it down as it leaves.
    m_nActiveWorkers = threads;
    m_nThreads = threads;
    m_walker = std::thread(&CFindInFiles::Walk, this, folder);
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back(&CFindInFiles::Work, this);
    return true;
}

void CFindInFiles::Stop()
{
    // A search that ended by itself is not marked as stopped; then only its threads are left to
    // join.
    if (m_bRunning)
    {
        m_bStopped = true;
        m_bCancel = true;
    }
    {
        // The lock matters although the flag is already set. A thread that has tested its
        // condition but not yet gone to sleep would miss a notification sent without it, and Join
        // would wait forever.
        std::lock_guard lock(m_mutex);
        m_jobsReady.notify_all();
        m_roomReady.notify_all();
    }
    Join();
}

// Lets the search run to its end. TakeFound need not be called meanwhile, because m_done has no
// size limit that could hold the workers up.
void CFindInFiles::Wait()
{
    Join();
}

// Can be called again without harm, as threads already joined are passed over and the worker list
// is emptied for the next Start.
void CFindInFiles::Join()
{
    if (m_walker.joinable())
        m_walker.join();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    m_bRunning = false;
}

void CFindInFiles::Walk(std::string folder)
{
    WalkFolder(folder, 0);
    std::lock_guard lock(m_mutex);
    // Set after the last path has been offered and under the lock, so a worker that sees it with
    // an empty queue knows that no more work will come.
    m_bWalkDone = true;
    m_jobsReady.notify_all();
}

// Offers a folder's own files in sorted order, then goes into its subfolders in sorted order:
// "a/z.txt" comes before "a/b/c.txt". This order becomes the order of the results.
void CFindInFiles::WalkFolder(const std::string& folder, int depth)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
    {
        std::lock_guard lock(m_mutex);
        ++m_tally.unreadable[std::string(std::strerror(errno)) + ", folder"];
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
        unsigned char type = entry->d_type;
        struct stat st
        {
        };
        // Some file systems do not give the type with the entry. lstat is used so that a link is
        // still seen as a link and handled below; an entry that has vanished is passed over.
        if (type == DT_UNKNOWN)
        {
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            type = S_ISDIR(st.st_mode)   ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                   : S_ISREG(st.st_mode) ? DT_REG
                                         : DT_UNKNOWN;
        }
        if (type == DT_DIR)
        {
            if (IsSkippedFolderName(name))
            {
                std::lock_guard lock(m_mutex);
                ++m_tally.skippedFolders;
            }
            else if (m_bSubfolders)
                folders.push_back(path);
            continue;
        }
        if (type == DT_LNK)
        {
            // A link to a file is the file; a link to a folder is not followed.
            if (::stat(path.c_str(), &st) != 0)
            {
                // A dangling link or a loop of links: a file of the kind asked for that
                // cannot be read.
                if (MatchesFileTypes(m_fileTypes, name))
                {
                    std::lock_guard lock(m_mutex);
                    ++m_tally.unreadable[std::strerror(errno)];
                }
                continue;
            }
            if (S_ISDIR(st.st_mode))
            {
                if (m_bSubfolders)
                {
                    std::lock_guard lock(m_mutex);
                    ++m_tally.linkedFolders;
                }
                continue;
            }
            if (!S_ISREG(st.st_mode))
                continue;
        }
        else if (type != DT_REG)
            continue; // FIFOs, devices and sockets are no text
        if (MatchesFileTypes(m_fileTypes, name))
            files.push_back(name);
    }
    ::closedir(dir);
    // readdir returns entries in no set order; sorting makes repeated searches list files alike.
    // The folder is already closed here, so only one is open at a time however deep the walk goes.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (std::string& name : files)
        name = folder == "/" ? "/" + name : folder + "/" + name;
    Offer(std::move(files));
    if (depth < kMaxDepth)
        for (const std::string& path : folders)
        {
            if (m_bCancel)
                return;
            WalkFolder(path, depth + 1);
        }
}

// Hands paths to the workers and blocks the walker while the queue is full, which bounds the
// memory used in a huge tree. After a cancel the remaining paths are dropped.
void CFindInFiles::Offer(std::vector<std::string> paths)
{
    std::size_t at = 0;
    while (at < paths.size())
    {
        std::unique_lock lock(m_mutex);
        m_roomReady.wait(lock, [this]
                         { return m_bCancel || m_jobs.size() - m_nJobHead < kMaxQueuedJobs; });
        if (m_bCancel)
            return;
        // Jobs are taken by moving m_nJobHead and not by erasing, so the used slots are given back
        // only once the queue has run empty.
        if (m_nJobHead > 0 && m_nJobHead == m_jobs.size())
        {
            m_jobs.clear();
            m_nJobHead = 0;
        }
        // As many as there is room for, under one lock.
        const std::size_t room = kMaxQueuedJobs - (m_jobs.size() - m_nJobHead);
        // With 4000 jobs waiting there is room for 96. The rest of the paths stay for the next
        // round, which waits until workers have taken some.
        for (const std::size_t end = std::min(paths.size(), at + room); at < end; ++at)
        {
            auto open = m_openByPath.find(paths[at]);
            const int openIndex = open == m_openByPath.end() ? -1 : open->second;
            // The numbers have no gaps, and TakeFound counts on that: a number that gets no result
            // holds back those after it. An index of -1 means that the file is read from disk.
            m_jobs.push_back({m_nNextSeq++, std::move(paths[at]), openIndex});
        }
        m_jobsReady.notify_all();
    }
}

void CFindInFiles::Work()
{
    // Kept outside the loop so that their memory is reused from file to file.
    std::string data;
    LineSpans spans;
    std::vector<Job> jobs;
    std::vector<std::pair<std::uint64_t, Done>> finished;
    const auto workers = static_cast<std::size_t>(std::max(1, m_nThreads));
    for (;;)
    {
        jobs.clear();
        {
            std::unique_lock lock(m_mutex);
            m_jobsReady.wait(lock, [this]
                             { return m_bCancel || m_nJobHead < m_jobs.size() || m_bWalkDone; });
            // After the wait an empty queue can only mean that the walk is done, so the worker
            // leaves.
            if (m_bCancel || m_nJobHead == m_jobs.size())
                break;
            // A share of what waits, so that the lock is taken once for several files and
            // every thread still gets work; one at a time while little waits, so that the
            // first results come soon.
            const std::size_t waiting = m_jobs.size() - m_nJobHead;
            // With 4 workers, 100 waiting jobs give a share of 12, 5 give 0, raised to 1, and 1000
            // give 125, cut to 32. The share is never more than what waits, as at least one job
            // does.
            const std::size_t take = std::clamp<std::size_t>(waiting / (2 * workers), 1, 32);
            for (std::size_t i = 0; i < take; ++i)
                jobs.push_back(std::move(m_jobs[m_nJobHead++]));
            // Only the walker waits for room, so waking one thread is enough.
            m_roomReady.notify_one();
        }
        for (Job& job : jobs)
        {
            if (m_bCancel)
                break;
            Done done;
            done.file.path = std::move(job.path);
            if (job.openIndex >= 0)
            {
                // The lines in memory are searched in place of the file on disk, so edits not yet
                // saved count. The tests for size and binary content do not apply here.
                const OpenDocumentText& open =
                    m_openDocuments[static_cast<std::size_t>(job.openIndex)];
                CStringLines lines(open.lines);
                done.file.encoding = open.encoding;
                done.file.bOpenDocument = true;
                m_pMatcher->Search(lines, open.encoding, done.file, &m_bCancel);
            }
            else
                switch (ReadWholeFile(done.file.path, data, done.file.stamp, done.reason))
                {
                case ReadOutcome::Unreadable:
                    done.outcome = Outcome::Unreadable;
                    break;
                case ReadOutcome::Large:
                    done.outcome = Outcome::Large;
                    break;
                case ReadOutcome::Read:
                    // A zero byte near the start marks the file as binary. Otherwise the cheap
                    // tests run in order of cost: the encoding is worked out only after MayMatch
                    // lets the file through. A file ruled out by either test still counts as
                    // searched, without matches.
                    if (std::memchr(data.data(), '\0',
                                    std::min(data.size(), kFindInFilesBinaryProbe)))
                        done.outcome = Outcome::Binary;
                    else if (m_pMatcher->MayMatch(data.data(), data.size()) &&
                             m_pMatcher->MayMatchText(data.data(), data.size(),
                                                      done.file.encoding = EncodingOf(data)))
                    {
                        CutFileLines(data.data(), data.size(), spans);
                        // The lines point into `data`, which the next file overwrites; that works
                        // because Search copies the text of the lines it keeps.
                        CSpanLines lines(data.data(), spans);
                        m_pMatcher->Search(lines, done.file.encoding, done.file, &m_bCancel);
                    }
                    break;
                }
            finished.emplace_back(job.seq, std::move(done));
        }
        // The batch in hand is dropped after a cancel, so its numbers do not reach m_done.
        if (m_bCancel)
            break;
        Finish(finished);
    }
    std::lock_guard lock(m_mutex);
    // The last worker to leave ends the search. Its results were handed over before, so whoever
    // sees m_bRunning false under the lock also sees them all.
    if (--m_nActiveWorkers == 0)
        m_bRunning = false;
}

void CFindInFiles::Finish(std::vector<std::pair<std::uint64_t, Done>>& finished)
{
    std::lock_guard lock(m_mutex);
    // The whole batch goes in under one lock. The order of finishing does not matter, since m_done
    // is keyed by sequence number.
    for (auto& [seq, done] : finished)
        m_done.emplace(seq, std::move(done));
    finished.clear();
}

// Takes results only as far as their numbers run on without a gap: with 5, 6 and 8 done and 5
// next, it takes 5 and 6, and 8 waits for 7. The file counts grow here and not in the workers, so
// they agree with what has been handed over. On false no file was added, though the tally may have
// changed.
bool CFindInFiles::TakeFound(std::vector<FoundFile>& found)
{
    std::lock_guard lock(m_mutex);
    bool bAdded = false;
    for (auto it = m_done.begin(); it != m_done.end() && it->first == m_nNextToTake;
         it = m_done.erase(it), ++m_nNextToTake)
    {
        Done& done = it->second;
        switch (done.outcome)
        {
        case Outcome::Large:
            ++m_tally.largeFiles;
            // Goes on with the for loop, whose step erases this entry and moves to the next
            // number.
            continue;
        case Outcome::Binary:
            ++m_tally.binaryFiles;
            continue;
        case Outcome::Unreadable:
            ++m_tally.unreadable[done.reason];
            continue;
        case Outcome::Searched:
            break;
        }
        ++m_tally.filesSearched;
        if (done.file.matchCount == 0)
            continue;
        ++m_tally.filesMatched;
        m_tally.matches += done.file.matchCount;
        found.push_back(std::move(done.file));
        bAdded = true;
    }
    return bAdded;
}

// Returns a copy, since the walker may be changing the tally at the same time.
FindInFilesTally CFindInFiles::GetTally() const
{
    std::lock_guard lock(m_mutex);
    return m_tally;
}

// Results not yet taken keep this false after the threads have ended, so a caller that polls it
// has to go on calling TakeFound.
bool CFindInFiles::IsFinished() const
{
    std::lock_guard lock(m_mutex);
    // A stopped search may leave files done after one it never finished: their turn to be
    // taken never comes, so what is left does not keep the search going.
    return !m_bRunning && (m_done.empty() || m_bStopped);
}

namespace
{
// Reads the buffer in place, so the buffer must not change while a search is using this object.
class CBufferLines final : public ISearchLines
{
public:
    explicit CBufferLines(const CTextBuffer& buffer) : m_buffer(buffer) {}
    int GetLineCount() override { return m_buffer.GetLineCount(); }
    const char* GetLine(int line, int& length) override
    {
        length = m_buffer.GetLineLength(line);
        return m_buffer.GetLineChars(line);
    }

private:
    const CTextBuffer& m_buffer;
};
} // namespace

// Gives the edits without applying them; their positions refer to the buffer as it is now, so
// applying one may shift those after it. False means the query could not be prepared. True with no
// edits means that nothing matched or that the pattern was too complex to finish.
bool CollectReplaceEdits(const FindInFilesQuery& query, const CTextBuffer& buffer,
                         std::vector<RegexEdit>& edits, std::string& error)
{
    edits.clear();
    CFindInFilesMatcher matcher;
    FindInFilesQuery replace = query;
    // Prepare parses the replacement of a regular expression only when this is set, and Edits
    // needs it whatever the caller's query says.
    replace.bReplace = true;
    if (!matcher.Prepare(replace, error))
        return false;
    CBufferLines lines(buffer);
    matcher.Edits(lines, buffer.GetEncoding(), edits);
    return true;
}
