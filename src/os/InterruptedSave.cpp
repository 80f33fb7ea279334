/*
 * Keeps a note beside the copy of a file's old content while the file is saved in place, and after
 * a kill uses it to find the files left torn. A save calls BeginSaveNote before it makes the copy
 * and EndSaveNote when done; the lock on the note marks it as running. FindInterruptedSaves takes
 * the notes it can lock, checks their targets against the noted sizes and hashes, removes what is
 * no longer needed and returns the rest, which DiscardInterruptedSave can remove later.
 */
#include "os/InterruptedSave.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/PrivateFiles.h"

namespace
{
constexpr const char* kNoteMagic = "TARNEL-SAVE 1\n";
constexpr const char* kNoteSuffix = ".save";
constexpr std::size_t kBlock = 1 << 20;

struct CNote
{
    CInterruptedSave save;
    CSaveNote sums;
    std::int64_t when = 0; // the note's time, in nanoseconds
};

// The target is everything after the numbers, so its path may hold spaces or line breaks. `used`
// counts the characters sscanf consumed after the magic line, including the white space that
// follows the last number; an absolute path starts with '/', so none of it is swallowed. A
// relative or empty target is refused.
bool ParseNote(const std::string& in, CNote& note)
{
    if (in.compare(0, std::strlen(kNoteMagic), kNoteMagic) != 0)
        return false;
    long long newSize = 0, oldSize = 0;
    unsigned long long newHash = 0, oldHash = 0;
    int used = 0;
    if (std::sscanf(in.c_str() + std::strlen(kNoteMagic), "%lld %llx %lld %llx\n%n", &newSize,
                    &newHash, &oldSize, &oldHash, &used) != 4 ||
        used == 0)
        return false;
    note.sums.m_nNewSize = newSize;
    note.sums.m_nNewHash = newHash;
    note.sums.m_nOldSize = oldSize;
    note.sums.m_nOldHash = oldHash;
    note.save.m_strTarget = in.substr(std::strlen(kNoteMagic) + static_cast<std::size_t>(used));
    return !note.save.m_strTarget.empty() && note.save.m_strTarget[0] == '/';
}

// The copy goes first: a kill between the two calls leaves a note without a copy, which
// FindInterruptedSaves clears away. The other order could leave a copy that no note leads to.
void RemoveNoted(const CInterruptedSave& save)
{
    ::unlink(save.m_strCopy.c_str());
    ::unlink(save.m_strNote.c_str());
}
} // namespace

bool HashFileContent(int fd, std::int64_t& size, std::uint64_t& hash)
{
    // FNV-1a: enough to tell the new text from a torn mix of old and new.
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    hash = 1469598103934665603ull;
    size = 0;
    for (;;)
    {
        // pread with the running size as its offset starts at the beginning wherever the
        // descriptor stands, and leaves its position alone.
        const ssize_t n = ::pread(fd, block.get(), kBlock, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (ssize_t i = 0; i < n; ++i)
            hash = (hash ^ block[i]) * 1099511628211ull;
        size += n;
    }
}

int BeginSaveNote(const std::string& copy, const std::string& target, const CSaveNote& sums)
{
    char head[128];
    std::snprintf(
        head, sizeof head, "%lld %llx %lld %llx\n", static_cast<long long>(sums.m_nNewSize),
        static_cast<unsigned long long>(sums.m_nNewHash), static_cast<long long>(sums.m_nOldSize),
        static_cast<unsigned long long>(sums.m_nOldHash));
    // Made under its own name and locked at once: a start that finds it unlocked and cut short
    // (a kill before it was whole) removes it, and a start that locked it first is noticed here.
    const std::string note = copy + kNoteSuffix;
    const std::string bytes = kNoteMagic + std::string(head) + target;
    const int fd = ::open(note.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Between the open and the lock a start may have locked the empty note, unlinked it and let
    // go. The lock then succeeds on a file without a name, so the name must still lead to the same
    // device and inode.
    struct stat own;
    struct stat named;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &own) != 0 ||
        ::lstat(note.c_str(), &named) != 0 || own.st_dev != named.st_dev ||
        own.st_ino != named.st_ino)
    {
        ::close(fd); // a start took it; whoever has it removes it
        errno = EEXIST;
        return -1;
    }
    // Flushed before returning, so that the note is on disk before the caller begins the copy.
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fdatasync(fd) != 0)
    {
        const int err = errno;
        ::unlink(note.c_str());
        ::close(fd);
        errno = err;
        return -1;
    }
    // Stays open because closing the descriptor would release the lock.
    return fd;
}

// The name is removed while the lock is still held, so a scan cannot find the note unlocked and
// judge it.
void EndSaveNote(const std::string& copy, int note)
{
    ::unlink((copy + kNoteSuffix).c_str());
    if (note >= 0)
        ::close(note);
}

std::vector<CInterruptedSave> FindInterruptedSaves(const std::string& stateFolder)
{
    std::vector<CNote> notes;
    std::vector<int> locks;
    if (DIR* dir = stateFolder.empty() ? nullptr : ::opendir(stateFolder.c_str()))
    {
        const std::size_t suffix = std::strlen(kNoteSuffix);
        while (dirent* e = ::readdir(dir))
        {
            const std::string name = e->d_name;
            if (name.size() <= suffix || name.compare(name.size() - suffix, suffix, kNoteSuffix))
                continue;
            CNote note;
            note.save.m_strNote = stateFolder + "/" + name;
            note.save.m_strCopy =
                note.save.m_strNote.substr(0, note.save.m_strNote.size() - suffix);
            const int fd = OpenPlainFile(note.save.m_strNote, 1 << 20);
            if (fd < 0)
                continue;
            // Held: a save still going on.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            {
                ::close(fd);
                continue;
            }
            // Held until the whole scan is over, so that another start running at the same time
            // passes over these notes.
            locks.push_back(fd);
            std::string text;
            struct stat st;
            if (!ReadSmallFile(note.save.m_strNote, text, 1 << 20) || ::fstat(fd, &st) != 0)
                continue;
            // An unparsable text is removed when it is empty, a beginning of the magic line such
            // as "TARNEL-S", or the magic line with a broken rest. A file with other content that
            // merely ends in the suffix is left alone.
            if (!ParseNote(text, note))
            {
                // Cut short by a kill: its save had not begun the copy yet.
                if (S_ISREG(st.st_mode) && text.size() < 1 << 16 &&
                    (text.empty() || std::string(kNoteMagic).compare(0, text.size(), text) == 0 ||
                     text.compare(0, std::strlen(kNoteMagic), kNoteMagic) == 0))
                    ::unlink(note.save.m_strNote.c_str());
                continue;
            }
            note.when =
                static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            struct stat copy;
            if (::lstat(note.save.m_strCopy.c_str(), &copy) != 0)
            {
                if (errno == ENOENT)
                    ::unlink(note.save.m_strNote.c_str()); // the save ended after its copy went
                continue;
            }
            if (!S_ISREG(copy.st_mode))
                continue;
            // The size limit is the largest size_t, in effect none. A target that cannot be opened
            // or read does not count as whole, so its copy goes on to the list instead of being
            // removed.
            const int target = OpenPlainFile(note.save.m_strTarget, static_cast<std::size_t>(-1));
            std::int64_t size = 0;
            std::uint64_t hash = 0;
            const bool bWhole = target >= 0 && HashFileContent(target, size, hash) &&
                                ((size == note.sums.m_nOldSize && hash == note.sums.m_nOldHash) ||
                                 (size == note.sums.m_nNewSize && hash == note.sums.m_nNewHash));
            if (target >= 0)
                ::close(target);
            if (bWhole)
                RemoveNoted(note.save);
            else
                notes.push_back(note);
        }
        ::closedir(dir);
    }
    // Newest first; of one target only the newest stays.
    std::sort(notes.begin(), notes.end(),
              [](const CNote& a, const CNote& b) { return a.when > b.when; });
    std::vector<CInterruptedSave> torn;
    // With notes for A at time 30, B at 25 and A at 20, the sorted walk keeps A30 and B25, then
    // finds A in the list already and removes the files of A20.
    for (const CNote& note : notes)
    {
        if (std::any_of(torn.begin(), torn.end(),
                        [&](const CInterruptedSave& s)
                        { return s.m_strTarget == note.save.m_strTarget; }))
            RemoveNoted(note.save);
        else
            torn.push_back(note.save);
    }
    for (int fd : locks)
        ::close(fd);
    return torn;
}

void DiscardInterruptedSave(const CInterruptedSave& save)
{
    RemoveNoted(save);
}
