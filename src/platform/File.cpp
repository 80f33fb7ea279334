/*
 * Wraps the Linux file calls: a CFile owns one descriptor, free functions work on paths, and the
 * large-block functions map memory straight from the kernel. The parts chain into replacing a
 * file: ResolveWriteTarget finds the path behind any links, CreateUniqueFile opens a new file in a
 * folder, WriteAll and Sync bring the data to disk, Close reports late errors, RenameFile puts the
 * file over the target and SyncFolder makes the new name last. Failures mostly come back as false
 * with the reason in errno. A process-wide fault table can make chosen operations fail on a chosen
 * call.
 */
#include "platform/File.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
struct Fault
{
    int nCountdown = 0; // 0: no fault planned
    int nError = 0;
};

// Indexed by the FileOp value, so Rename must stay the highest one or the index runs past the end.
Fault s_faults[static_cast<int>(FileOp::Rename) + 1];
int s_nPendingWriteError = 0; // set after a faulted (short) write: the next write fails

// True when the planned fault of op fires now; errno is then set.
bool FaultFires(FileOp op)
{
    Fault& f = s_faults[static_cast<int>(op)];
    // Fires once, on the nth call: a countdown of 3 goes to 2, then 1, then 0, and the third call
    // fails. After that it stays at 0 and later calls pass. Callers test their own preconditions
    // first, so a call refused for those does not count.
    if (f.nCountdown <= 0 || --f.nCountdown > 0)
        return false;
    errno = f.nError;
    return true;
}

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

std::string BaseOfPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MakeAbsolute(const std::string& path, std::string& out)
{
    if (!path.empty() && path[0] == '/')
    {
        out = path;
        return true;
    }
    std::vector<char> cwd(PATH_MAX + 1);
    if (!getcwd(cwd.data(), cwd.size()))
        return false;
    out = cwd.data();
    // Only the root folder already ends in a slash; adding another would give "//name".
    if (out.empty() || out.back() != '/')
        out += '/';
    out += path;
    return true;
}

bool RealPath(const std::string& path, std::string& out)
{
    // Given a null buffer, realpath allocates the result itself, hence the free below. It fails
    // when the path does not exist.
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return false;
    out = real;
    std::free(real);
    return true;
}
} // namespace

CFile::~CFile()
{
    // A close error is lost here; a writer that must know calls Close first, which leaves nothing
    // for the destructor to do.
    if (m_nFd >= 0)
        ::close(m_nFd);
}

bool CFile::OpenForReading(const char* path)
{
    // An open object is refused, since overwriting m_nFd would leak the old descriptor.
    if (m_nFd >= 0 || !path || FaultFires(FileOp::Open))
        return false;
    // Non-blocking, so that a FIFO swapped in after the caller's check cannot hang the open.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode))
    {
        // Callers show errno to the user: name what the path is rather than leave it stale.
        const int err = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENOTSUP;
        ::close(fd);
        errno = err;
        return false;
    }
    // Non-blocking mode was wanted for the open alone; reads get the ordinary blocking behaviour
    // back.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    m_nFd = fd;
    return true;
}

bool CFile::CreateNew(const char* path, unsigned mode)
{
    if (m_nFd >= 0 || !path || FaultFires(FileOp::Open))
        return false;
    // O_EXCL makes an existing name fail with EEXIST, which CreateUniqueFile relies on to try
    // another. The umask still takes bits away from mode.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
    if (fd < 0)
        return false;
    m_nFd = fd;
    m_bEarlyWriteBack = true;
    // The counters double as file offsets for the early write-back, so they must start at 0 with
    // the empty file.
    m_nWritten = m_nWrittenBack = 0;
    return true;
}

bool CFile::GetInfo(CFileInfo& info) const
{
    struct stat st;
    // Asks the descriptor, not the path, so the answer stays about this file even after a rename.
    if (m_nFd < 0 || ::fstat(m_nFd, &st) != 0)
        return false;
    FillInfo(st, info);
    return true;
}

// Returns the bytes read, which may be fewer than size, 0 at the end of the file and -1 on
// failure. A read interrupted by a signal is repeated.
std::int64_t CFile::Read(void* buffer, std::size_t size)
{
    if (m_nFd < 0 || FaultFires(FileOp::Read))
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

// Loops until every byte is taken, as write may accept only part. On failure some of the data may
// already be in the file.
bool CFile::WriteAll(const void* data, std::size_t size)
{
    if (m_nFd < 0)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        // Second half of a planned write fault. For a 10-byte block the first pass writes 5 bytes,
        // and this pass fails with the planned error. A 1-byte block writes nothing before
        // failing.
        if (s_nPendingWriteError)
        {
            errno = s_nPendingWriteError;
            s_nPendingWriteError = 0;
            return false;
        }
        std::size_t ask = size;
        if (FaultFires(FileOp::Write))
        {
            // A disk that fills up: part of the block lands, then writing fails.
            s_nPendingWriteError = errno;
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
        if (n == 0)
        {
            // A write of 0 bytes sets no errno and would otherwise repeat for ever.
            errno = EIO;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        m_nWritten += n;
    }
    // Hand what is written to the disk in large steps, so the final flush has less to wait
    // for. Only a hint: its failure is found by that flush.
    constexpr std::int64_t kWriteBackStep = 8 << 20;
    // With blocks of 3 MiB the third one reaches 9 MiB and passes the 8 MiB step, so bytes 0 to 9
    // MiB are handed over and the next range starts at 9 MiB.
    if (m_bEarlyWriteBack && m_nWritten - m_nWrittenBack >= kWriteBackStep)
    {
        ::sync_file_range(m_nFd, m_nWrittenBack, m_nWritten - m_nWrittenBack,
                          SYNC_FILE_RANGE_WRITE);
        m_nWrittenBack = m_nWritten;
    }
    return true;
}

bool CFile::Sync()
{
    if (m_nFd < 0 || FaultFires(FileOp::Sync))
        return false;
    return ::fsync(m_nFd) == 0;
}

bool CFile::SetMode(unsigned mode)
{
    return m_nFd >= 0 && ::fchmod(m_nFd, static_cast<mode_t>(mode)) == 0;
}

void CFile::SetOwnerWherePermitted(unsigned owner, unsigned group)
{
    if (m_nFd < 0)
        return;
    // Changing the owner may clear the set-user-ID and set-group-ID bits, so a SetMode that must
    // keep them belongs after this call.
    if (::fchown(m_nFd, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0)
        return;
    // Only a privileged user may give a file away; the group may still be one of ours.
    if (::fchown(m_nFd, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0)
        errno = 0;
}

bool CFile::Close()
{
    if (m_nFd < 0)
        return false;
    int fd = m_nFd;
    // The descriptor is given up before the result is known: Linux releases it even when close
    // fails, and a second close could hit a number reused elsewhere. A planned fault also comes
    // after the real close, so nothing leaks.
    m_nFd = -1;
    m_bEarlyWriteBack = false;
    bool ok = ::close(fd) == 0;
    if (FaultFires(FileOp::Close))
        return false;
    return ok;
}

bool GetFileInfo(const char* path, CFileInfo& info)
{
    struct stat st;
    // Follows links, so the information is about the file a link leads to.
    if (!path || ::stat(path, &st) != 0)
        return false;
    FillInfo(st, info);
    return true;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    struct stat sa;
    struct stat sb;
    const bool bA = ::stat(a.c_str(), &sa) == 0;
    const bool bB = ::stat(b.c_str(), &sb) == 0;
    // Device and inode together identify a file, so hard links and symbolic links to it count as
    // the same.
    if (bA && bB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (bA != bB)
        return false;
    // Neither exists (a new file not yet saved): compare where writing would put them.
    std::string ra;
    std::string rb;
    return ResolveWriteTarget(a.c_str(), ra) && ResolveWriteTarget(b.c_str(), rb) && ra == rb;
}

bool MayWriteFile(const char* path)
{
    // AT_EACCESS checks with the effective user and group, the ones an open would use, instead of
    // the real ones.
    return path && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

// Follows the links by hand because realpath fails when the last part is missing, and a link to a
// file not yet made must still resolve. For "/a/l" linking to "../b/f", p becomes "/a/../b/f"; if
// f is missing but /b exists, out is "/b/f".
bool ResolveWriteTarget(const char* path, std::string& out)
{
    if (!path || !*path)
        return false;
    std::string p;
    if (!MakeAbsolute(path, p))
        return false;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (::lstat(p.c_str(), &st) == 0)
        {
            // The last part is no link now; realpath resolves links and dots in the folders before
            // it.
            if (!S_ISLNK(st.st_mode))
                return RealPath(p, out);
            std::vector<char> target(PATH_MAX + 1);
            ssize_t n = ::readlink(p.c_str(), target.data(), target.size() - 1);
            if (n <= 0)
                return false;
            // readlink adds no terminating NUL, so the length must come from n.
            std::string link(target.data(), static_cast<std::size_t>(n));
            if (link[0] != '/')
            {
                // A relative link counts from the folder that holds the link, not from the current
                // one.
                std::string folder = FolderOfPath(p);
                link = (folder == "/" ? "/" : folder + "/") + link;
            }
            p = link;
            continue;
        }
        if (errno != ENOENT)
            return false;
        // A new file: its folder must exist.
        std::string name = BaseOfPath(p);
        if (name.empty() || name == "." || name == "..")
            return false;
        std::string folder;
        struct stat fst;
        if (!RealPath(FolderOfPath(p), folder) || ::stat(folder.c_str(), &fst) != 0 ||
            !S_ISDIR(fst.st_mode))
            return false;
        out = (folder == "/" ? "/" : folder + "/") + name;
        return true;
    }
    return false; // a loop of links
}

// Gives "." for "a", "/" for "/a" and "/a" for "/a/b". Only the root comes back with a trailing
// slash, which is why callers treat it apart when they append a name.
std::string FolderOfPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// file must be closed on entry, as CreateNew refuses an open one. path is set only on success.
bool CreateUniqueFile(const std::string& folder, const char* prefix, unsigned mode, CFile& file,
                      std::string& path)
{
    static std::uint64_t s_nCounter = 0;
    const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string base = folder == "/" ? "/" : folder + "/";
    base += prefix ? prefix : "";
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // Time, process id and a counter are mixed so that processes, and quick calls within one,
        // seldom meet. Uniqueness itself comes from CreateNew.
        std::uint64_t v = static_cast<std::uint64_t>(
                              std::chrono::steady_clock::now().time_since_epoch().count()) ^
                          (static_cast<std::uint64_t>(::getpid()) << 40) ^
                          (++s_nCounter * 0x9E3779B97F4A7C15ull);
        std::string name = base;
        for (int i = 0; i < 8; ++i, v /= 36)
            name += digits[v % 36];
        name += ".tmp";
        if (file.CreateNew(name.c_str(), mode))
        {
            path = name;
            return true;
        }
        // Only a taken name is worth another try; other errors would repeat.
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool RenameFile(const char* from, const char* to)
{
    if (!from || !to || FaultFires(FileOp::Rename))
        return false;
    // Replaces an existing target in one step, but fails when the two paths are on different file
    // systems.
    return ::rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    return path && ::unlink(path) == 0;
}

// Flushes the folder's entries: syncing a file does not by itself ensure that its new name
// survives a crash.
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
    // 3 MiB becomes 4 MiB, while 1 MiB stays as it is. Allocating, resizing and freeing all derive
    // the mapped length here, so callers must pass the size the block currently has.
    return size >= kHugePage ? (size + kHugePage - 1) & ~(kHugePage - 1) : size;
}
} // namespace

void* AllocateLargeBlock(std::size_t size)
{
    const std::size_t span = LargeSpan(size);
    // One spare huge page guarantees an aligned span somewhere inside the mapping.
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
        // For a 4 MiB span, 6 MiB are mapped. If that starts 1 MiB past a boundary, head is 1 MiB
        // and another 1 MiB goes from the end; if it is already aligned, head is 0 and the last 2
        // MiB go.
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

bool ResizeLargeBlock(void*& block, std::size_t oldSize, std::size_t newSize)
{
    const std::size_t oldSpan = LargeSpan(oldSize), newSpan = LargeSpan(newSize);
    // Growing from 3 to 4 MiB stays within the same 4 MiB span, so no call is needed.
    if (oldSpan == newSpan)
        return true;
    // The contents are kept, but the address may change, so pointers into the old block are void
    // after success. On failure the old block and its size stay valid.
    void* moved = ::mremap(block, oldSpan, newSpan, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return false;
    ::madvise(moved, newSpan, MADV_HUGEPAGE);
    block = moved;
    return true;
}

void FreeLargeBlock(void* block, std::size_t size)
{
    if (block)
        ::munmap(block, LargeSpan(size));
}

// nth counts from 1, the next call being the first; 0 plans nothing.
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
    // The pending error is shared by all CFile objects; left set, it would fail the next write of
    // whichever file comes first.
    s_nPendingWriteError = 0;
}
