// Find in Files' search over a fixture tree: its lines against grep's over the same files, the
// folders, links, binary, large and unreadable files passed over and counted, the two
// encodings, an open document searched in its unsaved text, patterns, the replacements'
// preview, a search replaced by the next, and lines cut as opening a file cuts them.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/FindInFiles.h"
#include "textbuffer/TextBuffer.h"

namespace
{
namespace fs = std::filesystem;

// Parent folders are made as needed. The bytes go out in binary mode with the string's own length,
// so CR, NUL and bytes that are not UTF-8 reach the disk unchanged.
void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // when the call returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs the command through the shell and returns its output lines sorted, without their line
// feeds. If the pipe cannot be opened the result is empty, so a comparison with found matches
// fails instead of passing by chance.
std::vector<std::string> RunLines(const std::string& command)
{
    std::vector<std::string> lines;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return lines;
    std::string current;
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = std::fgetc(pipe)) != EOF;)
    {
        if (c == '\n')
        {
            lines.push_back(current);
            current.clear();
        }
        else
            current += static_cast<char>(c);
    }
    ::pclose(pipe);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "path:line:text" per match, as grep -n prints a line holding one match.
std::vector<std::string> GrepForm(const std::vector<FoundFile>& files)
{
    // A line with two matches gives two equal entries. line.line counts from 0 and grep from 1,
    // hence the + 1 above the sort.
    std::vector<std::string> lines;
    for (const FoundFile& file : files)
        for (const FoundLine& line : file.lines)
            for (std::size_t i = 0; i < line.matches.size(); ++i)
                lines.push_back(file.path + ":" + std::to_string(line.line + 1) + ":" + line.text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Runs one search to its end and hands back the found files in the order TakeFound gives them.
// Callers compare that order, so it must not depend on which of the threads finishes first.
std::vector<FoundFile> SearchAll(const FindInFilesQuery& query, FindInFilesTally& tally,
                                 std::vector<OpenDocumentText> open = {}, int threads = 3)
{
    CFindInFiles search;
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function returning a vector.
    EXPECT_TRUE(search.Start(query, std::move(open), error, threads)) << error;
    // Waiting comes before TakeFound, so that the results are complete when they are collected.
    search.Wait();
    std::vector<FoundFile> found;
    search.TakeFound(found);
    EXPECT_TRUE(search.IsFinished());
    tally = search.GetTally();
    return found;
}

// Each test gets its own fixture object and so a fresh tree. Nearly all the files hold find_me, so
// one that should be passed over but is searched shows up as an extra match.
class FindInFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tarnel-fif-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // Links in the temporary path are resolved here, because the tests build expected paths by
        // putting m_root in front and compare them as text.
        m_root = fs::canonical(pattern).string();
        const fs::path root = m_root;
        Write(root / "top.pl", "use strict;\nmy $answer = find_me();\n# find_me twice: find_me\n");
        Write(root / "lib/Deep/Module.pm",
              "package Deep::Module;\r\nsub find_me {\r\n    return 42;\r\n}\r\n1;\r\n");
        Write(root / "lib/Deep/er/Last.t", "ok(find_me(), 'FIND_ME as well');\n");
        Write(root / "mac.pl", "first\rfind_me\rlast");
        Write(root / "utf8.pl", "my $caf\xc3\xa9 = 'find_me';\n# caf\xc3\xa9\n");
        // The byte E9 followed by a space is not valid UTF-8, so this file has to be read as
        // Windows-1252. There the accented letter takes one byte, against two in utf8.pl.
        Write(root / "cp1252.pl", "my $s = 'caf\xe9 find_me';\n");
        Write(root / "open.pl", "find_me on disk\n");
        Write(root / "notes.txt", "find_me in a file of another type\n");
        // The explicit length 10 (7 letters and 3 control bytes) keeps the NUL and what follows
        // it; without it the string would end at the NUL and the file would be plain text.
        Write(root / "binary.pl", std::string("find_me\0\x01\x02", 10));
        // Six folders, the number the tally must give as skipped.
        for (const char* skipped : {".git", "blib", "_build", "local", "node_modules", ".svn"})
            Write(root / skipped / "x.pl", "find_me\n");
        // Over 64 MB, without the disk's room: a hole.
        {
            std::ofstream big(root / "big.pl", std::ios::binary);
            big << "find_me\n";
        }
        // One byte over the limit is the smallest size that is too large. The added bytes read as
        // zeros, yet the file must count as large and not as binary.
        fs::resize_file(root / "big.pl", kFindInFilesMaxFileSize + 1);
        fs::create_symlink(".", root / "lib/loop");              // a folder loop: not followed
        // The matches of top.pl are therefore expected a second time under this name.
        fs::create_symlink("top.pl", root / "linked.pl");        // a link to a file: followed
        fs::create_symlink("linkloop.pl", root / "linkloop.pl"); // cannot be read
        Write(root / "locked.pl", "find_me\n");
        ::chmod((root / "locked.pl").c_str(), 0);
        m_bRoot = ::access((root / "locked.pl").c_str(), R_OK) == 0; // permissions do not stop root
    }
    void TearDown() override
    {
        ::chmod((fs::path(m_root) / "locked.pl").c_str(), 0644);
        // remove_all deletes a link itself and does not follow it, so lib/loop does no harm here.
        fs::remove_all(m_root);
    }

    // The other options keep their defaults. The grep test relies on these: case is ignored, .pl,
    // .pm and .t files are searched, and .txt files are not.
    FindInFilesQuery Query(const std::string& what) const
    {
        FindInFilesQuery query;
        query.what = what;
        query.folder = m_root;
        return query;
    }

    // Has no slash at its end; the tests add one, or cut size() + 1 characters to get a relative
    // path.
    std::string m_root;
    // True when locked.pl can be read despite its mode. It then adds one searched file and one
    // match, and the "Permission denied" entry is absent.
    bool m_bRoot = false;
};

TEST_F(FindInFilesTest, FindsWhatGrepFindsInTheFilesItSearches)
{
    // The open document is searched as it stands, not as saved.
    OpenDocumentText open{
        m_root + "/open.pl", {"unsaved", "find_me in the editor", "find_me"}, TextEncoding::Utf8};
    FindInFilesTally tally;
    const std::vector<FoundFile> found = SearchAll(Query("find_me"), tally, {open});

    // grep over the files searched from disk, the link to a file named as the walk names it.
    const std::string r = m_root + "/";
    // mac.pl is left out because grep does not end a line at CR, and open.pl because its text on
    // disk is not the text searched. Both are added by hand below.
    std::string files;
    for (const char* name : {"top.pl", "lib/Deep/Module.pm", "lib/Deep/er/Last.t", "utf8.pl",
                             "cp1252.pl", "linked.pl"})
        files += " '" + r + name + "'";
    // -a makes grep print lines of cp1252.pl even where its bytes are not valid in the locale, -i
    // follows the query's default, and -F takes the text literally.
    std::vector<std::string> expected = RunLines("grep -aHni -F find_me" + files);
    // grep cuts the CR LF file at LF and keeps the CR; opening it cuts it at CR LF.
    for (std::string& line : expected)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    // A line with two matches is listed for each; the Mac file's lines end at CR.
    expected.push_back(r + "top.pl:3:# find_me twice: find_me");
    expected.push_back(r + "linked.pl:3:# find_me twice: find_me");
    // The second match on this line is the upper-case one, found because case is ignored.
    expected.push_back(r + "lib/Deep/er/Last.t:1:ok(find_me(), 'FIND_ME as well');");
    expected.push_back(r + "mac.pl:2:find_me");
    expected.push_back(r + "open.pl:2:find_me in the editor");
    expected.push_back(r + "open.pl:3:find_me");
    if (m_bRoot)
        expected.push_back(r + "locked.pl:1:find_me");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(GrepForm(found), expected);

    // These counts follow from SetUp: six skipped folder names, lib/loop as the linked folder,
    // big.pl and binary.pl. linked.pl points to a file and is not among the linked folders.
    EXPECT_EQ(tally.skippedFolders, 6);
    EXPECT_EQ(tally.linkedFolders, 1);
    EXPECT_EQ(tally.largeFiles, 1);
    EXPECT_EQ(tally.binaryFiles, 1);
    // Unreadable files are counted by the system's message for the error. linkloop.pl points to
    // itself, which gives this one.
    std::map<std::string, int> unreadable{{"Too many levels of symbolic links", 1}};
    if (!m_bRoot)
        unreadable["Permission denied"] = 1;
    EXPECT_EQ(tally.unreadable, unreadable);
    // Matches are counted, not lines: 8 lines from grep, 3 second matches, 1 in mac.pl and 2 in
    // open.pl make 14, or 15 with locked.pl.
    EXPECT_EQ(tally.matches, static_cast<int>(expected.size()));
    // The eight are the six given to grep, mac.pl and open.pl. Files passed over as large, binary,
    // unreadable or of another type are not counted.
    EXPECT_EQ(tally.filesSearched, m_bRoot ? 9 : 8);
    // "14 matches in 8 files (8 files searched)" is exactly 40 characters long, as is the form
    // with 15, 9 and 9. A change to the fixture that alters the number of digits needs another
    // length here.
    EXPECT_EQ(DescribeTally(tally, false).substr(0, 40),
              std::to_string(tally.matches) + " matches in " + std::to_string(tally.filesMatched) +
                  " files (" + std::to_string(tally.filesSearched) + " files searched)");

    // In the order of the walk: a folder's files by name, then its folders.
    std::vector<std::string> order;
    for (const FoundFile& file : found)
        order.push_back(file.path.substr(r.size()));
    std::vector<std::string> expectedOrder{
        "cp1252.pl",          "linked.pl",         "mac.pl", "open.pl", "top.pl", "utf8.pl",
        "lib/Deep/Module.pm", "lib/Deep/er/Last.t"};
    // By name locked.pl falls between linked.pl and mac.pl, which is index 2.
    if (m_bRoot)
        expectedOrder.insert(expectedOrder.begin() + 2, "locked.pl");
    EXPECT_EQ(order, expectedOrder);
    for (const FoundFile& file : found)
    {
        // Comparing the two conditions checks both directions: cp1252.pl must have this encoding
        // and no other found file may.
        EXPECT_EQ(file.encoding == TextEncoding::Windows1252, file.path == r + "cp1252.pl");
        EXPECT_EQ(file.bOpenDocument, file.path == r + "open.pl");
    }
}

TEST_F(FindInFilesTest, OptionsAndEncodingsNarrowTheMatches)
{
    struct Case
    {
        const char* what;
        bool bMatchCase, bWholeWord, bRegex;
        const char* types;
        std::vector<std::string> expected; // "file:line:[start,end)"
    };
    // Positions are byte offsets from 0 within the line, in the file's own encoding, with the end
    // excluded. The same four-letter word is [9,13) in cp1252.pl and [4,9) in utf8.pl, where its
    // last letter takes two bytes. Whole-word "find" matches nothing because the underscore counts
    // as part of the word.
    const std::vector<Case> cases = {
        {"FIND_ME", true, false, false, "*.t", {"lib/Deep/er/Last.t:1:[15,22)"}},
        {"find_me",
         false,
         true,
         false,
         "*.t",
         {"lib/Deep/er/Last.t:1:[3,10)", "lib/Deep/er/Last.t:1:[15,22)"}},
        {"find", false, true, false, "*", {}},
        // The same character in both encodings, each file read in its own.
        {"caf\xc3\xa9",
         false,
         false,
         false,
         "*.pl",
         {"cp1252.pl:1:[9,13)", "utf8.pl:1:[4,9)", "utf8.pl:2:[2,7)"}},
        {"CAF\xc3\x89",
         false,
         false,
         false,
         "*.pl",
         {"cp1252.pl:1:[9,13)", "utf8.pl:1:[4,9)", "utf8.pl:2:[2,7)"}},
        {"^sub\\s+(\\w+)", true, false, true, "*.pm", {"lib/Deep/Module.pm:2:[0,11)"}},
        {"find_me\\b(?!\\()",
         true,
         false,
         true,
         "*.pl *.t",
         {"cp1252.pl:1:[14,21)", "mac.pl:2:[0,7)", "open.pl:1:[0,7)", "top.pl:3:[2,9)",
          "top.pl:3:[17,24)", "utf8.pl:1:[13,20)"}},
        // Line anchors at CR LF and at lone CR line ends, as the lines are cut.
        {"Module;$", true, false, true, "*.pm", {"lib/Deep/Module.pm:1:[14,21)"}},
        {"^find_me$", true, false, true, "mac.pl", {"mac.pl:2:[0,7)"}},
        // The empty line after a final line break, as a document has it.
        {"^$", true, false, true, "Last.t", {"lib/Deep/er/Last.t:2:[0,0)"}},
        {"^(?:last|first)$", true, false, true, "mac.pl", {"mac.pl:1:[0,5)", "mac.pl:3:[0,4)"}},
        // A pattern over lines is shown on its first line, up to that line's end.
        {"first\\nfind", true, false, true, "mac.pl", {"mac.pl:1:[0,5)"}},
        {"notes", false, false, false, "*.txt *.pod", {}},
    };
    for (const Case& c : cases)
    {
        FindInFilesQuery query = Query(c.what);
        query.bMatchCase = c.bMatchCase;
        query.bWholeWord = c.bWholeWord;
        query.bRegex = c.bRegex;
        query.fileTypes = c.types;
        FindInFilesTally tally;
        std::vector<std::string> got;
        for (const FoundFile& file : SearchAll(query, tally))
        {
            // linked.pl would repeat top.pl's matches, and whether locked.pl is found depends on
            // the user, so neither belongs in the table.
            if (file.path.find("linked.pl") != std::string::npos ||
                file.path.find("locked.pl") != std::string::npos)
                continue;
            for (const FoundLine& line : file.lines)
                for (const auto& [start, end] : line.matches)
                    got.push_back(file.path.substr(m_root.size() + 1) + ":" +
                                  std::to_string(line.line + 1) + ":[" + std::to_string(start) +
                                  "," + std::to_string(end) + ")");
        }
        // The list is not sorted, so the order of the walk is checked too.
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(FindInFilesTest, RegexMatchesWhatGrepPerlFinds)
{
    FindInFilesQuery query = Query("\\$\\w+\\s*=");
    query.bMatchCase = true;
    query.bRegex = true;
    query.fileTypes = "*.pl";
    FindInFilesTally tally;
    // The UTF-8 files, which grep reads as such (with Unicode's classes, as Perl does).
    const std::string r = m_root + "/";
    // cp1252.pl also matches the pattern, but it is not UTF-8 and is filtered out of the results
    // below by this list.
    std::vector<std::string> names{"top.pl", "utf8.pl", "linked.pl", "mac.pl"};
    std::string files;
    for (const std::string& name : names)
        files += " '" + r + name + "'";
    std::vector<std::string> got;
    for (const FoundFile& file : SearchAll(query, tally))
        for (const FoundLine& line : file.lines)
            if (std::find(names.begin(), names.end(), file.path.substr(r.size())) != names.end())
                got.push_back(file.path + ":" + std::to_string(line.line + 1) + ":" + line.text);
    std::sort(got.begin(), got.end());
    // (*UCP) lets \w take in the accented letter, so that the variable in utf8.pl is matched up to
    // its equals sign. Both sides hold one entry per line, however many matches it has.
    EXPECT_EQ(got, RunLines("LC_ALL=C.UTF-8 grep -HnP '(*UCP)\\$\\w+\\s*='" + files));
    // Two empty lists would compare equal, for instance if grep could not run.
    EXPECT_FALSE(got.empty());
}

TEST_F(FindInFilesTest, WrongInputIsRefusedWithAMessage)
{
    // One object takes all the refused starts in turn, so a refusal must leave it usable for the
    // next Start.
    CFindInFiles search;
    std::string error;
    FindInFilesQuery query = Query("(unclosed");
    query.bRegex = true;
    EXPECT_FALSE(search.Start(query, {}, error));
    EXPECT_NE(error.find("at character"), std::string::npos) << error;
    query = Query("x");
    query.folder = m_root + "/no such folder";
    EXPECT_FALSE(search.Start(query, {}, error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(search.Start(Query(""), {}, error));
    query = Query("(x)");
    query.bRegex = query.bReplace = true;
    // The pattern has a group but none of this name. The replacement is checked in Start, before
    // any file is searched.
    query.replaceWith = "${nosuch}";
    EXPECT_FALSE(search.Start(query, {}, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FindInFilesTest, ThePreviewShowsEachLineAfterItsReplacements)
{
    struct Case
    {
        const char* what;
        const char* with;
        bool bRegex;
        std::vector<std::string> expected; // "file:line:after"
    };
    // In the second case find_me gives $1 = "me", \U turns it into "ME" up to \E, and "_found"
    // follows unchanged: "ME_found". A line with two matches is listed once, with both replaced.
    const std::vector<Case> cases = {
        {"find_me",
         "found_it",
         false,
         {"top.pl:2:my $answer = found_it();", "top.pl:3:# found_it twice: found_it",
          "lib/Deep/er/Last.t:1:ok(found_it(), 'FIND_ME as well');"}},
        {"find_(\\w+)",
         "\\U$1\\E_found",
         true,
         {"top.pl:2:my $answer = ME_found();", "top.pl:3:# ME_found twice: ME_found",
          "lib/Deep/er/Last.t:1:ok(ME_found(), 'FIND_ME as well');"}},
        // A replacement that joins lines shows the lines it joins as one.
        {"strict;\\nmy", "strict; my", true, {"top.pl:1:use strict; my $answer = find_me();"}},
    };
    for (const Case& c : cases)
    {
        FindInFilesQuery query = Query(c.what);
        // Matching case leaves 'FIND_ME' in Last.t as it is, which the expected lines rely on.
        query.bMatchCase = true;
        query.bRegex = c.bRegex;
        query.bReplace = true;
        query.replaceWith = c.with;
        // A plain file name works as a pattern. Naming top.pl keeps linked.pl, with the same text,
        // out of the results.
        query.fileTypes = "top.pl *.t";
        FindInFilesTally tally;
        std::vector<std::string> got;
        for (const FoundFile& file : SearchAll(query, tally))
            for (const FoundLine& line : file.lines)
                got.push_back(file.path.substr(m_root.size() + 1) + ":" +
                              std::to_string(line.line + 1) + ":" + line.after);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(FindInFilesTest, ASecondSearchReplacesTheFirst)
{
    // Enough files that the first search is still going when the second starts.
    for (int i = 0; i < 300; ++i)
        Write(fs::path(m_root) / "many" / (std::to_string(i) + ".pl"), "alpha\nbeta\n");
    CFindInFiles search;
    std::string error;
    ASSERT_TRUE(search.Start(Query("alpha"), {}, error, 2));
    std::vector<FoundFile> found;
    // Started with neither Stop nor Wait in between. Results left over from the first search would
    // change the count of 300 or show "alpha" below.
    ASSERT_TRUE(search.Start(Query("beta"), {}, error, 2));
    search.Wait();
    search.TakeFound(found);
    ASSERT_EQ(found.size(), 300u);
    for (const FoundFile& file : found)
        EXPECT_EQ(file.lines.at(0).text, "beta");
    // Being replaced by a new search does not count as being stopped.
    EXPECT_FALSE(search.WasStopped());

    ASSERT_TRUE(search.Start(Query("alpha"), {}, error, 2));
    search.Stop();
    EXPECT_TRUE(search.WasStopped());
    EXPECT_FALSE(search.IsRunning());
    found.clear();
    search.TakeFound(found);
    // Stop can take effect at any point, so anything from no files to all 300 may have been found.
    EXPECT_LE(found.size(), 300u);
    EXPECT_NE(DescribeTally(search.GetTally(), true).find("; stopped"), std::string::npos);
}

TEST(FindInFilesLinesTest, LinesAreCutAsOpeningAFileCutsThem)
{
    // The expected lines are not written out: what CTextBuffer makes of each text is the measure.
    // In the text with 32767 letters the CR is at offset 32767 and the LF at 32768; in the next
    // they are at 40000 and 40001.
    const std::vector<std::string> texts = {
        "",
        "one",
        "a\nb\n",
        "a\r\nb\r\nc",
        "a\rb\rc\r",
        "a\r\r\nb\r\n",
        "a\r\r\r\nb",
        "a\nb\r\nc\rd",
        "a\r\nb\nc\r\n",
        "a\rb\nc",
        std::string(32767, 'x') + "\r\ny",
        std::string(40000, 'x') + "\r\ny\r\n",
        "\r\n\r\n",
        "\r",
    };
    char path[] = "/tmp/tarnel-cut-XXXXXX";
    // mkstemp creates the file and fills in its name. The descriptor is closed at once because
    // just the name is used from here on.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    for (const std::string& text : texts)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        CTextBuffer buffer;
        ASSERT_TRUE(buffer.LoadFile(path));
        std::vector<std::string> opened;
        // Lines are taken by pointer and length, so their content is compared byte for byte.
        for (int i = 0; i < buffer.GetLineCount(); ++i)
            opened.emplace_back(buffer.GetLineChars(i),
                                static_cast<std::size_t>(buffer.GetLineLength(i)));
        std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
        // A span is a start and a length, unlike the matches of a found line, which are a start
        // and an end.
        CutFileLines(text.data(), text.size(), spans);
        std::vector<std::string> cut;
        for (const auto& [start, length] : spans)
            cut.push_back(text.substr(start, length));
        EXPECT_EQ(cut, opened) << text.substr(0, 20);
    }
    std::remove(path);
}

TEST(FindInFilesLinesTest, FileTypesAreShellPatterns)
{
    // Spaces, commas and semicolons separate the patterns, and runs of them or blanks at either
    // end give no empty entries.
    const std::vector<std::string> types = SplitFileTypes(" *.pl  *.pm;Makefile.PL,*.t ");
    EXPECT_EQ(types, (std::vector<std::string>{"*.pl", "*.pm", "Makefile.PL", "*.t"}));
    EXPECT_TRUE(MatchesFileTypes(types, "a.pl"));
    EXPECT_TRUE(MatchesFileTypes(types, "Makefile.PL"));
    // Case counts, and a pattern must cover the whole name: "*.pl" takes neither "a.PL" nor
    // "a.pl~".
    EXPECT_FALSE(MatchesFileTypes(types, "a.PL"));
    EXPECT_FALSE(MatchesFileTypes(types, "a.pl~"));
    // "*" also takes names starting with a dot, which a shell would leave out by default.
    EXPECT_TRUE(MatchesFileTypes(SplitFileTypes("*"), ".hidden"));
    // An empty list of types sets no limit, so any name passes.
    EXPECT_TRUE(MatchesFileTypes(SplitFileTypes(""), "anything"));
}
} // namespace
