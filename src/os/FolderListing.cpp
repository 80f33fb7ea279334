/*
 * Reads one folder into a sorted list and makes the small changes a user can ask for there.
 * ListFolder walks the directory stream, leaves out hidden names unless asked, settles whether an
 * entry counts as a folder, marks the skipped folders and sorts with FolderEntryBefore at the end.
 * The functions share no state; those that touch the disk report failure as false with errno's
 * text.
 */
#include "os/FolderListing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsHiddenName(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

bool IsSkippedFolderName(const std::string& name)
{
    static const char* const kSkipped[] = {".git",   ".svn",  ".hg",          "CVS",   "blib",
                                           "_build", "local", "node_modules", ".build"};
    for (const char* skipped : kSkipped)
        if (name == skipped)
            return true;
    return false;
}

namespace
{
unsigned char Fold(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
} // namespace

// Names are compared by folded bytes, so "apple" comes before "Banana"; when one is the beginning
// of the other, the shorter goes first. "README" and "readme" tie until the last line, where the
// raw bytes put the capitals first, so two different names never compare as equal.
bool FolderEntryBefore(const FolderEntry& a, const FolderEntry& b)
{
    if (a.bFolder != b.bFolder)
        return a.bFolder;
    const std::size_t n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const unsigned char x = Fold(static_cast<unsigned char>(a.name[i]));
        const unsigned char y = Fold(static_cast<unsigned char>(b.name[i]));
        if (x != y)
            return x < y;
    }
    if (a.name.size() != b.name.size())
        return a.name.size() < b.name.size();
    return a.name < b.name;
}

bool ListFolder(const std::string& folder, bool bShowHidden, std::vector<FolderEntry>& entries,
                std::string& error)
{
    entries.clear();
    // O_NONBLOCK: a FIFO standing where the folder was expected does not hang the open.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // readdir returns null both at the end and on failure, and errno tells them apart. It is
    // cleared here and after an entry is handled, since fstatat may have set it.
    errno = 0;
    while (const dirent* d = ::readdir(dir))
    {
        const char* name = d->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        if (!bShowHidden && name[0] == '.')
            continue;
        FolderEntry entry;
        entry.name = name;
        bool bFolder = d->d_type == DT_DIR;
        // Some file systems leave the type unknown, so such entries need a stat too. A link whose
        // target is gone fails it and is listed as no folder.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK)
        {
            // A link shows as what it points to; fstatat reads the inode, never opens it.
            struct stat st;
            if (::fstatat(fd, name, &st, 0) == 0)
                bFolder = S_ISDIR(st.st_mode);
        }
        entry.bFolder = bFolder;
        entry.bSkipped = bFolder && IsSkippedFolderName(entry.name);
        entries.push_back(std::move(entry));
        errno = 0;
    }
    // Kept before closedir, which may change errno; it also closes fd, which the stream took over.
    const int readErrno = errno;
    ::closedir(dir);
    if (readErrno != 0)
    {
        entries.clear();
        error = std::strerror(readErrno);
        return false;
    }
    std::sort(entries.begin(), entries.end(), FolderEntryBefore);
    return true;
}

bool IsValidEntryName(const std::string& name)
{
    // The explicit length 2 puts the NUL into the searched set; built from the bare literal, the
    // string would end after '/'.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

bool MakeEmptyFile(const std::string& path, std::string& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool MakeFolder(const std::string& path, std::string& error)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    error = std::strerror(errno);
    return false;
}

bool RenameEntry(const std::string& from, const std::string& to, std::string& error)
{
    // RENAME_NOREPLACE: an entry of the new name is never overwritten, not even by a race.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    error = std::strerror(errno);
    return false;
}
