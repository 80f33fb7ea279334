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

// Whether the two descriptors hold the same bytes.
bool SameContent(int a, int b)
{
    std::unique_ptr<char[]> left(new char[kBlock]);
    std::unique_ptr<char[]> right(new char[kBlock]);
    for (off_t at = 0;;)
    {
        const ssize_t n = ::pread(a, left.get(), kBlock, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        ssize_t m = 0;
        while (m < n)
        {
            const ssize_t k = ::pread(b, right.get() + m, static_cast<std::size_t>(n - m), at + m);
            if (k < 0 && errno == EINTR)
                continue;
            if (k <= 0)
                break;
            m += k;
        }
        if (m != n || std::memcmp(left.get(), right.get(), static_cast<std::size_t>(n)) != 0)
            return false;
        if (n == 0)
        {
            char extra;
            return ::pread(b, &extra, 1, at) == 0;
        }
        at += n;
    }
}

struct CNote
{
    CInterruptedSave save;
    std::int64_t newSize = 0;
    std::uint64_t newHash = 0;
    std::int64_t when = 0; // the note's time, in nanoseconds
};

bool ParseNote(const std::string& in, CNote& note)
{
    if (in.compare(0, std::strlen(kNoteMagic), kNoteMagic) != 0)
        return false;
    const char* p = in.c_str() + std::strlen(kNoteMagic);
    char* end = nullptr;
    note.newSize = std::strtoll(p, &end, 10);
    if (end == p || *end != ' ')
        return false;
    p = end + 1;
    note.newHash = std::strtoull(p, &end, 16);
    if (end == p || *end != '\n')
        return false;
    note.save.m_strTarget.assign(end + 1);
    return !note.save.m_strTarget.empty() && note.save.m_strTarget[0] == '/';
}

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

int BeginSaveNote(const std::string& copy, const std::string& target, std::int64_t newSize,
                  std::uint64_t newHash)
{
    char head[64];
    std::snprintf(head, sizeof head, "%lld %llx\n", static_cast<long long>(newSize),
                  static_cast<unsigned long long>(newHash));
    // Locked before it has its name, so that no start ever judges a save still going on.
    const std::string note = copy + kNoteSuffix;
    const std::string temp = note + ".tmp";
    const std::string bytes = kNoteMagic + std::string(head) + target;
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, bytes.data(), bytes.size()) ||
        ::fdatasync(fd) != 0 || ::rename(temp.c_str(), note.c_str()) != 0)
    {
        ::close(fd);
        ::unlink(temp.c_str());
        return -1;
    }
    return fd;
}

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
            locks.push_back(fd);
            std::string text;
            struct stat st;
            if (!ReadSmallFile(note.save.m_strNote, text, 1 << 20) || !ParseNote(text, note) ||
                ::fstat(fd, &st) != 0)
                continue;
            note.when = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            const int copy = OpenPlainFile(note.save.m_strCopy, static_cast<std::size_t>(-1));
            if (copy < 0)
            {
                if (errno == ENOENT)
                    ::unlink(note.save.m_strNote.c_str()); // the save ended after its copy went
                continue;
            }
            const int target = OpenPlainFile(note.save.m_strTarget, static_cast<std::size_t>(-1));
            std::int64_t size = 0;
            std::uint64_t hash = 0;
            const bool bIntact = target >= 0 && (SameContent(copy, target) ||
                                                 (HashFileContent(target, size, hash) &&
                                                  size == note.newSize && hash == note.newHash));
            if (target >= 0)
                ::close(target);
            ::close(copy);
            if (bIntact)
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
