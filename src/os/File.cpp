/*
 * Wraps the POSIX file calls behind CFile, which owns one descriptor, and adds path helpers, the
 * private state folder and large memory blocks mapped in huge pages. Failures come back as false,
 * -1 or null, mostly with the reason in errno. For a file replaced durably the pieces fit in this
 * order: CreateUniqueFile, WriteAll, Sync, Close, RenameFile, SyncFolder. Planned faults, kept in
 * a table shared by the whole process, let FileFaultFires make a chosen call fail as if the system
 * had refused it.
 */
#include "os/File.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "os/PrivateFiles.h"

namespace
{
// One planned failure for one kind of operation: which coming call fails, and with what errno.
struct Fault
{
    int nCountdown = 0; // 0: no fault planned
    int nError = 0;
};

// Indexed by the FileOp value, so Unnamed has to stay the highest one.
Fault s_faults[static_cast<int>(FileOp::Unnamed) + 1];
int s_nPendingWriteError = 0; // set after a faulted (short) write: the next write fails

void FillInfo(const struct stat& st, CFileInfo& info)
{
    info.m_bRegular = S_ISREG(st.st_mode);
    info.m_nSize = static_cast<std::int64_t>(st.st_size);
    // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
    // type.
    info.m_nMode = static_cast<unsigned>(st.st_mode & 07777);
    info.m_nOwner = static_cast<unsigned>(st.st_uid);
    info.m_nGroup = static_cast<unsigned>(st.st_gid);
}
} // namespace

CFile::~CFile()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
}

bool CFile::OpenForReading(const char* path)
{
    // The fault is asked last, so a call refused for its arguments does not use up the countdown.
    if (m_nFd >= 0 || !path || FileFaultFires(FileOp::Open))
        return false;
    // Non-blocking, so that a FIFO swapped in after the caller's check cannot hang the open.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The open descriptor is examined, not the path, so the answer holds for the very file that
    // will be read.
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode))
    {
        // Callers show errno to the user: name what the path is rather than leave it stale.
        const int err = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
        ::close(fd);
        // Set after the close, which may itself change errno.
        errno = err;
        return false;
    }
    // The flag was wanted for the open alone; reads should behave normally from here on.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_nFd = fd;
    return true;
}

// O_EXCL makes the creation fail with EEXIST when the name is taken, even by a dangling link, so
// an existing file is never overwritten. The process's umask still takes bits out of mode.
bool CFile::CreateNew(const char* path, unsigned mode)
{
    if (m_nFd >= 0 || !path || FileFaultFires(FileOp::Open))
        return false;
    int fd =
        ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    return fd >= 0 && Attach(fd);
}

// Takes ownership of fd on success; when it answers false, fd is still the caller's to close.
bool CFile::Attach(int fd)
{
    if (m_nFd >= 0 || fd < 0)
        return false;
    m_nFd = fd;
    m_bEarlyWriteBack = true;
    // Counted from 0, since WriteAll uses the counts as file offsets for its write-back hints.
    m_nWritten = m_nWrittenBack = 0;
    return true;
}

bool CFile::GetInfo(CFileInfo& info) const
{
    struct stat st;
    if (m_nFd < 0 || ::fstat(m_nFd, &st) != 0)
        return false;
    FillInfo(st, info);
    return true;
}

// May answer fewer bytes than asked for; 0 is the end of the file when size is not 0. A read
// interrupted by a signal before any data came is repeated.
std::int64_t CFile::Read(void* buffer, std::size_t size)
{
    if (m_nFd < 0 || FileFaultFires(FileOp::Read))
        return -1;
    for (;;)
    {
        ssize_t n = ::read(m_nFd, buffer, size);
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

// Leaves the file position alone, so it can be mixed with Read without disturbing it.
std::int64_t CFile::ReadAt(void* buffer, std::size_t size, std::int64_t offset)
{
    if (m_nFd < 0 || FileFaultFires(FileOp::Read))
        return -1;
    for (;;)
    {
        ssize_t n = ::pread(m_nFd, buffer, size, static_cast<off_t>(offset));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

// Repeats short writes until everything is written. On false part of the data may already be in
// the file, so the file must be taken as incomplete.
bool CFile::WriteAll(const void* data, std::size_t size)
{
    if (m_nFd < 0)
        return false;
    // What is written is handed to the disk in steps, so that the disk works while the rest
    // is still being copied and the final flush has less to wait for. Only a hint: its
    // failure is found by that flush.
    constexpr std::int64_t kWriteBackStep = 8 << 20;
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        // Second half of a planned write fault: the error saved by the short write below is
        // reported once and then forgotten.
        if (s_nPendingWriteError)
        {
            errno = s_nPendingWriteError;
            s_nPendingWriteError = 0;
            return false;
        }
        // With 20 MB to write, the requests are 8, 8 and 4 MB if none falls short. The first two
        // each start a write-back; the last 4 MB stay below the step and wait for Sync.
        std::size_t ask =
            m_bEarlyWriteBack ? std::min(size, static_cast<std::size_t>(kWriteBackStep)) : size;
        if (FileFaultFires(FileOp::Write))
        {
            // A disk that fills up: part of the block lands, then writing fails.
            s_nPendingWriteError = errno;
            // With 10 bytes left 5 are written and the next round fails. With 1 byte left nothing
            // is written, and the next round fails at once.
            ask = size / 2;
            if (ask == 0)
                continue;
        }
        ssize_t n = ::write(m_nFd, p, ask);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // No progress and no errno from the system: treated as an I/O error, or the loop might
        // never end.
        if (n == 0)
        {
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        m_nWritten += n;
        if (m_bEarlyWriteBack && m_nWritten - m_nWrittenBack >= kWriteBackStep)
        {
            ::sync_file_range(m_nFd, m_nWrittenBack, m_nWritten - m_nWrittenBack,
                              SYNC_FILE_RANGE_WRITE);
            // Moved on whether or not the hint succeeded, so no range is handed over twice.
            m_nWrittenBack = m_nWritten;
        }
    }
    return true;
}

// Success here, not in WriteAll, is what says the data reached the disk: a write may succeed in
// the cache and fail later.
bool CFile::Sync()
{
    if (m_nFd < 0 || FileFaultFires(FileOp::Sync))
        return false;
    return ::fsync(m_nFd) == 0;
}

bool CFile::SetMode(unsigned mode)
{
    return m_nFd >= 0 && ::fchmod(m_nFd, static_cast<mode_t>(mode)) == 0;
}

bool CFile::Close()
{
    if (m_nFd < 0)
        return false;
    int fd = m_nFd;
    // Forgotten before the close, so that neither the destructor nor a second Close can hit a
    // descriptor number the system has meanwhile given to another file.
    m_nFd = -1;
    m_bEarlyWriteBack = false;
    bool ok = ::close(fd) == 0;
    // Asked after the real close: a planned failure still frees the descriptor.
    if (FileFaultFires(FileOp::Close))
        return false;
    return ok;
}

bool GetFileInfo(const char* path, CFileInfo& info)
{
    struct stat st;
    if (!path || ::stat(path, &st) != 0)
        return false;
    FillInfo(st, info);
    return true;
}

// Tells whether two names lead to one file, through links as well.
bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    struct stat sa;
    struct stat sb;
    const bool bA = ::stat(a.c_str(), &sa) == 0;
    const bool bB = ::stat(b.c_str(), &sb) == 0;
    // Device and inode together identify a file, so symbolic and hard links to it count as the
    // same.
    if (bA && bB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // One exists and the other does not, so they cannot be the same file.
    if (bA != bB)
        return false;
    // Neither exists (a new file not yet saved): compare the names with their folders' links
    // resolved.
    std::error_code ea;
    std::error_code eb;
    const std::filesystem::path ra = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path rb = std::filesystem::weakly_canonical(b, eb);
    return !ea && !eb && ra == rb;
}

bool MayWriteFile(const char* path)
{
    // AT_EACCESS checks with the effective user and group, the ones an open would use; plain
    // access() would take the real ones.
    return path && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Works on the text alone: "notes.txt" gives ".", "/notes.txt" gives "/", and "/a/b.txt" gives
// "/a".
std::string FolderOfPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Only proposes a name and does not look whether it exists; the exclusive creation in
// CreateUniqueFile settles that.
std::string UniqueFileName(const std::string& folder, const char* prefix)
{
    static std::uint64_t s_nCounter = 0;
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = folder == "/" ? "/" : folder + "/";
    name += prefix ? prefix : "";
    // Clock, process id and counter are mixed so that processes started together, or two calls
    // within one clock tick, are likely to get different names.
    std::uint64_t v =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 40) ^ (++s_nCounter * 0x9E3779B97F4A7C15ull);
    // Eight base-36 digits, the lowest first: a v of 37 would give "11000000".
    for (int i = 0; i < 8; ++i, v /= 36)
        name += digits[v % 36];
    return name + ".tmp";
}

bool CreateUniqueFile(const std::string& folder, const char* prefix, unsigned mode, CFile& file,
                      std::string& path)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const std::string name = UniqueFileName(folder, prefix);
        if (file.CreateNew(name.c_str(), mode))
        {
            path = name;
            return true;
        }
        // Only a taken name is worth another try; a missing folder or a refused permission would
        // fail the same way each time. path is set on success alone.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void NoteFolderProblem(CFolderProblem* problem, const std::string& folder, FolderFault fault,
                       int error)
{
    if (problem)
    {
        problem->m_strFolder = folder;
        problem->m_nFault = fault;
        problem->m_nError = error;
    }
    // Set last, because copying the folder name above may change errno. Callers may pass errno
    // itself, as error is a copy.
    errno = error;
}

std::string UserStateFolder(CFolderProblem* problem)
{
    std::string base;
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value is ignored, since it would make the folder depend on the current directory.
    if (state && state[0] == '/')
        base = state;
    else
    {
        const char* home = std::getenv("HOME");
        // Without a usable HOME the effective user's entry in the password database is asked.
        if (!home || home[0] != '/')
        {
            const passwd* user = ::getpwuid(::geteuid());
            home = user ? user->pw_dir : nullptr;
        }
        if (!home || home[0] != '/')
        {
            NoteFolderProblem(problem, "~/.local/state/tarnel", FolderFault::CannotMake, ENOENT);
            return std::string();
        }
        base = std::string(home) + "/.local/state";
    }
    const std::string folder = base + "/tarnel";
    // Missing folders on the way are made private, as the state folder itself.
    for (std::size_t slash = 1; slash != std::string::npos;)
    {
        // For "/home/u/.local/state" the rounds make "/home", "/home/u", "/home/u/.local" and,
        // when no slash is left, the whole base. The last part, "/tarnel", is left to
        // MakePrivateFolder.
        slash = base.find('/', slash + 1);
        const std::string part = base.substr(0, slash);
        // EEXIST is the normal case for the upper folders.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
        {
            NoteFolderProblem(problem, folder, FolderFault::CannotMake, errno);
            return std::string();
        }
    }
    // Somebody else's, or a way to somebody else's: the old text must not go there.
    return MakePrivateFolder(folder, problem) ? folder : std::string();
}

// Replaces an existing target in one step, so others see either the old file or the new one. Both
// names must be on the same file system.
bool RenameFile(const char* from, const char* to)
{
    if (!from || !to || FileFaultFires(FileOp::Rename))
        return false;
    return ::rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    return path && ::unlink(path) == 0;
}

// Flushes the contents and the metadata needed to read them back, such as the size, but may leave
// out times. It takes a bare descriptor and shares the planned Sync faults with CFile::Sync.
bool SyncFileData(int fd)
{
    if (fd < 0 || FileFaultFires(FileOp::Sync))
        return false;
    while (::fdatasync(fd) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// A new or renamed file is sure to be found under its name after a power failure only when its
// folder has been flushed too.
bool SyncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

namespace
{
constexpr std::size_t kHugePage = 2 << 20;

// Blocks of a huge page and more are whole huge pages, placed on a huge-page boundary:
// otherwise the part before the first boundary and after the last one gets small pages,
// which take a fault (and a zeroing) per 4 KB.
std::size_t LargeSpan(std::size_t size)
{
    // 5 MB becomes 6 MB, while 1 MB stays as it is. Allocating, resizing and freeing all use this,
    // so they agree on the mapped length from the size alone.
    return size >= kHugePage ? (size + kHugePage - 1) & ~(kHugePage - 1) : size;
}
} // namespace

// Answers zeroed memory, or null on failure and for size 0. The block must be given back with
// FreeLargeBlock, not free or delete.
void* AllocateLargeBlock(std::size_t size)
{
    const std::size_t span = LargeSpan(size);
    // One extra huge page guarantees that an aligned span fits wherever the mapping lands.
    const std::size_t slack = span >= kHugePage ? kHugePage : 0;
    void* mapped =
        ::mmap(nullptr, span + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* block = static_cast<char*>(mapped);
    if (slack > 0)
    {
        // Trim the mapping to the aligned span inside it.
        auto address = reinterpret_cast<std::uintptr_t>(block);
        // For a 6 MB span mapped at 3 MB, head is 1 MB: the block starts at 4 MB, and 1 MB is cut
        // off at each end. If the mapping is already aligned, the whole slack goes from the end.
        std::size_t head = ((address + kHugePage - 1) & ~(kHugePage - 1)) - address;
        if (head > 0)
            ::munmap(block, head);
        if (slack - head > 0)
            ::munmap(block + head + span, slack - head);
        block += head;
    }
    ::madvise(block, span, MADV_HUGEPAGE); // a hint; without it the block works the same
    return block;
}

// oldSize must be the size the block was last allocated or resized with. On success the contents
// are kept up to the smaller size, but the block may have moved, so pointers into it have to be
// renewed. On failure block is unchanged and still valid.
bool ResizeLargeBlock(void*& block, std::size_t oldSize, std::size_t newSize)
{
    const std::size_t oldSpan = LargeSpan(oldSize), newSpan = LargeSpan(newSize);
    // Going from 5 MB to 6 MB needs no call, as the mapping already has that length.
    if (oldSpan == newSpan)
        return true;
    void* moved = ::mremap(block, oldSpan, newSpan, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return false;
    ::madvise(moved, newSpan, MADV_HUGEPAGE);
    block = moved;
    return true;
}

void AdviseHugePages(void* block, std::size_t size)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    // Rounded inwards, so that memory next to the block is left alone: a block from 3 to 9 MB gets
    // the advice for 4 to 8 MB. A block without a whole huge page inside gets none.
    const std::uintptr_t from = (address + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t to = (address + size) & ~(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// Empties text and, from 8 MB on, reserves its room in advance. The advice has to come before the
// text is filled, while the pages are still untouched.
void ReserveLargeText(std::string& text, std::size_t size)
{
    text.clear();
    if (size < kHugePage * 4)
        return;
    text.reserve(size);
    AdviseHugePages(text.data(), size);
}

void PrefaultLargeBlock(void* block, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    auto address = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise wants a page boundary, so the start is rounded down and the length grows by the same
    // amount. With 4 KB pages, address 0x1010 and size 0x2000 give 0x1000 and a length of 0x2010.
    const std::uintptr_t from = address & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(from), address + size - from, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)size;
#endif
}

// size must be the current one, as the length to unmap is worked out from it.
void FreeLargeBlock(void* block, std::size_t size)
{
    if (block)
        ::munmap(block, LargeSpan(size));
}

bool FileFaultFires(FileOp op)
{
    Fault& f = s_faults[static_cast<int>(op)];
    // Planned with 3, two calls pass and the third fires. The countdown then rests at 0, so each
    // plan fires once.
    if (f.nCountdown <= 0 || --f.nCountdown > 0)
        return false;
    // Ends the process on the spot, without destructors or flushing of streams, to imitate a crash
    // at this operation.
    if (f.nError == kFaultKill)
        ::_exit(99);
    errno = f.nError;
    return true;
}

// Replaces an earlier plan for the same operation. nth counts from 1, the very next call; 0 or
// less plans nothing.
void SetFileFault(FileOp op, int nth, int err)
{
    Fault& f = s_faults[static_cast<int>(op)];
    f.nCountdown = nth;
    f.nError = err;
}

void ClearFileFaults()
{
    for (Fault& f : s_faults)
        f = Fault{};
    // Otherwise an error still waiting from a short write would hit the next, unrelated WriteAll.
    s_nPendingWriteError = 0;
}
