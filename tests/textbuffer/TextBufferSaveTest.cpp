// Saving where a file cannot simply be replaced: other hard links, extended attributes,
// another user's file, a folder or a mount that refuses the replacement; saves killed half
// way; links the system follows.

#include "textbuffer/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "../ScopedEnvironment.h"
#include "BufferTestSupport.h"
#include "os/File.h"
#include "os/SafeSave.h"
#include "os/InterruptedSave.h"

namespace fs = std::filesystem;

namespace
{
constexpr uid_t kNobody = 65534;

struct stat StatOf(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

class TextBufferSave : public ::testing::Test
{
protected:
    TextBufferSave() { m_buffer.SetLines({"new", "text"}); }
    void TearDown() override { ClearFileFaults(); }

    // What the per-user state folder holds (copies of old contents).
    std::vector<std::string> StateFiles() const
    {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_dir.Path("state/tarnel"), ec))
            out.push_back(e.path().string());
        return out;
    }

    // A state folder the ordinary user of CAsOrdinaryUser owns, in a root it may enter.
    void PrepareForOrdinaryUser()
    {
        ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0755), 0);
        fs::create_directory(m_dir.Path("state"));
        ASSERT_EQ(::chown(m_dir.Path("state").c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(m_dir.Path("state").c_str(), 0700), 0);
    }

    // Saves in a child process that is killed where the fault is planned; true when it died
    // there.
    bool SaveKilledAt(const std::string& path, FileOp op, int nth, bool bNoUnnamedFiles = false)
    {
        const pid_t child = ::fork();
        if (child == 0)
        {
            if (bNoUnnamedFiles)
                SetFileFault(FileOp::Unnamed, 1, EOPNOTSUPP);
            SetFileFault(op, nth, kFaultKill);
            m_buffer.SaveFile(path.c_str());
            ::_exit(0);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 99;
    }

    CScratchFolder m_dir;
    CScopedEnvironment m_state{"XDG_STATE_HOME", m_dir.Path("state").c_str()};
    CTestBuffer m_buffer;
};
} // namespace

TEST_F(TextBufferSave, FilesThatCannotBeReplacedAreWrittenInPlace)
{
    struct Case
    {
        const char* name;
        mode_t folderMode;
    };
    const Case cases[] = {
        {"a folder this user may not write", 0555},
        {"another user's file in a sticky folder", 01777},
        {"another user's file in a folder this user may write", 0777}, // its owner would go
    };
    PrepareForOrdinaryUser();
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string folder = m_dir.Path("f" + std::to_string(n++));
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        const std::string file = folder + "/t.pl";
        WriteBytes(file, "the old text, longer than the new one\n");
        ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const struct stat before = StatOf(file);
        {
            CAsOrdinaryUser user;
            if (!user.Active())
                GTEST_SKIP() << "cannot act as an ordinary user";
            EXPECT_TRUE(m_buffer.SaveFile(file.c_str())) << m_buffer.GetLastSaveError();
        }
        EXPECT_EQ(ReadBytes(file), "new\r\ntext");
        const struct stat after = StatOf(file);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, 0u);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        EXPECT_TRUE(CreFiles(folder).empty());
        EXPECT_TRUE(StateFiles().empty());
        EXPECT_FALSE(m_buffer.IsModified());
    }
}

TEST_F(TextBufferSave, HardLinksAttributesAndOwnerSurvive)
{
    const std::string a = m_dir.Path("a.pl"), b = m_dir.Path("b.pl");
    WriteBytes(a, "old");
    ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
    ASSERT_TRUE(m_buffer.SaveFile(a.c_str()));
    EXPECT_EQ(ReadBytes(b), "new\r\ntext"); // the other name sees the new text
    EXPECT_EQ(StatOf(a).st_nlink, 2u);

    const std::string owned = m_dir.Path("owned.pl");
    WriteBytes(owned, "old");
    ASSERT_EQ(::chown(owned.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(owned.c_str(), 0640), 0);
    ASSERT_TRUE(m_buffer.SaveFile(owned.c_str()));
    EXPECT_EQ(StatOf(owned).st_uid, kNobody);
    EXPECT_EQ(StatOf(owned).st_gid, kNobody);
    EXPECT_EQ(StatOf(owned).st_mode & 07777, 0640u);

    // An attribute of the user's own and an ACL that lets one more user read.
    const std::string tagged = m_dir.Path("tagged.pl");
    WriteBytes(tagged, "old");
    const std::string note = "kept";
    if (::setxattr(tagged.c_str(), "user.tarnel.note", note.data(), note.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes here";
    struct Entry
    {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const Entry acl[] = {
        {0x01, 6, ~0u}, {0x02, 4, kNobody}, {0x04, 4, ~0u}, {0x10, 4, ~0u}, {0x20, 0, ~0u}};
    std::string aclBytes(reinterpret_cast<const char*>(&version), 4);
    aclBytes.append(reinterpret_cast<const char*>(acl), sizeof acl);
    const bool hasAcl = ::setxattr(tagged.c_str(), "system.posix_acl_access", aclBytes.data(),
                                   aclBytes.size(), 0) == 0;
    ASSERT_TRUE(m_buffer.SaveFile(tagged.c_str()));
    EXPECT_EQ(ReadBytes(tagged), "new\r\ntext");
    char value[256];
    ssize_t size = ::getxattr(tagged.c_str(), "user.tarnel.note", value, sizeof value);
    EXPECT_EQ(std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0), note);
    if (hasAcl)
    {
        size = ::getxattr(tagged.c_str(), "system.posix_acl_access", value, sizeof value);
        EXPECT_EQ(std::string(value, size > 0 ? static_cast<std::size_t>(size) : 0), aclBytes);
    }
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
    EXPECT_TRUE(StateFiles().empty());
}

TEST_F(TextBufferSave, AFailedSaveInPlacePutsTheOldTextBack)
{
    struct Case
    {
        const char* name;
        FileOp op;
        int nth;
    };
    // Writes: the new text aside (1), the copy of the old one (2), the new text in place
    // (3). Flushes: the copy (1), the file (2).
    const Case cases[] = {
        {"the copy of the old text is not written", FileOp::Write, 2},
        {"the copy is not flushed", FileOp::Sync, 1},
        {"the new text is written half", FileOp::Write, 3},
        {"the new text is not flushed", FileOp::Sync, 2},
    };
    const std::string a = m_dir.Path("a.pl"), b = m_dir.Path("b.pl");
    const std::string original = "the original text\r\nof two lines";
    WriteBytes(a, original);
    ASSERT_EQ(::link(a.c_str(), b.c_str()), 0);
    m_buffer.SetLines({std::string(1000, 'n'), "longer"});
    int endLine, endChar;
    ASSERT_TRUE(m_buffer.InsertText(nullptr, 0, 0, "x", endLine, endChar));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetFileFault(c.op, c.nth, ENOSPC);
        EXPECT_FALSE(m_buffer.SaveFile(a.c_str()));
        ClearFileFaults();
        EXPECT_EQ(m_buffer.GetLastSaveError(), ENOSPC);
        EXPECT_EQ(ReadBytes(a), original);
        EXPECT_EQ(StatOf(b).st_nlink, 2u);
        EXPECT_TRUE(StateFiles().empty());
        EXPECT_TRUE(m_buffer.IsModified());
    }
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
}

TEST_F(TextBufferSave, AKilledSaveLeavesNoStrayFileAndTheOldTextSomewhere)
{
    const std::string t = m_dir.Path("t.pl");
    WriteBytes(t, "old");
    // Killed while the new text is written or flushed beside the target.
    for (FileOp op : {FileOp::Write, FileOp::Sync})
    {
        ASSERT_TRUE(SaveKilledAt(t, op, 1));
        EXPECT_EQ(ReadBytes(t), "old");
        EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
    }
    // Killed while a hard-linked file is rewritten in place: its old text is in the state
    // folder.
    const std::string other = m_dir.Path("other.pl");
    ASSERT_EQ(::link(t.c_str(), other.c_str()), 0);
    ASSERT_TRUE(SaveKilledAt(t, FileOp::Sync, 2));
    std::vector<std::string> kept = StateFiles();
    // The copy, and the note that names its file.
    ASSERT_EQ(kept.size(), 2u);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept[1], kept[0] + ".save");
    EXPECT_EQ(ReadBytes(kept[0]), "old");
    EXPECT_EQ(StatOf(kept[0]).st_mode & 0777, 0600u);
    EXPECT_EQ(StatOf(m_dir.Path("state/tarnel")).st_mode & 0777, 0700u);
}

// Killed once the new text has a name beside the target, before it replaces the target: the
// name goes at the next save into that folder.
TEST_F(TextBufferSave, ANameLeftByAKilledSaveGoesAtTheNextSaveIntoItsFolder)
{
    const std::string t = m_dir.Path("t.pl");
    for (const bool bExists : {true, false})
        for (const bool bNamedFromTheStart : {false, true})
        {
            SCOPED_TRACE(std::string(bExists ? "an existing file" : "a new file") +
                         (bNamedFromTheStart ? ", no unnamed files" : ""));
            fs::remove(t);
            if (bExists)
                WriteBytes(t, "old");
            ASSERT_TRUE(SaveKilledAt(t, FileOp::Rename, 1, bNamedFromTheStart));
            EXPECT_EQ(CreFiles(m_dir.Root()).size(), 1u);
            EXPECT_EQ(fs::exists(t), bExists);
            ASSERT_TRUE(m_buffer.SaveFile(m_dir.Path("another.pl").c_str()));
            EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
            if (bExists)
            {
                EXPECT_EQ(ReadBytes(t), "old");
            }
        }
}

// At the next start too, found through the note each save left in the state folder; a running
// save's file (it holds the lock) and files that merely look alike stay.
TEST_F(TextBufferSave, TheStartRemovesWhatKilledSavesLeftAndNothingElse)
{
    // Two folders, one killed save each (the second one's was named from the start).
    const std::string folder = m_dir.Path("far"), other = m_dir.Path("other");
    fs::create_directory(folder);
    fs::create_directory(other);
    const std::string t = folder + "/t.pl";
    WriteBytes(t, "old");
    ASSERT_TRUE(SaveKilledAt(t, FileOp::Rename, 1));
    ASSERT_TRUE(SaveKilledAt(other + "/new.pl", FileOp::Rename, 1, true));
    ASSERT_EQ(CreFiles(folder).size(), 1u);
    ASSERT_EQ(CreFiles(other).size(), 1u);
    const std::string running = folder + "/.tarnel-save-running0.tmp";
    WriteBytes(running, "another Tarnel's save");
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    std::vector<std::string> stay = {running};
    for (const char* name :
         {".tarnel-save-abc.tmp", ".tarnel-save-ABCDEFGH.tmp", ".tarnel-save-abcdefgh.txt",
          "tarnel-save-abcdefgh.tmp", ".tarnel-save-abcdefghi.tmp"})
    {
        stay.push_back(folder + "/" + name);
        WriteBytes(stay.back(), "someone else's");
    }
    stay.push_back(folder + "/.tarnel-save-folder00.tmp");
    fs::create_directory(stay.back());
    stay.push_back(folder + "/.tarnel-save-link0000.tmp");
    fs::create_symlink(t, stay.back());

    CSafeSave::RemoveLeftoversOfEndedSaves();
    ::close(held);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != t)
            left.push_back(e.path().string());
    std::sort(left.begin(), left.end());
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(left, stay);
    EXPECT_TRUE(fs::is_empty(other));
    EXPECT_EQ(ReadBytes(t), "old");
    EXPECT_TRUE(StateFiles().empty()); // the notes went too
    // The running save's file goes once that save is gone, at the next save into the folder.
    ASSERT_TRUE(m_buffer.SaveFile(t.c_str()));
    EXPECT_FALSE(fs::exists(running));
}

// After a kill during an in-place save, the next start removes the copy when the file is
// whole (old or new) and offers it when the file was torn, one copy per file at most.
TEST_F(TextBufferSave, AKilledSaveInPlaceIsJudgedByItsFileAtTheNextStart)
{
    const std::string t = m_dir.Path("t.pl");
    const std::string state = m_dir.Path("state/tarnel");
    WriteBytes(t, "");
    ASSERT_EQ(::link(t.c_str(), m_dir.Path("link.pl").c_str()), 0);
    struct Case
    {
        const char* name;
        FileOp op;
        int nth;
        bool bTear; // the file is then neither old nor new
        std::size_t nOffered;
    };
    // Writes: the new text aside (1), the copy (2), the new text in place (3); flushes: the
    // copy (1), the file (2).
    const Case cases[] = {
        {"while the copy was written", FileOp::Write, 2, false, 0},
        {"while the copy was flushed", FileOp::Sync, 1, false, 0},
        {"before the new text went in", FileOp::Write, 3, false, 0},
        {"once the new text was in", FileOp::Sync, 2, false, 0},
        {"with the file torn", FileOp::Sync, 2, true, 1},
        {"torn twice: the newest copy only", FileOp::Sync, 2, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteBytes(t, "old text");
        ASSERT_TRUE(SaveKilledAt(t, c.op, c.nth));
        if (c.bTear)
            WriteBytes(t, "new\r\nt");
        const std::string before = ReadBytes(t);
        const std::vector<CInterruptedSave> torn = FindInterruptedSaves(state);
        ASSERT_EQ(torn.size(), c.nOffered);
        EXPECT_EQ(ReadBytes(t), before); // judging changes nothing of the file
        if (c.nOffered == 0)
        {
            EXPECT_TRUE(StateFiles().empty());
            continue;
        }
        EXPECT_EQ(torn[0].m_strTarget, t);
        EXPECT_EQ(ReadBytes(torn[0].m_strCopy), "old text");
        EXPECT_EQ(StateFiles().size(), 2u); // the older copy of the same file is gone
    }
    // A save going on (its note locked) is never judged.
    ASSERT_EQ(FindInterruptedSaves(state).size(), 1u);
    const std::string copy = FindInterruptedSaves(state)[0].m_strCopy;
    const int held = ::open((copy + ".save").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    WriteBytes(t, "old text");
    EXPECT_TRUE(FindInterruptedSaves(state).empty());
    EXPECT_EQ(StateFiles().size(), 2u);
    ::close(held);
    EXPECT_TRUE(FindInterruptedSaves(state).empty()); // intact now: removed
    EXPECT_TRUE(StateFiles().empty());

    // A note a kill cut short (its copy was never begun) goes; a file of that name that is no
    // note of this program's stays.
    for (const char* cut : {"", "TARNEL-SA", "TARNEL-SAVE 1\n12 3f"})
        WriteBytes(state + "/t.pl~cut" + std::to_string(std::strlen(cut)) + ".tmp.save", cut);
    WriteBytes(state + "/notes.save", "someone else's");
    EXPECT_TRUE(FindInterruptedSaves(state).empty());
    EXPECT_EQ(StateFiles(), std::vector<std::string>{state + "/notes.save"});
}

TEST_F(TextBufferSave, WithoutUnnamedFilesANamedTemporaryFileIsUsed)
{
    const std::string t = m_dir.Path("t.pl");
    WriteBytes(t, "old");
    SetFileFault(FileOp::Unnamed, 1, EOPNOTSUPP);
    ASSERT_TRUE(m_buffer.SaveFile(t.c_str()));
    EXPECT_EQ(ReadBytes(t), "new\r\ntext");
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
    // And when its rename fails, it goes again.
    SetFileFault(FileOp::Unnamed, 1, EOPNOTSUPP);
    SetFileFault(FileOp::Rename, 1, EIO);
    EXPECT_FALSE(m_buffer.SaveFile(t.c_str()));
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());
}

TEST_F(TextBufferSave, LinksAreFollowedByTheSystem)
{
    // A loop of links is named as such.
    const std::string a = m_dir.Path("a.pl"), b = m_dir.Path("b.pl");
    fs::create_symlink(b, a);
    fs::create_symlink(a, b);
    EXPECT_FALSE(m_buffer.SaveFile(a.c_str()));
    EXPECT_EQ(m_buffer.GetLastSaveError(), ELOOP);
    EXPECT_TRUE(CreFiles(m_dir.Root()).empty());

    // The system's own links are followed by the system: one to a file removed meanwhile
    // names no file to save, and none is made from the text of the link.
    const std::string gone = m_dir.Path("gone.pl");
    WriteBytes(gone, "old");
    const int fd = ::open(gone.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::unlink(gone.c_str()), 0);
    EXPECT_FALSE(m_buffer.SaveFile(("/proc/self/fd/" + std::to_string(fd)).c_str()));
    ::close(fd);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir.Root()), fs::directory_iterator()), 2);
}

TEST_F(TextBufferSave, ALinkPlantedInAStickyFolderIsNotFollowedWhereTheSystemForbidsIt)
{
    // Not even by root.
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int protect = 0;
    if (!(setting >> protect) || protect != 1 || ::geteuid() != 0)
        GTEST_SKIP() << "links in sticky folders are not protected here";
    const std::string sticky = m_dir.Path("sticky"), target = m_dir.Path("precious");
    ASSERT_EQ(::mkdir(sticky.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(m_dir.Root().c_str(), 0755), 0);
    WriteBytes(target, "precious");
    const std::string planted = sticky + "/planted.pl";
    fs::create_symlink(target, planted);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(m_buffer.SaveFile(planted.c_str()));
    EXPECT_EQ(m_buffer.GetLastSaveError(), EACCES);
    EXPECT_EQ(ReadBytes(target), "precious");
}

TEST_F(TextBufferSave, ABindMountedFileIsWrittenInPlace)
{
    const std::string real = m_dir.Path("real.pl"), mounted = m_dir.Path("mounted.pl");
    WriteBytes(real, "real");
    WriteBytes(mounted, "covered");
    // In a mount namespace of a child's own, so that nothing outlives the test.
    const pid_t child = ::fork();
    if (child == 0)
    {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(real.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        const bool saved = m_buffer.SaveFile(mounted.c_str());
        ::_exit(saved && ReadBytes(real) == "new\r\ntext" && CreFiles(m_dir.Root()).empty() ? 0
                                                                                            : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no bind mounts here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(real), "new\r\ntext");
    EXPECT_EQ(ReadBytes(mounted), "covered");
    EXPECT_TRUE(StateFiles().empty());
}
