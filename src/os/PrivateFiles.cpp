/*
 * File helpers for data that belongs to this user alone: making a private folder, writing and
 * reading small files, making temporary copies and looking up programs. WriteFileAtomically builds
 * on WriteAll, and ReadSmallFile on OpenPlainFile, which refuses links, special files and
 * oversized files before a byte is read. Descriptors are closed on the failure paths, and
 * OpenPlainFile hands its open one to the caller.
 */
#include "os/PrivateFiles.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/File.h"

// An existing folder is accepted, but only after the checks, which use lstat so that a link is
// seen as itself and not as its target. Ownership is tested before the mode is changed. A folder
// of mode 0755 gives 0755 & 077 = 055, so it is tightened to 0700; one that is 0700 already is
// left as it is.
bool MakePrivateFolder(const std::string& folder, CFolderProblem* problem)
{
    struct stat st;
    if ((::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ||
        ::lstat(folder.c_str(), &st) != 0)
        NoteFolderProblem(problem, folder, FolderFault::CannotMake, errno);
    else if (S_ISLNK(st.st_mode))
        NoteFolderProblem(problem, folder, FolderFault::Link, EACCES);
    else if (!S_ISDIR(st.st_mode))
        NoteFolderProblem(problem, folder, FolderFault::NotFolder, EACCES);
    else if (st.st_uid != ::geteuid())
        NoteFolderProblem(problem, folder, FolderFault::OtherOwner, EACCES);
    else if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0)
        NoteFolderProblem(problem, folder, FolderFault::CannotMake, errno);
    else
        return true;
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure too; otherwise the loop could repeat without
        // getting further.
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool bFlush)
{
    // The temporary file lies beside the target, so the rename stays within one folder and a
    // reader sees either the old content or the new. O_TRUNC clears what an earlier, interrupted
    // write left there.
    const std::string temp = path + ".tmp";
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) && (!bFlush || SyncFileData(fd));
    // close stands first so that it runs even after a failed write; its own failure also keeps the
    // rename from happening.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temp.c_str());
    return false;
}

int OpenPlainFile(const std::string& path, std::size_t maxBytes)
{
    // Non-blocking: a FIFO put in a file's place must not hold the caller up in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    const int err = ::fstat(fd, &st) != 0                               ? errno
                    : !S_ISREG(st.st_mode)                              ? ENOTSUP
                    : static_cast<std::uint64_t>(st.st_size) > maxBytes ? EFBIG
                                                                        : 0;
    if (err != 0)
    {
        ::close(fd);
        errno = err;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// out keeps its former text when the file cannot be opened, and may hold a part of the file when a
// later step fails. The limit is tested again after each block because the file may grow after the
// size check in OpenPlainFile.
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes)
{
    const int fd = OpenPlainFile(path, maxBytes);
    if (fd < 0)
        return false;
    out.clear();
    char block[4096];
    for (;;)
    {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            ::close(fd);
            return n == 0;
        }
        out.append(block, static_cast<std::size_t>(n));
        if (out.size() > maxBytes) // grown since it was looked at
        {
            ::close(fd);
            return false;
        }
    }
}

std::string WritePrivateCopy(const std::string& folder, const std::string& text, int& error)
{
    return WritePrivateCopy(
        folder, [&text](CFile& file) { return file.WriteAll(text.data(), text.size()); }, error);
}

std::string WritePrivateCopy(const std::string& folder, const std::function<bool(CFile&)>& write,
                             int& error)
{
    std::vector<std::string> places;
    if (!folder.empty())
        places.push_back(folder);
    const char* tmp = std::getenv("TMPDIR");
    places.push_back(tmp && *tmp ? tmp : "/tmp");
    error = 0;
    // The places are tried in order, and the next one is used when making, writing or closing the
    // file fails. error may still hold the reason of an earlier place when a later one succeeds,
    // so the returned name tells success.
    for (const std::string& place : places)
    {
        std::string name = place + "/.tarnel-check-XXXXXX.pl";
        // mkstemps replaces the six X in name itself; 3 is the length of the ".pl" it must leave
        // at the end.
        const int fd = ::mkstemps(name.data(), 3); // mode 0600
        if (fd < 0)
        {
            error = errno;
            continue;
        }
        CFile file;
        file.Attach(fd);
        if (write(file) && file.Close())
            return name;
        error = errno != 0 ? errno : EIO;
        ::unlink(name.c_str());
    }
    return {};
}

std::string FindProgramOnPath(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    // For "/a::/b" the entries are [0,2), the empty [3,3), which is passed over, and [4,6); start
    // then becomes 7, beyond the size 6, and the loop ends.
    std::size_t start = 0;
    while (start <= dirs.size())
    {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        // An empty entry would mean the current folder: never looked in.
        if (end > start)
        {
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}
