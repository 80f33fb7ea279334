/*
 * Checks loading, saving and reloading of text files against bytes on disk, mostly by writing a
 * file, loading it, comparing the lines with an expected cut, saving and reading the result back.
 * Error tests arm a fault with SetFileFault, or run as an ordinary user, and then show that
 * neither the buffer nor the target file has changed. Recording views are attached where the
 * number of notifications matters. The last part loads the same files with one thread and with
 * several by way of shared static settings, which a scope object has to restore.
 */
#include "textbuffer/TextBuffer.h"

#include <chrono>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "BufferTestSupport.h"
#include "os/File.h"

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace
{
// TearDown runs even after a fatal assertion has left a test early, so a fault that was armed but
// never reached can't fail a file call in the next test. Each test has its own fixture object and
// with it its own m_dir.
class TextBufferFile : public ::testing::Test
{
protected:
    void TearDown() override { ClearFileFaults(); }
    CScratchFolder m_dir;
};
} // namespace

TEST_F(TextBufferFile, LoadsLinesAndStyleAndSavesTheSameBytes)
{
    struct Case
    {
        std::string bytes;
        Lines lines;
        CrlfStyle style;
    };
    // A file with n line breaks gives n + 1 lines, so a final break shows as an empty last line,
    // and an empty file is one empty line. Only the ending of the detected style cuts: in the
    // fourth case the style is CR LF, so the lone LF and the lone CR stay in the text as
    // "b\nc\rd".
    const Case cases[] = {
        {"", {""}, CrlfDos},
        {"a\r\nb\r\n", {"a", "b", ""}, CrlfDos},
        {"abc", {"abc"}, CrlfDos},
        {"a\r\nb\nc\rd\r\n", {"a", "b\nc\rd", ""}, CrlfDos},
        {"z\r\na\r\r\nb\r\n", {"z", "a\r\r\nb", ""}, CrlfDos}, // CR CR LF does not end a line
        {"z\r\nx\r\r\r\ny", {"z", "x\r\r", "y"}, CrlfDos},     // but an odd run of CRs does
        {"a\r\r\nb", {"a", "", "\nb"}, CrlfMac},               // the first break is a lone CR
        {"a\nb\r\nc", {"a", "b\r", "c"}, CrlfUnix},            // CR stays before the LF
        {"a\rb\nc\r", {"a", "b\nc", ""}, CrlfMac},
        {"\r\n\r\n", {"", "", ""}, CrlfDos},
        {S("a\0b\nc\0\n\0", 8), {S("a\0b", 3), S("c\0", 2), S("\0", 1)}, CrlfUnix},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(n++);
        std::string in = m_dir.Path("in"), out = m_dir.Path("out");
        WriteBytes(in, c.bytes);
        CTestBuffer b;
        CRecordingView view(&b);
        b.AttachView(&view);
        ASSERT_TRUE(b.LoadFile(in.c_str()));
        EXPECT_EQ(LinesOf(b), c.lines);
        EXPECT_EQ(b.GetLineEndingStyle(), c.style);
        EXPECT_FALSE(b.IsModified());
        EXPECT_FALSE(b.CanUndo());
        EXPECT_TRUE(b.CheckInvariants());
        // A load tells its views once, for the text as a whole and with line -1, not once for each
        // line.
        ASSERT_EQ(view.m_events.size(), 1u);
        EXPECT_EQ(view.m_events[0].flags, UpdateWholeText);
        EXPECT_EQ(view.m_events[0].line, -1);
        ASSERT_TRUE(b.SaveFile(out.c_str()));
        EXPECT_EQ(ReadBytes(out), c.bytes);
        b.DetachView(&view);
    }
}

TEST_F(TextBufferFile, StyleIsDetectedFromTheFirstLineBreak)
{
    struct Case
    {
        std::string bytes;
        CrlfStyle style;
    };
    // The lengths place the break at the edge of a block. With 32767 letters the CR is the last of
    // the first 32768 bytes, its LF lies beyond them, and the style is a lone CR; with one letter
    // fewer both bytes are in view and the style is CR LF. In the same way 131071 letters make the
    // CR the last of 131072 bytes, but there the LF still has to be found.
    const Case cases[] = {
        {std::string(32767, 'a') + "\r\nb", CrlfMac}, // the CR ends the first block
        {std::string(32766, 'a') + "\r\nb", CrlfDos},
        // A first line longer than the first block: its own line break decides.
        {std::string(32768, 'a') + "\nb\r\n", CrlfUnix},
        {std::string(300000, 'a') + "\r\nb\nc", CrlfDos},
        {std::string(131071, 'a') + "\r\nb\n", CrlfDos}, // CR and LF in two reads
        {std::string(131071, 'a') + "\rb\n", CrlfMac},
        {std::string(40000, 'a') + "\r", CrlfMac}, // a CR that ends the file
        {std::string(40000, 'a'), CrlfDos},        // no break at all
    };
    for (const Case& c : cases)
    {
        std::string in = m_dir.Path("in"), out = m_dir.Path("out");
        WriteBytes(in, c.bytes);
        CTextBuffer b;
        ASSERT_TRUE(b.LoadFile(in.c_str()));
        EXPECT_EQ(b.GetLineEndingStyle(), c.style);
        // The reference is cut with the expected style, not with the one the buffer reports, so a
        // wrong detection can't hide behind a matching wrong cut.
        EXPECT_EQ(LinesOf(b), ReferenceLines(c.bytes, c.style));
        ASSERT_TRUE(b.SaveFile(out.c_str()));
        EXPECT_EQ(ReadBytes(out), c.bytes);
    }
}

TEST_F(TextBufferFile, RandomBytesLoadAsTheReferenceCutsThemAndSaveBack)
{
    // The seed differs from run to run, so it is printed and put in the trace: a failing round can
    // only be repeated by setting this number by hand.
    unsigned seed =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::cout << "seed " << seed << "\n";
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', '\xff', '\r', '\n'};
    for (int round = 0; round < 24; ++round)
    {
        // Rounds 0 to 7 stay below 64 bytes, where the edge cases crowd together, rounds 8 to 19
        // below 70000, and the last four below 600000, enough to need several blocks.
        std::size_t size = round < 8 ? rng() % 64 : rng() % (round < 20 ? 70000 : 600000);
        std::string bytes(size, 'x');
        int mode = static_cast<int>(rng() % 3); // line breaks rare, common, or in runs
        for (char& c : bytes)
        {
            unsigned r = rng() % 64;
            // Mode 0 gives about one LF and one CR in 64 bytes. The other modes draw from the
            // alphabet, where CR and LF each stand twice, so about four bytes in nine belong to a
            // break.
            c = mode == 0 ? (r == 0   ? '\n'
                             : r == 1 ? '\r'
                                      : 'a')
                          : alphabet[rng() % sizeof(alphabet)];
        }
        // A run is at most 6 bytes long and starts at i, so i + 6 < size keeps it inside the
        // string; a file of 6 bytes or fewer gets no runs.
        if (mode == 2)
            for (std::size_t i = 0; i + 6 < size; i += 1 + rng() % 4000)
                std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), 1 + rng() % 6, '\r');
        std::string in = m_dir.Path("in"), out = m_dir.Path("out");
        WriteBytes(in, bytes);
        for (CrlfStyle style : {CrlfDetect, CrlfDos, CrlfUnix, CrlfMac})
        {
            SCOPED_TRACE("round " + std::to_string(round) + " style " + std::to_string(style));
            CTextBuffer b;
            ASSERT_TRUE(b.LoadFile(in.c_str(), style));
            if (style != CrlfDetect)
            {
                EXPECT_EQ(b.GetLineEndingStyle(), style);
            }
            // The reference takes the style the buffer reports, so under CrlfDetect this checks
            // the cutting and not the choice of style, which has its own test above.
            ASSERT_EQ(LinesOf(b), ReferenceLines(bytes, b.GetLineEndingStyle()));
            ASSERT_TRUE(b.CheckInvariants());
            ASSERT_TRUE(b.SaveFile(out.c_str()));
            ASSERT_EQ(ReadBytes(out), bytes);
        }
    }
}

TEST_F(TextBufferFile, SavingWritesEditedAndUntouchedLinesInTheChosenStyle)
{
    std::string in = m_dir.Path("in"), out = m_dir.Path("out");
    std::string bytes;
    for (int i = 0; i < 30000; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    WriteBytes(in, bytes);
    CTextBuffer b;
    ASSERT_TRUE(b.LoadFile(in.c_str()));
    int endLine, endChar;
    ASSERT_TRUE(b.DeleteText(nullptr, 10, 1, 10, 3)); // shrinks a loaded line
    ASSERT_TRUE(b.InsertText(nullptr, 20000, 2, "X\r\nY", endLine, endChar)); // split
    ASSERT_TRUE(b.DeleteText(nullptr, 25000, 6, 25001, 0));                   // join
    // The expected lines come from the buffer after the edits, so the loop tests how lines are
    // written and not whether the edits were right.
    Lines expected = LinesOf(b);
    for (CrlfStyle style : {CrlfUnix, CrlfDos, CrlfMac})
    {
        ASSERT_TRUE(b.SaveFile(out.c_str(), style, false));
        std::string eol = style == CrlfDos ? "\r\n" : style == CrlfUnix ? "\n" : "\r";
        std::string want;
        // A line ending goes between lines and not after the last one. The loaded file ended with
        // a break, so its last line is empty and the output still ends with one.
        for (std::size_t i = 0; i < expected.size(); ++i)
            want += expected[i] + (i + 1 < expected.size() ? eol : "");
        EXPECT_EQ(ReadBytes(out), want);
    }
    EXPECT_EQ(b.GetLineEndingStyle(), CrlfUnix); // an explicit style is not stored

    CTestBuffer two;
    two.SetLines({"a", "b"});
    ASSERT_TRUE(two.SaveFile(out.c_str(), CrlfUnix));
    EXPECT_EQ(ReadBytes(out), "a\nb");
}

TEST_F(TextBufferFile, LongLinesAndNulBytesLoadIntact)
{
    // The NUL bytes lie far inside the line, so code that took a line's length from its first NUL
    // would cut it at 1000 characters.
    std::string line(700000, 'q');
    line[1000] = '\0';
    line[300000] = '\0';
    std::string bytes = "short\n" + line + "\n" + line;
    std::string in = m_dir.Path("in");
    WriteBytes(in, bytes);
    CTextBuffer b;
    ASSERT_TRUE(b.LoadFile(in.c_str()));
    EXPECT_EQ(LinesOf(b), (Lines{"short", line, line}));

    // Editing a loaded line gives it a block of its own, sized by the rule.
    EXPECT_EQ(b.GetLineCapacity(0), 0);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(nullptr, 0, 5, "!", endLine, endChar));
    EXPECT_EQ(b.GetLineCapacity(0), 16);
    EXPECT_EQ(LinesOf(b)[0], "short!");
}

TEST_F(TextBufferFile, OnlyRegularFilesOfAFittingSizeLoad)
{
    CTestBuffer b;
    b.SetLines({"kept"});
    CRecordingView view(&b);
    b.AttachView(&view);
    std::string fifo = m_dir.Path("fifo"), big = m_dir.Path("big"), ok = m_dir.Path("ok");
    // A blocking open of a FIFO for reading waits for a writer, and here none comes. The time
    // limit below holds the load to refusing such a path promptly.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // Sparse: the size is there without the bytes.
        int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // The size is 2147483648 bytes, one more than a signed 32-bit int can hold. The shift is
        // done in off_t because the result would not fit in an int.
        ASSERT_EQ(ftruncate(fd, off_t{1} << 31), 0);
        close(fd);
    }
    WriteBytes(ok, "x");
    for (const std::string& path :
         {m_dir.Root(), fifo, std::string("/dev/null"), big, m_dir.Path("missing")})
    {
        SCOPED_TRACE(path);
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(b.LoadFile(path.c_str()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    // The reason shown to the user names what the path is.
    for (const auto& [path, err] : {std::pair{m_dir.Root(), EISDIR}, std::pair{fifo, ENOTSUP}})
    {
        CFile file;
        // Cleared first, so that a value left by an earlier call can't pass for the reason of this
        // failure.
        errno = 0;
        EXPECT_FALSE(file.OpenForReading(path.c_str()));
        EXPECT_EQ(errno, err) << path;
    }
    EXPECT_FALSE(b.LoadFile(nullptr));
    // The file "ok" is an ordinary one of a single byte, so the style value outside the accepted
    // range is what makes this load fail.
    EXPECT_FALSE(b.LoadFile(ok.c_str(), static_cast<CrlfStyle>(3)));
    EXPECT_EQ(LinesOf(b), Lines{"kept"});
    EXPECT_TRUE(view.m_events.empty());
    b.DetachView(&view);
}

TEST_F(TextBufferFile, FailedLoadLeavesTheBufferAsItWas)
{
    std::string in = m_dir.Path("in");
    WriteBytes(in, "a\nb\n");
    CTestBuffer b;
    b.SetLines({"old", "text"});
    CRecordingView view(&b);
    b.AttachView(&view);
    // The second read fails, after a first one has succeeded, so the load has to give up with work
    // already done and still leave the old lines alone.
    SetFileFault(FileOp::Read, 2);
    EXPECT_FALSE(b.LoadFile(in.c_str()));
    EXPECT_EQ(LinesOf(b), (Lines{"old", "text"}));
    EXPECT_TRUE(view.m_events.empty());
    SetFileFault(FileOp::Open, 1);
    EXPECT_FALSE(b.LoadFile(in.c_str()));

    // A successful load replaces text, history and read-only state.
    int endLine, endChar;
    // Gives the buffer an unsaved edit and an undo step, so that the load below has something to
    // discard.
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "x", endLine, endChar));
    ASSERT_TRUE(b.LoadFile(in.c_str()));
    EXPECT_EQ(LinesOf(b), (Lines{"a", "b", ""}));
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.IsModified());
    EXPECT_FALSE(b.IsReadOnly());
    EXPECT_EQ(b.GetUndoLimit(), 1024);
    b.DetachView(&view);
}

// A reload keeps what it can of the old text's place: bookmarks on the line numbers that
// remain, and a change object that clamps each position into the new text.
TEST_F(TextBufferFile, ReloadKeepsBookmarksOnLinesThatRemainAndClampsPositions)
{
    const std::string in = m_dir.Path("in");
    CTestBuffer b;
    b.SetLines({"zero", "one", "two", "three", "four", "five"});
    for (int line : {1, 4, 5})
        b.ChangeLineFlag(line, LinePlainBookmark, true, false);
    b.ChangeLineFlag(3, LineDigitBookmark(2), true);
    b.ChangeLineFlag(5, LineDigitBookmark(5), true);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "x", endLine, endChar));
    CRecordingView view(&b);
    view.m_probes = {TextPos(3, 1), TextPos(1, 3), TextPos(9, 7), TextPos(-1, -1)};
    // Attached after the insertion above, so the view's event list is still empty when the failed
    // reload is checked.
    b.AttachView(&view);
    const auto linesWith = [&b](std::uint32_t bit)
    {
        std::vector<int> lines;
        for (int i = 0; i < b.GetLineCount(); ++i)
            if (b.GetLineFlags(i) & bit)
                lines.push_back(i);
        return lines;
    };

    WriteBytes(in, "a\nbb\nccc\ndddd\n");
    SetFileFault(FileOp::Read, 1);
    EXPECT_FALSE(b.ReloadFile(in.c_str()));
    EXPECT_EQ(LinesOf(b), (Lines{"xzero", "one", "two", "three", "four", "five"}));
    EXPECT_EQ(linesWith(LinePlainBookmark), (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(b.CanUndo());
    EXPECT_TRUE(view.m_events.empty());

    ASSERT_TRUE(b.ReloadFile(in.c_str()));
    EXPECT_EQ(LinesOf(b), (Lines{"a", "bb", "ccc", "dddd", ""}));
    EXPECT_EQ(b.GetLineEndingStyle(), CrlfUnix);
    ASSERT_EQ(view.m_events.size(), 1u);
    EXPECT_EQ(view.m_events[0].flags, UpdateWholeText | UpdateReload);
    EXPECT_TRUE(view.m_events[0].hasChange);
    EXPECT_EQ(view.m_events[0].lineCountThen, 5);
    EXPECT_EQ(view.m_probes,
              (std::vector<TextPos>{TextPos(2, 1), TextPos(1, 3), TextPos(0, 4), TextPos(0, 0)}));
    EXPECT_EQ(linesWith(LinePlainBookmark), (std::vector<int>{1, 4}));
    EXPECT_EQ(linesWith(LineDigitBookmark(2)), std::vector<int>{3});
    EXPECT_EQ(b.LineHavingFlag(LineDigitBookmark(5)), -1);
    // The history goes as with any load: its positions belong to the old text.
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.IsModified());
    EXPECT_TRUE(b.CheckInvariants());
    b.DetachView(&view);
}

TEST_F(TextBufferFile, FileThisUserMayNotWriteLoadsReadOnly)
{
    std::string in = m_dir.Path("in");
    WriteBytes(in, "text\n");
    ASSERT_EQ(chmod(in.c_str(), 0444), 0);
    // Another user must be able to pass through the folder to reach the file; without this the
    // load could fail on the folder's permissions and not get as far as the file's.
    ASSERT_EQ(chmod(m_dir.Root().c_str(), 0755), 0);
    CTextBuffer b;
    {
        // The superuser may write a file whatever its mode bits say, so the load has to run as an
        // ordinary user for 0444 to mean anything.
        CAsOrdinaryUser user;
        if (!user.Active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        ASSERT_TRUE(b.LoadFile(in.c_str()));
    }
    EXPECT_TRUE(b.IsReadOnly());
    int endLine, endChar;
    EXPECT_FALSE(b.InsertText(nullptr, 0, 0, "x", endLine, endChar));
    EXPECT_EQ(LinesOf(b), (Lines{"text", ""}));
}

TEST_F(TextBufferFile, SaveReplacesTheTargetKeepingItsPermissions)
{
    std::string target = m_dir.Path("t.pl"), fresh = m_dir.Path("new.pl");
    WriteBytes(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    CTestBuffer b;
    b.SetLines({"new", "text"});
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "x", endLine, endChar));
    ASSERT_TRUE(b.SaveFile(target.c_str()));
    EXPECT_FALSE(b.IsModified());
    EXPECT_EQ(b.GetSavedPosition(), b.GetUndoPosition());
    // The buffer has not loaded a file, so it saves with CR LF; the LF in the old content of the
    // target has no say.
    EXPECT_EQ(ReadBytes(target), "xnew\r\ntext");
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The umask belongs to the whole process, so the old value is put back as soon as the save has
    // succeeded. Here 0666 without the bits of 027 leaves 0640.
    mode_t old = umask(027);
    ASSERT_TRUE(b.SaveFile(fresh.c_str()));
    umask(old);
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u); // 0666 less the umask
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
}

TEST_F(TextBufferFile, FailedSaveLeavesTheTargetAndNoTemporaryFile)
{
    struct Case
    {
        const char* name;
        FileOp op;
        int nth;
    };
    // Each case makes the nth call of one kind of file operation fail, going through a save in
    // order from creating the temporary file to renaming it over the target.
    const Case cases[] = {
        {"temporary file not created", FileOp::Open, 1},
        {"disk full after a short write", FileOp::Write, 1},
        {"disk full in a later block", FileOp::Write, 2},
        {"flush fails", FileOp::Sync, 1},
        {"close fails", FileOp::Close, 1},
        {"rename fails", FileOp::Rename, 1},
    };
    std::string target = m_dir.Path("t.pl");
    const std::string original = "original\ncontent\n";
    CTestBuffer b;
    b.SetLines({std::string(3 << 20, 'z'), "more"}); // large enough for several writes
    int endLine, endChar;
    // Makes the buffer modified, so the check at the end of each case shows that a failed save
    // doesn't mark the text as saved.
    ASSERT_TRUE(b.InsertText(nullptr, 1, 0, "x", endLine, endChar));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(target, original);
        SetFileFault(c.op, c.nth, ENOSPC);
        EXPECT_FALSE(b.SaveFile(target.c_str()));
        // Cleared before the next case arms its own, so a fault that was not reached can't leak
        // into the reads below or into a later case.
        ClearFileFaults();
        EXPECT_EQ(ReadBytes(target), original);
        EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
        EXPECT_TRUE(b.IsModified());
    }
    EXPECT_FALSE(b.SaveFile(nullptr));
    EXPECT_FALSE(b.SaveFile(target.c_str(), static_cast<CrlfStyle>(5)));
    EXPECT_FALSE(b.SaveFile(m_dir.Root().c_str()));                 // a folder
    EXPECT_FALSE(b.SaveFile(m_dir.Path("no/such/folder").c_str())); // no folder
    EXPECT_EQ(ReadBytes(target), original);
}

TEST_F(TextBufferFile, SaveRefusesAFileThisUserMayNotWrite)
{
    std::string open = m_dir.Path("open");
    ASSERT_EQ(mkdir(open.c_str(), 0777), 0);
    // mkdir takes the umask away from the mode it is given, so chmod sets the full 0777. In a
    // folder open to all, the user could create a temporary file and rename it over r.pl; the
    // refusal must therefore come from the mode of the file itself.
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    ASSERT_EQ(chmod(m_dir.Root().c_str(), 0755), 0);
    std::string readOnly = open + "/r.pl";
    WriteBytes(readOnly, "keep");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    CTestBuffer b;
    b.SetLines({"new"});
    {
        CAsOrdinaryUser user;
        if (!user.Active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        EXPECT_FALSE(MayWriteFile(readOnly.c_str()));
        EXPECT_FALSE(b.SaveFile(readOnly.c_str()));
        EXPECT_EQ(b.GetLastSaveError(), EACCES);
    }
    EXPECT_EQ(ReadBytes(readOnly), "keep");
    EXPECT_TRUE(CreFiles(open).empty());
}

TEST_F(TextBufferFile, SaveThroughALinkWritesTheLinkedFileAndKeepsTheLink)
{
    // The linked file may live on another file system: the temporary file must go beside it.
    std::string farDir =
        (fs::is_directory("/dev/shm") ? "/dev/shm" : m_dir.Root()) + "/tarnel-far-XXXXXX";
    // mkdtemp replaces the X characters in place, so farDir holds the real name only from here on,
    // and the paths below must be built after it.
    ASSERT_NE(mkdtemp(farDir.data()), nullptr);
    std::string real = farDir + "/real.pl", link = m_dir.Path("link.pl"),
                relative = farDir + "/rel.pl", dangling = m_dir.Path("dangling.pl"),
                created = farDir + "/created.pl";
    WriteBytes(real, "old");
    fs::create_symlink(real, link);
    // A relative link target counts from the folder that holds the link, not from the working
    // directory, so a save has to resolve it against farDir.
    fs::create_symlink("real.pl", relative);
    fs::create_symlink(created, dangling);

    CTestBuffer b;
    b.SetLines({"via", "link"});
    ASSERT_TRUE(b.SaveFile(link.c_str(), CrlfUnix));
    EXPECT_EQ(ReadBytes(real), "via\nlink");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);

    b.SetLines({"relative"});
    ASSERT_TRUE(b.SaveFile(relative.c_str()));
    EXPECT_EQ(ReadBytes(real), "relative");
    EXPECT_TRUE(fs::is_symlink(relative));

    // The linked file doesn't exist yet. The save has to create it where the link points and not
    // put a plain file in the link's place.
    ASSERT_TRUE(b.SaveFile(dangling.c_str()));
    EXPECT_EQ(ReadBytes(created), "relative");
    EXPECT_TRUE(fs::is_symlink(dangling));

    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
    EXPECT_TRUE(CreFiles(farDir).empty());
    // This folder may lie outside m_dir, so the test removes it itself.
    fs::remove_all(farDir);
}

TEST(TextBufferPerlFiles, EveryInstalledPerlFileLoadsAndSavesByteForByte)
{
    const fs::path root = "/usr/share/perl";
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(root, ec))
        for (auto it = fs::recursive_directory_iterator(root, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            std::string ext = it->path().extension().string();
            if ((ext == ".pm" || ext == ".pl") && it->is_regular_file(ec))
                files.push_back(it->path());
        }
    if (files.empty())
        GTEST_SKIP() << "no Perl files under " << root;
    // A memory-backed folder where there is one: a flush per file costs nothing there.
    std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    std::string pattern = base + "/tarnel-perl-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::string out = pattern + "/out.pl";
    int checked = 0;
    for (const fs::path& file : files)
    {
        std::string bytes = ReadBytes(file.string());
        CTextBuffer b;
        ASSERT_TRUE(b.LoadFile(file.c_str())) << file;
        ASSERT_TRUE(b.SaveFile(out.c_str())) << file;
        ASSERT_EQ(ReadBytes(out), bytes) << file;
        ++checked;
    }
    fs::remove_all(pattern);
    EXPECT_EQ(checked, static_cast<int>(files.size()));
}

namespace
{
// Loads in as many parts as asked, each as small as one byte, for the life of the object.
class CLoadInParts
{
public:
    explicit CLoadInParts(unsigned parts)
    {
        // These settings are static and so apply to every buffer. The threshold of 0 lets even an
        // empty file qualify for loading in parts.
        CTextBuffer::s_nLoadInPartsFrom = 0;
        CTextBuffer::s_nLeastLoadPart = 1;
        CTextBuffer::s_nLoadThreads = parts;
    }
    ~CLoadInParts()
    {
        CTextBuffer::s_nLoadInPartsFrom = m_nFrom;
        CTextBuffer::s_nLeastLoadPart = m_nLeast;
        CTextBuffer::s_nLoadThreads = m_nThreads;
    }
    CLoadInParts(const CLoadInParts&) = delete;
    CLoadInParts& operator=(const CLoadInParts&) = delete;

private:
    // Member initialisers run before the constructor's body, so these hold the settings as they
    // were before it overwrites them. Objects that overlap in time must end in reverse order, or
    // the wrong values are put back.
    std::size_t m_nFrom = CTextBuffer::s_nLoadInPartsFrom;
    std::size_t m_nLeast = CTextBuffer::s_nLeastLoadPart;
    unsigned m_nThreads = CTextBuffer::s_nLoadThreads;
};

struct CLoaded
{
    bool ok = false;
    Lines lines;
    CrlfStyle style = CrlfDetect;
    TextEncoding encoding = TextEncoding::Utf8;
    std::vector<int> capacities;
    std::string saved;
};

CLoaded LoadOnce(const std::string& in, const std::string& out, CrlfStyle style)
{
    CLoaded r;
    CTextBuffer b;
    // The chain stops at the first failure, and then nothing new is written to out. What is read
    // into saved may in that case come from an earlier call, so callers must check ok first.
    r.ok = b.LoadFile(in.c_str(), style) && b.CheckInvariants() && b.SaveFile(out.c_str());
    r.lines = LinesOf(b);
    r.style = b.GetLineEndingStyle();
    r.encoding = b.GetEncoding();
    for (int i = 0; i < b.GetLineCount(); ++i)
        r.capacities.push_back(b.GetLineCapacity(i));
    r.saved = ReadBytes(out);
    return r;
}
} // namespace

// Cut by several threads, a file gives the very lines, style, encoding and loaded runs (so
// the same saved bytes) that one thread gives, wherever the parts meet: inside CR LF, inside a
// run of CRs, inside a UTF-8 sequence, at the end, in an empty file.
TEST_F(TextBufferFile, LoadingInPartsGivesWhatOneThreadGives)
{
    const std::string in = m_dir.Path("in"), out = m_dir.Path("out");
    std::vector<std::string> files = {
        "", "a", "\r", "\n", "\r\n", "ab\r\ncd", "ab\r\ncd\r\n", "x\r\r\ny\r\r\r\nz",
        "\r\r\r\r\n\n\n\r", "no final newline\nat all", "\xe2\x82\xac\n\xe2\x82\xac",
        // One valid sequence and nothing stray: UTF-8, however the parts cut it.
        "abc\xe2\x82\xac"
        "defgh\n",
        // A sequence broken by a line end, beside the part boundaries.
        "ab\xe2\x82\n\xac"
        "cd\r\n\xf0\x9f\x98\r\n\x80xyz"};
    std::mt19937 rng(12345);
    // The three bytes of a valid UTF-8 sequence are in the alphabet along with a byte that UTF-8
    // never uses, so whole, broken and stray sequences all turn up.
    const char alphabet[] = {'a', ' ', '\r', '\n', '\r', '\n', '\xe2', '\x82', '\xac', '\xff'};
    for (int i = 0; i < 20; ++i)
    {
        std::string bytes(1 + rng() % (i < 10 ? 200 : 200000), 'a');
        for (char& c : bytes)
            c = alphabet[rng() % sizeof(alphabet)];
        files.push_back(bytes);
    }
    for (std::size_t f = 0; f < files.size(); ++f)
    {
        WriteBytes(in, files[f]);
        for (CrlfStyle style : {CrlfDetect, CrlfDos, CrlfUnix, CrlfMac})
        {
            const CLoaded one = [&]
            {
                // The lambda ends the life of this object before the loop below makes its own, so
                // each load starts from the ordinary settings.
                CLoadInParts single(1);
                return LoadOnce(in, out, style);
            }();
            ASSERT_TRUE(one.ok);
            // The result of one thread is first held against the reference; after that it can
            // serve as the measure for the loads in parts.
            ASSERT_EQ(one.lines, ReferenceLines(files[f], one.style));
            // Seven parts are more than the shortest files have bytes, so the cutting must also
            // cope with fewer bytes than parts.
            for (unsigned parts : {2u, 3u, 7u})
            {
                SCOPED_TRACE("file " + std::to_string(f) + " style " + std::to_string(style) +
                             " parts " + std::to_string(parts));
                CLoadInParts split(parts);
                const CLoaded many = LoadOnce(in, out, style);
                ASSERT_TRUE(many.ok);
                EXPECT_EQ(many.lines, one.lines);
                EXPECT_EQ(many.style, one.style);
                EXPECT_EQ(many.encoding, one.encoding);
                EXPECT_EQ(many.capacities, one.capacities);
                EXPECT_EQ(many.saved, files[f]);
            }
        }
    }
}
