#include "os/SafeSave.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "os/InterruptedSave.h"

namespace
{
constexpr std::size_t kCopyBlock = 1 << 20;
constexpr char kTempPrefix[] = ".tarnel-save-";
constexpr const char* kNotesFolder = "saving"; // in the state folder

std::string DescriptorPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string AbsolutePath(const char* path)
{
    if (path[0] == '/')
        return path;
    std::vector<char> cwd(PATH_MAX + 1);
    if (!::getcwd(cwd.data(), cwd.size()))
        return std::string();
    std::string out = cwd.data();
    if (out.empty() || out.back() != '/')
        out += '/';
    return out + path;
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "/" : folder + "/") + name;
}

// The path the kernel opened fd by, checked to still name that file.
bool RealPathOf(int fd, const struct stat& opened, const std::string& given, std::string& out)
{
    std::vector<char> link(PATH_MAX + 1);
    const ssize_t n = ::readlink(DescriptorPath(fd).c_str(), link.data(), link.size() - 1);
    if (n > 0 && link[0] == '/')
        out.assign(link.data(), static_cast<std::size_t>(n));
    else if (char* real = ::realpath(given.c_str(), nullptr)) // no /proc
    {
        out = real;
        std::free(real);
    }
    else
        return false;
    struct stat st;
    if (::stat(out.c_str(), &st) != 0 || !SameFile(st, opened))
    {
        errno = ESTALE; // renamed or removed meanwhile
        return false;
    }
    return true;
}

// Copies what fd holds from its start to its end into `to`, at to's position.
bool CopyFrom(int fd, CFile& to)
{
    std::unique_ptr<char[]> buffer(new char[kCopyBlock]);
    for (off_t at = 0;;)
    {
        const ssize_t n = ::pread(fd, buffer.get(), kCopyBlock, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (!to.WriteAll(buffer.get(), static_cast<std::size_t>(n)))
            return false;
        at += n;
    }
}

// Exactly the names UniqueFileName gives with kTempPrefix, so that nothing made by another
// program that merely looks alike is taken for a leftover.
bool IsTempName(const char* name)
{
    constexpr std::size_t prefix = sizeof(kTempPrefix) - 1;
    if (std::strncmp(name, kTempPrefix, prefix) != 0 || std::strlen(name) != prefix + 12)
        return false;
    for (std::size_t i = prefix; i < prefix + 8; ++i)
        if (!(name[i] >= '0' && name[i] <= '9') && !(name[i] >= 'a' && name[i] <= 'z'))
            return false;
    return std::strcmp(name + prefix + 8, ".tmp") == 0;
}

// Locks a file just made under name for as long as fd stays open. False when a cleanup that
// found it unlocked took it first, or the name leads elsewhere by now: a new name is needed.
// Where the file system has no locks it goes on unlocked (a cleanup cannot lock it either).
bool LockNamed(int fd, const std::string& name)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat own;
    struct stat named;
    return ::fstat(fd, &own) == 0 && ::lstat(name.c_str(), &named) == 0 && SameFile(own, named);
}

// A new file with a temporary name in folder, locked.
bool CreateLockedFile(const std::string& folder, unsigned mode, CFile& file, std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        if (!CreateUniqueFile(folder, kTempPrefix, mode, file, path))
            return false;
        if (LockNamed(file.Descriptor(), path))
            return true;
        file.Close(); // whoever took it removes it
        path.clear();
    }
    errno = EEXIST;
    return false;
}

// Opens a leftover-looking file in dir and locks it; -1 when it is not one (another user's,
// not a plain file) or its lock is held (a save still running) or cannot be taken.
int LockIfAbandoned(int dir, const char* name)
{
    struct stat before;
    if (!IsTempName(name) || ::fstatat(dir, name, &before, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(before.st_mode) || (before.st_uid != ::geteuid() && ::geteuid() != 0))
        return -1;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = -1;
    for (const int access : {O_RDWR, O_RDONLY, O_WRONLY}) // its mode may be the target's
        if ((fd = ::openat(dir, name, access | kFlags)) >= 0)
            break;
    if (fd < 0)
        return -1;
    struct stat opened;
    struct stat now;
    if (::fstat(fd, &opened) != 0 || !SameFile(opened, before) ||
        ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        ::fstatat(dir, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(now, opened))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether a save may go on in place where replacing the file went wrong with err.
bool ReplacingIsImpossible(int err)
{
    return err == EACCES || err == EPERM || err == EXDEV || err == EBUSY;
}
} // namespace

CSafeSave::~CSafeSave()
{
    if (!m_strTempName.empty())
        RemoveFile(m_strTempName.c_str());
    if (m_nTempLock >= 0)
        ::close(m_nTempLock);
    m_temp.Close();
    if (!m_strNote.empty())
    {
        ::unlink(m_strNote.c_str());              // its lock goes last, with m_note
        ::rmdir(FolderOfPath(m_strNote).c_str()); // unless other saves are noted there
    }
    if (m_bCreatedTarget && !m_bDone)
    {
        // Made only to learn where the link leads: gone again unless something was written.
        struct stat st;
        if (::stat(m_strTarget.c_str(), &st) == 0 && SameFile(st, m_target) && st.st_size == 0)
            ::unlink(m_strTarget.c_str());
    }
    if (m_nTarget >= 0)
        ::close(m_nTarget);
}

bool CSafeSave::Begin(const char* path)
{
    if (!path || !*path)
    {
        errno = ENOENT;
        return false;
    }
    const std::string given = AbsolutePath(path);
    if (given.empty())
        return false;
    // Open through the path as given: the kernel walks the links, with its protections.
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path, O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES)
    {
        fd = ::open(path, O_WRONLY | kFlags); // writable but not readable
        m_bReadable = false;
    }
    if (fd < 0 && errno == ENOENT)
    {
        struct stat st;
        if (::lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        {
            // A link to a file yet to be made: made where the link leads, by the kernel.
            fd = ::open(path, O_RDONLY | O_CREAT | kFlags, 0666);
            m_bCreatedTarget = fd >= 0;
            m_bReadable = true;
        }
        else if (errno == ENOENT)
        {
            // A new file: its folder must exist.
            const std::string name = BaseName(given);
            char* folder = ::realpath(FolderOfPath(given).c_str(), nullptr);
            if (!folder)
                return false;
            m_strTarget = Joined(folder, name);
            std::free(folder);
            struct stat fst;
            if (name.empty() || name == "." || name == ".." ||
                ::stat(FolderOfPath(m_strTarget).c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))
            {
                errno = name.empty() || name == "." || name == ".." ? EISDIR : ENOTDIR;
                return false;
            }
            RemoveLeftovers(FolderOfPath(m_strTarget));
            return OpenTemp(FolderOfPath(m_strTarget), 0666);
        }
    }
    if (fd < 0)
        return false;
    m_nTarget = fd;
    m_bExists = true;
    if (::fstat(fd, &m_target) != 0)
        return false;
    if (!S_ISREG(m_target.st_mode))
    {
        errno = S_ISDIR(m_target.st_mode) ? EISDIR : ENOTSUP;
        return false;
    }
    if (!RealPathOf(fd, m_target, given, m_strTarget))
        return false;
    // Refused as the owner of a file this user may not write would refuse it.
    if (!MayWriteFile(m_strTarget.c_str()))
        return false;

    // Another name of the file would keep the old text if it were replaced.
    RemoveLeftovers(FolderOfPath(m_strTarget));
    m_bInPlace = m_target.st_nlink > 1;
    if (!m_bInPlace)
    {
        if (!OpenTemp(FolderOfPath(m_strTarget), 0600))
        {
            if (!ReplacingIsImpossible(errno))
                return false;
            m_bInPlace = true; // no new file can be made in that folder
        }
        else if (!CarriesOver())
        {
            DropTemp();
            m_bInPlace = true;
        }
    }
    if (!m_bInPlace)
        return true;
    if (!m_bReadable)
    {
        errno = EACCES; // no copy of the old content could be made
        return false;
    }
    const std::string state = UserStateFolder();
    return !state.empty() && OpenTemp(state, 0600);
}

bool CSafeSave::OpenTemp(const std::string& folder, unsigned mode)
{
    if (FileFaultFires(FileOp::Open))
        return false;
    if (!FileFaultFires(FileOp::Unnamed))
    {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0)
        {
            m_temp.Attach(fd);
            m_bUnnamed = true;
            return true;
        }
        // Only a file system without unnamed files goes on to a named one.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return false;
    }
    else if (errno != EOPNOTSUPP)
        return false;
    m_bUnnamed = false;
    NoteFolder(folder);
    if (!CreateLockedFile(folder, mode, m_temp, m_strTempName))
        return false;
    m_nTempLock = ::dup(m_temp.Descriptor());
    return true;
}

void CSafeSave::DropTemp()
{
    m_temp.Close();
    if (!m_strTempName.empty())
        RemoveFile(m_strTempName.c_str());
    m_strTempName.clear();
    if (m_nTempLock >= 0)
        ::close(m_nTempLock);
    m_nTempLock = -1;
}

// Notes, before a temporary file is named in folder, that a cleanup after this process must
// look there. Without a state folder there is no note: the next save into that folder still
// finds what a kill left.
void CSafeSave::NoteFolder(const std::string& folder)
{
    const int err = errno;
    if (!m_note.IsOpen())
    {
        const std::string state = UserStateFolder();
        const std::string notes = state + "/" + kNotesFolder;
        bool bMade = false;
        // Once more where another save removed the folder just then.
        for (int attempt = 0; attempt < 2 && !bMade && !state.empty(); ++attempt)
            bMade = (::mkdir(notes.c_str(), 0700) == 0 || errno == EEXIST) &&
                    CreateLockedFile(notes, 0600, m_note, m_strNote);
        if (!bMade)
        {
            m_strNote.clear();
            errno = err;
            return;
        }
    }
    m_note.WriteAll(folder.c_str(), folder.size() + 1); // each ends in its NUL
    errno = err;
}

void CSafeSave::RemoveLeftovers(const std::string& folder)
{
    const int err = errno;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* list = dir >= 0 ? ::fdopendir(::dup(dir)) : nullptr;
    if (list)
    {
        while (const dirent* e = ::readdir(list))
        {
            const int fd = LockIfAbandoned(dir, e->d_name);
            if (fd < 0)
                continue;
            ::unlinkat(dir, e->d_name, 0);
            ::close(fd);
        }
        ::closedir(list);
    }
    if (dir >= 0)
        ::close(dir);
    errno = err;
}

void CSafeSave::RemoveLeftoversOfEndedSaves()
{
    const int err = errno;
    const std::string state = UserStateFolder();
    const int dir = state.empty() ? -1
                                  : ::open((state + "/" + kNotesFolder).c_str(),
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* list = dir >= 0 ? ::fdopendir(::dup(dir)) : nullptr;
    if (list)
    {
        while (const dirent* e = ::readdir(list))
        {
            const int fd = LockIfAbandoned(dir, e->d_name);
            if (fd < 0)
                continue;
            // Its folders, each ending in a NUL; a kill may have cut the last one short.
            std::string folders;
            char block[4096];
            for (ssize_t n;
                 (n = ::read(fd, block, sizeof block)) > 0 && folders.size() < (1u << 20);)
                folders.append(block, static_cast<std::size_t>(n));
            for (std::size_t at = 0, end; (end = folders.find('\0', at)) != std::string::npos;
                 at = end + 1)
                if (folders[at] == '/')
                    RemoveLeftovers(folders.substr(at, end - at));
            ::unlinkat(dir, e->d_name, 0);
            ::close(fd);
        }
        ::closedir(list);
        ::rmdir((state + "/" + kNotesFolder).c_str()); // unless running saves are noted there
    }
    if (dir >= 0)
        ::close(dir);
    errno = err;
}

// Gives the temporary file the target's owner and extended attributes (its ACL among them);
// false when that is not possible, so that replacing the file would lose them.
bool CSafeSave::CarriesOver()
{
    const int temp = m_temp.Descriptor();
    struct stat st;
    if (::fstat(temp, &st) != 0)
        return false;
    if (st.st_uid != m_target.st_uid || st.st_gid != m_target.st_gid)
    {
        if (::fchown(temp, m_target.st_uid, m_target.st_gid) != 0 &&
            ::fchown(temp, static_cast<uid_t>(-1), m_target.st_gid) != 0)
            return false;
        if (::fstat(temp, &st) != 0 || st.st_uid != m_target.st_uid || st.st_gid != m_target.st_gid)
            return false;
    }
    ssize_t size = ::flistxattr(m_nTarget, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP; // a file system without them
    std::vector<char> names(static_cast<std::size_t>(size) + 1);
    size = ::flistxattr(m_nTarget, names.data(), names.size());
    if (size < 0)
        return false;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1)
    {
        const auto valueOf = [](int fd, const char* attribute, std::vector<char>& out)
        {
            const ssize_t n = ::fgetxattr(fd, attribute, nullptr, 0);
            if (n < 0)
                return false;
            out.resize(static_cast<std::size_t>(n));
            return ::fgetxattr(fd, attribute, out.data(), out.size()) == n;
        };
        std::vector<char> value;
        std::vector<char> present;
        if (!valueOf(m_nTarget, name, value))
            return false;
        if (valueOf(temp, name, present) && present == value)
            continue; // given by the folder already (a default ACL, a security label)
        if (::fsetxattr(temp, name, value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

bool CSafeSave::Commit()
{
    if (!m_temp.IsOpen() || m_bDone)
    {
        errno = EBADF;
        return false;
    }
    if (!m_bInPlace)
    {
        if (!ReplaceTarget())
        {
            const int err = errno;
            if (!m_bExists || !m_bReadable || !ReplacingIsImpossible(err))
                return false;
            // The folder took a new file but not the replacement: the new text is complete
            // in the temporary file, and goes in place from there.
            m_bInPlace = true;
        }
        else
        {
            m_bDone = true;
            return true;
        }
    }
    m_bDone = WriteInPlace();
    return m_bDone;
}

// A name beside the target for the finished unnamed file.
bool CSafeSave::NameTemp(std::string& name)
{
    const std::string folder = FolderOfPath(m_strTarget);
    // Locked before it has a name, and for as long as it has one (m_nTempLock).
    if (::flock(m_temp.Descriptor(), LOCK_EX | LOCK_NB) == 0)
        m_nTempLock = ::dup(m_temp.Descriptor());
    NoteFolder(folder);
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = UniqueFileName(folder, kTempPrefix);
        if (::linkat(AT_FDCWD, DescriptorPath(m_temp.Descriptor()).c_str(), AT_FDCWD, name.c_str(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == ENOENT) // no /proc: the privileged form may still work
            if (::linkat(m_temp.Descriptor(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
                return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool CSafeSave::ReplaceTarget()
{
    if (m_bExists && !m_temp.SetMode(m_target.st_mode & 07777))
        return false;
    if (!m_temp.Sync())
        return false;
    if (m_bUnnamed)
    {
        // Named only now that it is complete, and renamed over the target at once.
        if (!NameTemp(m_strTempName))
        {
            m_strTempName.clear();
            return false;
        }
    }
    if (!m_temp.Close())
        return false;
    if (!RenameFile(m_strTempName.c_str(), m_strTarget.c_str()))
    {
        // Kept where writing in place may still follow, to copy the new text from.
        const int err = errno;
        if (!ReplacingIsImpossible(err))
            DropTemp();
        errno = err;
        return false;
    }
    m_strTempName.clear();
    if (m_nTempLock >= 0)
        ::close(m_nTempLock);
    m_nTempLock = -1;
    SyncFolder(FolderOfPath(m_strTarget));
    return true;
}

int CSafeSave::OpenTargetForWriting()
{
    // Through the open descriptor, so it is the very file that was found.
    int fd = ::open(DescriptorPath(m_nTarget).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fd = ::open(m_strTarget.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !SameFile(st, m_target)))
    {
        ::close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

bool CSafeSave::WriteInPlace()
{
    // The new text must be read back: a named temporary file closed by a failed rename is
    // opened again.
    int source = m_temp.Descriptor();
    CFile reopened;
    if (source < 0)
    {
        if (!reopened.OpenForReading(m_strTempName.c_str()))
            return false;
        source = reopened.Descriptor();
    }
    const std::string state = UserStateFolder();
    if (state.empty())
        return false;
    // 1. A copy of the old content, flushed, where only this user can read it. Before the
    // copy exists, a note beside it names the target with the sizes and hashes of its old and
    // new text, so that a start after an interruption can tell a torn target from a whole one
    // (and a half-made copy of a target still whole), and no copy is ever left without one.
    CSaveNote sums;
    if (!HashFileContent(m_nTarget, sums.m_nOldSize, sums.m_nOldHash) ||
        !HashFileContent(source, sums.m_nNewSize, sums.m_nNewHash))
        return false;
    // Named after the file, as far as a name may be long.
    const std::string prefix = BaseName(m_strTarget).substr(0, 200) + "~";
    CFile backup;
    std::string backupPath;
    int note = -1;
    for (int attempt = 0; attempt < 100 && note < 0; ++attempt)
    {
        backupPath = UniqueFileName(state, prefix.c_str());
        note = BeginSaveNote(backupPath, m_strTarget, sums);
        if (note >= 0 && !backup.CreateNew(backupPath.c_str(), 0600))
        {
            const int err = errno;
            EndSaveNote(backupPath, note);
            note = -1;
            errno = err;
        }
        if (note < 0 && errno != EEXIST)
            return false;
    }
    if (note < 0)
        return false;
    if (!CopyFrom(m_nTarget, backup) || !backup.Sync() || !backup.Close())
    {
        const int err = errno;
        backup.Close();
        RemoveFile(backupPath.c_str());
        EndSaveNote(backupPath, note);
        errno = err;
        return false;
    }
    SyncFolder(state);
    // 2. The new text over the old, cut to its length and flushed.
    CFile target;
    if (!target.Attach(OpenTargetForWriting()))
    {
        const int err = errno;
        RemoveFile(backupPath.c_str());
        EndSaveNote(backupPath, note);
        errno = err;
        return false;
    }
    struct stat written;
    bool ok = ::fstat(source, &written) == 0 && CopyFrom(source, target) &&
              ::ftruncate(target.Descriptor(), written.st_size) == 0 && target.Sync();
    const int err = errno;
    if (!ok)
    {
        // 3. Any failure: the old content back. Should even that fail, its copy stays.
        CFile old;
        CFile again;
        const bool restored =
            old.OpenForReading(backupPath.c_str()) && again.Attach(OpenTargetForWriting()) &&
            CopyFrom(old.Descriptor(), again) &&
            ::ftruncate(again.Descriptor(), m_target.st_size) == 0 && again.Sync();
        if (restored)
        {
            RemoveFile(backupPath.c_str());
            EndSaveNote(backupPath, note);
        }
        else
        {
            // The note stays with the copy: the next start offers it.
            if (note >= 0)
                ::close(note);
            std::fprintf(stderr, "The old content of %s is kept in %s.\n", m_strTarget.c_str(),
                         backupPath.c_str());
        }
        errno = err != 0 ? err : EIO;
        return false;
    }
    target.Close();
    RemoveFile(backupPath.c_str());
    EndSaveNote(backupPath, note);
    DropTemp();
    return true;
}
