#pragma once
// The file-system services the program needs: reading a file, and the pieces of saving one
// safely (SafeSave.h). Failures are boolean results.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>

struct CFileInfo
{
    bool m_bRegular = false; // a plain file (not a folder, FIFO, device or socket)
    std::int64_t m_nSize = 0;
    unsigned m_nMode = 0; // permission bits (07777)
    unsigned m_nOwner = 0;
    unsigned m_nGroup = 0;
};

// An open file; closed when the object goes away.
class CFile
{
public:
    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    // Opens an existing regular file for reading. A FIFO or device is refused without
    // blocking on it.
    bool OpenForReading(const char* path);
    // Creates a new file that did not exist (fails if the name is taken), open for reading
    // and writing. Such a file is written to be flushed: its write-back starts while writing
    // goes on.
    bool CreateNew(const char* path, unsigned mode);

    // Takes over an open descriptor (closed with the object); a file written to be flushed
    // as CreateNew's.
    bool Attach(int fd);
    int Descriptor() const { return m_nFd; }

    bool IsOpen() const { return m_nFd >= 0; }
    bool GetInfo(CFileInfo& info) const;
    // Bytes read (0 at the end of the file), or -1 on failure.
    std::int64_t Read(void* buffer, std::size_t size);
    // The same at an offset, leaving the file position alone: several threads may read one
    // file at once.
    std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset);
    // True only when every byte was written.
    bool WriteAll(const void* data, std::size_t size);
    bool Sync();
    bool SetMode(unsigned mode);
    bool Close();

private:
    int m_nFd = -1;
    bool m_bEarlyWriteBack = false;
    std::int64_t m_nWritten = 0;
    std::int64_t m_nWrittenBack = 0;
};

// Information about the file a path names, following symbolic links. False when it does
// not exist or cannot be reached.
bool GetFileInfo(const char* path, CFileInfo& info);
// Whether two paths name one file: the same device and inode when both exist (through
// linked folders, symbolic and hard links), otherwise the same real path.
bool IsSameFile(const std::string& a, const std::string& b);
// Whether this user may write the file (checked with the effective user and groups).
bool MayWriteFile(const char* path);
// The folder part of an absolute path ("/" for a file in the root).
std::string FolderOfPath(const std::string& path);
// A name in folder that begins with prefix and ends in eight random characters and ".tmp".
std::string UniqueFileName(const std::string& folder, const char* prefix);
// Creates a new, empty file with a unique name that begins with prefix in folder and opens
// it for writing; `path` receives its name.
bool CreateUniqueFile(const std::string& folder, const char* prefix, unsigned mode, CFile& file,
                      std::string& path);
// Replaces `to` by `from` in one step (both in the same folder).
bool RenameFile(const char* from, const char* to);
bool RemoveFile(const char* path);
// Flushes a folder's entries to disk, so a finished rename survives a crash.
bool SyncFolder(const std::string& folder);
// Flushes an open file's bytes (not its times) to disk; a planned FileOp::Sync fault applies.
bool SyncFileData(int fd);

// Memory for large file images and line tables: whole pages straight from the system,
// backed by huge pages where it offers them, which saves most page faults when a large file
// is read in. Null or false when memory runs out.
void* AllocateLargeBlock(std::size_t size);
bool ResizeLargeBlock(void*& block, std::size_t oldSize, std::size_t newSize);
void FreeLargeBlock(void* block, std::size_t size);
// Gives the pages of [block, block + size) inside a large block their memory now, so that
// writing there later takes no page fault; the bytes stay as they are, so another thread
// may write the range meanwhile. Does nothing where the system cannot.
void PrefaultLargeBlock(void* block, std::size_t size);
// Asks for huge pages for the whole huge pages inside [block, block + size) of memory from
// anywhere (a large string, say) not yet written: filling it then takes a fraction of the
// page faults. Only a hint.
void AdviseHugePages(void* block, std::size_t size);
// Empties text and gives it room for size bytes, with huge pages when that much is large.
void ReserveLargeText(std::string& text, std::size_t size);

// Why a private folder of the program's was refused.
enum class FolderFault
{
    None,
    Link,       // a symbolic link stands where the folder belongs
    OtherOwner, // it belongs to another user
    NotFolder,  // something else (a file) stands there
    CannotMake, // it could not be made (m_nError says why)
};
struct CFolderProblem
{
    std::string m_strFolder;
    FolderFault m_nFault = FolderFault::None;
    int m_nError = 0;
};
// Notes in problem (when given) that folder was refused for fault; errno is kept.
void NoteFolderProblem(CFolderProblem* problem, const std::string& folder, FolderFault fault,
                       int error);

// The per-user folder for the program's state ($XDG_STATE_HOME/tarnel, by default
// ~/.local/state/tarnel), made when missing, mode 0700 and this user's alone; empty (errno
// set, and problem filled when given) when there is no such folder.
std::string UserStateFolder(CFolderProblem* problem = nullptr);

// Test support: make a file operation fail on purpose.
enum class FileOp
{
    Open, // OpenForReading, CreateNew, and making a temporary file for a save
    Read,
    Write, // the faulted write stores half of its bytes, the next write fails
    Sync,
    Close,
    Rename,
    Unnamed, // the file system offers no unnamed temporary files
};
// Given as the error, the process ends at that point, as if it were killed.
constexpr int kFaultKill = -1;
// The nth call of op from now on (1 = the next one) fails with error err.
void SetFileFault(FileOp op, int nth, int err = EIO);
void ClearFileFaults();
// True when the planned fault of op fires now; errno is then set.
bool FileFaultFires(FileOp op);
