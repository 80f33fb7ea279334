// Reading a folder for the Files pane, and the trash: order, hidden and skipped names, odd
// bytes, a FIFO and an unreadable folder; entries renamed into the trash with a correct
// .trashinfo beside them, never removed.

#include <fstream>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../ScopedEnvironment.h"
#include "../textbuffer/BufferTestSupport.h"
#include "os/FolderListing.h"
#include "os/Trash.h"

namespace
{
namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the bytes can be read on the next
// line. An existing file is truncated first, and a failed open goes unreported.
void Touch(const std::string& path, const std::string& bytes = "")
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Flattens each entry to one string, so a single vector comparison checks order, kind and skip
// mark together: the skipped folder blib becomes "d:blib (skipped)".
std::vector<std::string> Names(const std::vector<FolderEntry>& entries)
{
    std::vector<std::string> names;
    for (const FolderEntry& e : entries)
        names.push_back((e.bFolder ? "d:" : "f:") + e.name + (e.bSkipped ? " (skipped)" : ""));
    return names;
}

// A file that can't be opened reads as an empty string, so comparing with non-empty text also
// proves that the file exists.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lstat looks at the entry itself and doesn't follow a link. 0 stands for failure.
ino_t Inode(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST(FolderListingTest, FoldersFirstSortedHiddenAndSkippedMarked)
{
    CScratchFolder dir;
    for (const char* folder : {"zeta", "Alpha", "node_modules", "blib", ".git", "lib"})
        ASSERT_EQ(::mkdir(dir.Path(folder).c_str(), 0700), 0);
    // A.pm and a.pm are two files only on a file system that tells case apart, so this test needs
    // one.
    for (const char* file : {"b.pl", "A.pm", "a.pm", ".perltidyrc", "Makefile.PL"})
        Touch(dir.Path(file));
    // Link targets resolve from the folder that holds the link. lib-link therefore leads to a
    // folder and is listed as one, while dangling leads nowhere and is listed as a file.
    ASSERT_EQ(::symlink("lib", dir.Path("lib-link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.Path("dangling").c_str()), 0);
    // Bytes that are no UTF-8 and a FIFO nobody writes to: listed, and the listing goes on.
    Touch(dir.Path("odd\xff\xfe.pl"));
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);

    std::vector<FolderEntry> entries;
    std::string error;
    ASSERT_TRUE(ListFolder(dir.Root(), false, entries, error)) << error;
    // Within folders and files the order ignores case: dangling comes before Makefile.PL, though
    // in byte order "M" precedes "d". A.pm and a.pm differ only in case, and the capital goes
    // first. The dot names are absent because the second argument is false.
    EXPECT_EQ(Names(entries),
              (std::vector<std::string>{"d:Alpha", "d:blib (skipped)", "d:lib", "d:lib-link",
                                        "d:node_modules (skipped)", "d:zeta", "f:A.pm", "f:a.pm",
                                        "f:b.pl", "f:dangling", "f:Makefile.PL", "f:odd\xff\xfe.pl",
                                        "f:pipe"}));

    ASSERT_TRUE(ListFolder(dir.Root(), true, entries, error));
    const std::vector<std::string> all = Names(entries);
    // A dot sorts before letters, so with hidden names included .git leads the folders, and it
    // carries the skip mark as well.
    EXPECT_EQ(all.front(), "d:.git (skipped)");
    EXPECT_EQ(std::count(all.begin(), all.end(), "f:.perltidyrc"), 1);
}

TEST(FolderListingTest, UnreadableOrMissingFolderFailsWithItsReason)
{
    CScratchFolder dir;
    // Starts with a leftover entry to show that a failed listing empties the caller's vector
    // instead of leaving old contents in it.
    std::vector<FolderEntry> entries{{"stale", false, false}};
    std::string error;
    EXPECT_FALSE(ListFolder(dir.Path("missing"), false, entries, error));
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(error, "No such file or directory");

    Touch(dir.Path("file"));
    EXPECT_FALSE(ListFolder(dir.Path("file"), false, entries, error));
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ListFolder(dir.Path("pipe"), false, entries, error)); // no wait for a writer

    // A folder this user may not read; root reads every folder, so it asks as nobody.
    ASSERT_EQ(::mkdir(dir.Path("closed").c_str(), 0000), 0);
    ::chmod(dir.Root().c_str(), 0755);
    // Returns a bool instead of using EXPECT, because a failure recorded in the forked child would
    // never reach the parent's results. The scratch folder was opened to 0755 first, so that
    // another user gets as far as "closed" and is refused there, not one level higher.
    auto refused = [&]
    {
        std::vector<FolderEntry> none;
        std::string why;
        return !ListFolder(dir.Path("closed"), false, none, why) && why == "Permission denied";
    };
    if (::geteuid() != 0)
        EXPECT_TRUE(refused());
    else
    {
        // Dropping privileges can't be undone, so a child does it and the test process stays root.
        // The group goes first, since after setuid the child may no longer change it. _exit ends
        // the child without running the test's destructors or the rest of the test program.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && refused() ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal has no exit status, so WIFEXITED is asked first and a crash
        // counts as failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ::chmod(dir.Path("closed").c_str(), 0700);
}

TEST(FolderListingTest, NewEntriesAndRenamesNeverReplaceOneThatIsThere)
{
    CScratchFolder dir;
    std::string error;
    EXPECT_TRUE(MakeEmptyFile(dir.Path("new.pl"), error));
    Touch(dir.Path("kept.pl"), "keep me");
    EXPECT_FALSE(MakeEmptyFile(dir.Path("kept.pl"), error));
    EXPECT_TRUE(MakeFolder(dir.Path("sub"), error));
    EXPECT_FALSE(MakeFolder(dir.Path("sub"), error));
    // A plain rename() silently replaces an existing file. RenameEntry must refuse instead, and
    // the contents read next show that the target was left alone.
    EXPECT_FALSE(RenameEntry(dir.Path("new.pl"), dir.Path("kept.pl"), error));
    EXPECT_EQ(ReadAll(dir.Path("kept.pl")), "keep me");
    EXPECT_TRUE(RenameEntry(dir.Path("new.pl"), dir.Path("renamed.pl"), error));
    EXPECT_EQ(::access(dir.Path("new.pl").c_str(), F_OK), -1);

    for (const char* bad : {"", ".", "..", "a/b"})
        EXPECT_FALSE(IsValidEntryName(bad)) << bad;
    // The explicit length keeps the zero byte in the string. Without it the string would end at
    // "a", which is a different name.
    EXPECT_FALSE(IsValidEntryName(std::string("a\0b", 3)));
    // Only the exact names "." and ".." are refused; a longer name that begins with dots is fine.
    EXPECT_TRUE(IsValidEntryName("..hidden"));
}

TEST(TrashTest, EntriesAreRenamedIntoTheHomeTrashWithTheirInfo)
{
    CScratchFolder dir;
    // Points the home trash into the scratch folder, so the user's own trash stays untouched. The
    // data folder doesn't exist yet, so the first move also has to create the folders it needs.
    CScopedEnvironment data("XDG_DATA_HOME", dir.Path("data").c_str());
    ASSERT_EQ(HomeTrashFolder(), dir.Path("data/Trash"));
    ASSERT_EQ(::mkdir(dir.Path("project").c_str(), 0700), 0);
    const std::string file = dir.Path("project/my file\xff.pl");
    Touch(file, "print 1;\n");
    const ino_t inode = Inode(file);

    std::string trashedAs, error;
    ASSERT_TRUE(MoveToTrash(file, trashedAs, error)) << error;
    EXPECT_EQ(trashedAs, dir.Path("data/Trash/files/my file\xff.pl"));
    EXPECT_EQ(::access(file.c_str(), F_OK), -1);
    // The same inode: renamed, not copied and removed.
    EXPECT_EQ(Inode(trashedAs), inode);
    EXPECT_EQ(ReadAll(trashedAs), "print 1;\n");
    const std::string info = ReadAll(dir.Path("data/Trash/info/my file\xff.pl.trashinfo"));
    // regex_match must cover the whole text, so a missing final newline or an extra line fails.
    // The group captures the encoded path.
    const std::regex shape("\\[Trash Info\\]\nPath=(.*)\nDeletionDate="
                           "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(info, m, shape)) << info;
    EXPECT_EQ(m[1].str(), EncodeTrashPath(file));
    // The space becomes %20 and the byte 0xFF becomes %FF, while the slashes stay as they are.
    EXPECT_NE(m[1].str().find("my%20file%FF.pl"), std::string::npos);
    EXPECT_EQ(m[1].str().front(), '/');

    // A second entry of the name gets a name of its own; a folder goes whole.
    Touch(file, "second");
    ASSERT_TRUE(MoveToTrash(file, trashedAs, error));
    // The number goes after the whole name, extension included, and the info file takes the same
    // name: "my file\xff.pl.2.trashinfo".
    EXPECT_EQ(trashedAs, dir.Path("data/Trash/files/my file\xff.pl.2"));
    EXPECT_EQ(ReadAll(dir.Path("data/Trash/files/my file\xff.pl")), "print 1;\n");
    EXPECT_TRUE(std::ifstream(dir.Path("data/Trash/info/my file\xff.pl.2.trashinfo")).good());
    Touch(dir.Path("project/inside.pm"));
    ASSERT_TRUE(MoveToTrash(dir.Path("project"), trashedAs, error));
    EXPECT_TRUE(std::ifstream(dir.Path("data/Trash/files/project/inside.pm")).good());
}

TEST(TrashTest, WhatCannotGoLeavesEverythingAsItWas)
{
    CScratchFolder dir;
    CScopedEnvironment data("XDG_DATA_HOME", dir.Path("data").c_str());
    std::string trashedAs, error;
    EXPECT_FALSE(MoveToTrash(dir.Path("missing.pl"), trashedAs, error));
    EXPECT_FALSE(error.empty());
    Touch(dir.Path("relative.pl"));
    EXPECT_FALSE(MoveToTrash("relative.pl", trashedAs, error));
    EXPECT_FALSE(MoveToTrash("/", trashedAs, error));

    // A name in files/ that has no info (left by a crash) is not replaced.
    ASSERT_TRUE(MoveToTrash(dir.Path("relative.pl"), trashedAs, error));
    Touch(dir.Path("again.pl"), "new");
    // Sets up the crash case: files/again.pl exists, but info/again.pl.trashinfo doesn't. A name
    // is free only if both places are, so the next entry called again.pl must become again.pl.2.
    ASSERT_EQ(::rename(dir.Path("data/Trash/files/relative.pl").c_str(),
                       dir.Path("data/Trash/files/again.pl").c_str()),
              0);
    ::unlink(dir.Path("data/Trash/info/relative.pl.trashinfo").c_str());
    ASSERT_TRUE(MoveToTrash(dir.Path("again.pl"), trashedAs, error));
    EXPECT_EQ(trashedAs, dir.Path("data/Trash/files/again.pl.2"));
    EXPECT_EQ(ReadAll(trashedAs), "new");
    EXPECT_FALSE(std::ifstream(dir.Path("data/Trash/info/again.pl.trashinfo")).good());

    // A folder the user may not change: the file stays, no info is left behind. Root changes
    // every folder, so it tries as nobody, with a trash of nobody's.
    ASSERT_EQ(::mkdir(dir.Path("locked").c_str(), 0755), 0);
    Touch(dir.Path("locked/stays.pl"), "x");
    ::chmod(dir.Root().c_str(), 0755);
    ASSERT_EQ(::mkdir(dir.Path("theirs").c_str(), 0700), 0);
    // Renaming a file out of a folder needs write permission on that folder, whatever the file's
    // own mode is.
    auto refused = [&]
    {
        std::string as, why;
        return !MoveToTrash(dir.Path("locked/stays.pl"), as, why) && why == "Permission denied";
    };
    // Names the trash that the refused attempt uses, which differs between the two branches, so
    // that the checks at the end look in the right place.
    std::string trash = dir.Path("data/Trash");
    if (::geteuid() != 0)
    {
        ::chmod(dir.Path("locked").c_str(), 0555);
        EXPECT_TRUE(refused());
        ::chmod(dir.Path("locked").c_str(), 0755);
    }
    else
    {
        // Done while still root: the child needs a data folder it can write to, otherwise the move
        // would fail over the trash and not over "locked".
        ASSERT_EQ(::chown(dir.Path("theirs").c_str(), 65534, 65534), 0);
        trash = dir.Path("theirs/Trash");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::setenv("XDG_DATA_HOME", dir.Path("theirs").c_str(), 1);
            ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && refused() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(ReadAll(dir.Path("locked/stays.pl")), "x");
    // The info folder's presence shows that the trash was set up, so the absent stays.pl.trashinfo
    // isn't just due to a missing folder.
    EXPECT_TRUE(fs::is_directory(trash + "/info"));
    EXPECT_FALSE(fs::exists(trash + "/info/stays.pl.trashinfo"));
}

TEST(TrashTest, AnotherDeviceUsesTheTrashAtTheTopOfItsVolume)
{
    CScratchFolder dir;
    CScopedEnvironment data("XDG_DATA_HOME", dir.Path("data").c_str());
    struct stat home, shm;
    ASSERT_EQ(::stat(dir.Root().c_str(), &home), 0);
    // rename() can't cross devices, so the case exists only if /dev/shm is on another device than
    // the scratch folder and is writable.
    if (::stat("/dev/shm", &shm) != 0 || shm.st_dev == home.st_dev || ::access("/dev/shm", W_OK))
        GTEST_SKIP() << "no writable folder on another device";
    // The top of /dev/shm's volume is /dev/shm itself.
    std::string pattern = "/dev/shm/tarnel-trash-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/far.pl";
    Touch(file, "far");
    const std::string volumeTrash = "/dev/shm/.Trash-" + std::to_string(::getuid());
    // This trash lies outside the scratch folder and may already be in use, so the test remembers
    // whether it was there before.
    const bool bHadTrash = ::access(volumeTrash.c_str(), F_OK) == 0;

    std::string trashedAs, error;
    ASSERT_TRUE(MoveToTrash(file, trashedAs, error)) << error;
    // Taken from the result, not assumed to be far.pl, because an existing trash may already hold
    // that name.
    const std::string name = trashedAs.substr(trashedAs.rfind('/') + 1);
    EXPECT_EQ(trashedAs, volumeTrash + "/files/" + name);
    EXPECT_EQ(ReadAll(trashedAs), "far");
    const std::string info = ReadAll(volumeTrash + "/info/" + name + ".trashinfo");
    // Relative to the top of the volume there.
    EXPECT_NE(info.find("\nPath=" + pattern.substr(std::string("/dev/shm/").size()) + "/far.pl\n"),
              std::string::npos)
        << info;
    struct stat st;
    ASSERT_EQ(::stat(volumeTrash.c_str(), &st), 0);
    // Only the owner may enter the trash; the mask drops the file type bits from the mode.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::unlink(trashedAs.c_str());
    ::unlink((volumeTrash + "/info/" + name + ".trashinfo").c_str());
    ::rmdir(pattern.c_str());
    // Removes only a trash this test brought into being. rmdir fails on a folder that isn't empty,
    // so entries put there by others meanwhile survive.
    if (!bHadTrash)
    {
        ::rmdir((volumeTrash + "/files").c_str());
        ::rmdir((volumeTrash + "/info").c_str());
        ::rmdir(volumeTrash.c_str());
    }
}
