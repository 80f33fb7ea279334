// Search over the Perl files installed on the machine, in a buffer as loaded from a file and
// as pasted, edited here and there: the stretch-wise scan finds every match the lines one by
// one find, in every option and encoding.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "textbuffer/TextBuffer.h"
#include "textview/TextSearch.h"

namespace fs = std::filesystem;

namespace
{
// The buffer's lines, in stretches where the buffer has them or one by one.
class CBufferLines final : public ISearchLines
{
public:
    // Keeps a reference, not a copy, so the buffer must outlive this object.
    CBufferLines(const CTextBuffer& buffer, bool stretches)
        : m_buffer(buffer), m_bStretches(stretches)
    {
    }
    int GetLineCount() override { return m_buffer.GetLineCount(); }
    const char* GetLine(int line, int& length) override
    {
        length = m_buffer.GetLineLength(line);
        return m_buffer.GetLineChars(line);
    }
    // The result is the line after the last one of the stretch. Answering line + 1 makes each line
    // a stretch of its own, which turns the same buffer into the reference for the comparison.
    int GetRunEnd(int line, int limit) override
    {
        return m_bStretches ? m_buffer.GetContiguousRunEnd(line, limit) : line + 1;
    }

private:
    const CTextBuffer& m_buffer;
    bool m_bStretches;
};

// Joins whole files until at least `most` bytes are there, so the result can be longer by part of
// the last file. If the directory can't be opened, the loop never runs and the text comes back
// empty.
std::string Corpus(std::size_t most)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/perl", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if ((it->path().extension() == ".pm" || it->path().extension() == ".pl") &&
            it->is_regular_file(ec))
            files.push_back(it->path());
    // Directory iteration has no fixed order; sorting makes the same installed files give the same
    // text in each run.
    std::sort(files.begin(), files.end());
    std::string text;
    for (const fs::path& p : files)
    {
        std::ifstream in(p, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (text.size() >= most)
            break;
    }
    return text;
}

// Every match from the top, each search starting one character after the last match.
std::vector<TextPos> AllMatches(ISearchLines& lines, const std::string& what, DWORD flags,
                                CCharStep step)
{
    std::vector<TextPos> out;
    // The range runs to the end of the last line, whose length has to be asked for first.
    const int last = lines.GetLineCount() - 1;
    int length = 0;
    lines.GetLine(last, length);
    TextPos at(0, 0), found;
    // The cap keeps frequent patterns such as "e" affordable. Both line sources are cut at the
    // same count, so their lists stay comparable.
    while (out.size() < 20000 &&
           SearchTextInRange(lines, what, at, TextPos(0, 0), TextPos(length, last), flags, false,
                             found, step))
    {
        out.push_back(found);
        // Moving on by one character rather than by the length of the text also collects
        // overlapping matches.
        at = TextPos(found.x + 1, found.y);
    }
    return out;
}
} // namespace

TEST(TextSearchCorpus, StretchesFindWhatLinesOneByOneFindInPerlFiles)
{
    const std::string corpus = Corpus(6u << 20);
    if (corpus.size() < (1u << 20))
        GTEST_SKIP() << "too few Perl files under /usr/share/perl";
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path =
        (fs::temp_directory_path() / ("tarnel-search-corpus-" + std::to_string(getpid()))).string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(path, std::ios::binary) << corpus;
    CTextBuffer loaded, pasted;
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    fs::remove(path);
    pasted.CreateEmpty(CrlfUnix);
    std::string exact; // as a paste hands it over: CR LF between the lines
    for (char c : corpus)
        exact += c == '\n' ? std::string("\r\n") : std::string(1, c);
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(
        pasted.InsertText(nullptr, 0, 0, exact.data(), exact.size(), endLine, endChar, EditPaste));
    ASSERT_EQ(pasted.GetLineCount(), loaded.GetLineCount());
    // Edits break the stretches: lines grown into blocks of their own, lines gone, a line
    // shortened in place.
    for (CTextBuffer* b : {&loaded, &pasted})
        for (int line = 100; line + 40 < b->GetLineCount(); line += 9973)
        {
            // The three edits of a round lie ten lines apart: a line grows, two whole lines go,
            // and a line longer than three bytes keeps only its first two. The loop's margin of 40
            // lines keeps all of them inside the buffer.
            b->InsertText(nullptr, line, 0, "my $inserted = 1;", endLine, endChar, EditTyping);
            b->DeleteText(nullptr, line + 10, 0, line + 12, 0, EditUnknown);
            if (b->GetLineLength(line + 20) > 3)
                b->DeleteText(nullptr, line + 20, 2, line + 20, b->GetLineLength(line + 20),
                              EditUnknown);
        }
    // The patterns with a line feed can only be found by a scan that wrongly reads on from one
    // line into the next. The last two but one are the UTF-8 bytes of a small and a capital e
    // acute, one character in one encoding and two in the other.
    const std::vector<std::string> patterns = {"NoSuchIdentifier_q",
                                               "sub ",
                                               "$self",
                                               "my",
                                               "=head1",
                                               "::",
                                               "Q",
                                               "e",
                                               "\t",
                                               "}\n",
                                               ";\nmy",
                                               "croak",
                                               "ARGV",
                                               "\xc3\xa9",
                                               "\xc3\x89",
                                               "inserted"};
    const DWORD flagSets[] = {0, SearchMatchCase, SearchWholeWord,
                              SearchMatchCase | SearchWholeWord};
    for (CTextBuffer* b : {&loaded, &pasted})
    {
        CBufferLines stretches(*b, true), single(*b, false);
        ASSERT_GT(b->GetContiguousRunEnd(200, b->GetLineCount()), 5000);
        for (const std::string& what : patterns)
            for (DWORD flags : flagSets)
                for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Windows1252})
                {
                    SCOPED_TRACE("\"" + what + "\" flags " + std::to_string(flags) +
                                 (b == &loaded ? " loaded" : " pasted"));
                    const CCharStep step(encoding);
                    const std::vector<TextPos> want = AllMatches(single, what, flags, step);
                    const std::vector<TextPos> got = AllMatches(stretches, what, flags, step);
                    // Sizes first, so that a failure shows the two counts; the list comparison
                    // after it only says yes or no.
                    ASSERT_EQ(got.size(), want.size());
                    ASSERT_TRUE(got == want);
                }
    }
}
