/*
 * Keeps copies of documents in a folder per run, each as a text file plus an info file that names
 * it. A copy goes through Begin, repeated Step and Finish, or ends in Cancel; flushing, switching
 * and deleting run on one queue thread in the order asked. m_texts belongs to the calling thread
 * and m_onDisk to queued work, so neither needs a lock. A held lock file marks a folder as in use,
 * and FindOrphans takes over folders whose lock is free. Those stay locked until ReleaseOrphans.
 */
#include "app/RecoveryStore.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "os/File.h"
#include "os/PrivateFiles.h"
#include "textbuffer/TextSerializer.h"

namespace
{
// Opens every info file; ParseInfo refuses a file that starts otherwise.
constexpr const char* kInfoMagic = "TARNEL-RECOVERY 1\n";
constexpr const char* kLockName = "lock";
// 1 MiB, the most FindOrphans reads of an info file.
constexpr std::size_t kMaxInfoBytes = 1 << 20;

// The byte count goes ahead of the value, so a path or title may itself contain line breaks. The
// key path with /a/b becomes "path 4", a newline, "/a/b" and a newline.
void AppendField(std::string& out, const char* key, const std::string& value)
{
    out += key;
    out += ' ';
    out += std::to_string(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

// Reads "key length\nbytes\n" at pos.
bool ReadField(const std::string& in, std::size_t& pos, const char* key, std::string& value)
{
    // The key must stand exactly at pos, which makes the order of the fields part of the format.
    const std::string head = std::string(key) + ' ';
    if (in.compare(pos, head.size(), head) != 0)
        return false;
    pos += head.size();
    const auto eol = in.find('\n', pos);
    if (eol == std::string::npos)
        return false;
    char* end = nullptr;
    const unsigned long long length = std::strtoull(in.c_str() + pos, &end, 10);
    // The number must end right at the line break, and the value must fit in what remains, as
    // substr would silently shorten it. For "path 4" and "/a/b", eol is 6 and 5 bytes remain in a
    // 12-byte input, so 4 is accepted.
    if (end != in.c_str() + eol || length > in.size() - eol - 1)
        return false;
    value = in.substr(eol + 1, length);
    pos = eol + 1 + length;
    if (pos >= in.size() || in[pos] != '\n')
        return false;
    // Steps past the closing line break, so pos is where the next field starts: 12 in the example
    // above.
    ++pos;
    return true;
}

// ParseInfo reads the fields in this same order; a change here needs the same change there.
std::string MakeInfo(const std::string& path, const std::string& title, CrlfStyle style,
                     std::int64_t writtenAt, const std::string& textName)
{
    std::string info = kInfoMagic;
    AppendField(info, "path", path);
    AppendField(info, "title", title);
    AppendField(info, "style", std::to_string(static_cast<int>(style)));
    AppendField(info, "written", std::to_string(static_cast<long long>(writtenAt)));
    AppendField(info, "text", textName);
    return info;
}

// On false the entry may be partly filled, so the caller must drop it.
bool ParseInfo(const std::string& in, RecoveryEntry& entry)
{
    if (in.compare(0, std::strlen(kInfoMagic), kInfoMagic) != 0)
        return false;
    std::size_t pos = std::strlen(kInfoMagic);
    std::string style;
    std::string when;
    if (!ReadField(in, pos, "path", entry.m_strPath) ||
        !ReadField(in, pos, "title", entry.m_strTitle) || !ReadField(in, pos, "style", style) ||
        !ReadField(in, pos, "written", when) || !ReadField(in, pos, "text", entry.m_strTextName))
        return false;
    const std::string& text = entry.m_strTextName;
    // The name is later joined to the folder and then renamed or deleted, so it must be a plain
    // name that cannot lead out of the folder.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
        return false;
    // Checked as text before the cast, so the digit arithmetic below yields 0, 1 or 2.
    if (style != "0" && style != "1" && style != "2")
        return false;
    entry.m_nStyle = static_cast<CrlfStyle>(style[0] - '0');
    entry.m_nWrittenAt = std::strtoll(when.c_str(), nullptr, 10);
    return true;
}

// A lock file opened and locked without waiting; -1 when another process holds it.
int TryLock(const std::string& path, bool bCreate)
{
    // O_NONBLOCK keeps the open from hanging on something like a pipe. O_CLOEXEC matters for the
    // lock: a started program that inherited the descriptor would hold it after this process ends.
    const int fd = ::open(
        path.c_str(),
        O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | (bCreate ? O_CREAT : 0), 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    // The lock lives as long as the returned descriptor, which the caller must close. The system
    // frees it when the process dies, and that is how a crashed run is recognised.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Handles a flat folder: a subfolder is not unlinked, and the final rmdir then fails and leaves
// the folder standing.
void RemoveFolderWithFiles(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str()))
    {
        while (dirent* e = ::readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                ::unlink((folder + "/" + e->d_name).c_str());
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}
} // namespace

std::string RecoveryEntry::TextPath() const
{
    return m_strFolder + "/" + m_strTextName;
}

// The info file is named after the serial alone, while the text's name comes from inside the info.
// That lets a new text be written beside the old one.
std::string RecoveryEntry::InfoPath() const
{
    return m_strFolder + "/" + std::to_string(m_nSerial) + ".info";
}

std::string DefaultRecoveryFolder(CFolderProblem* problem)
{
    const std::string state = UserStateFolder(problem);
    if (state.empty())
        return {};
    const std::string folder = state + "/recovery";
    return MakePrivateFolder(folder, problem) ? folder : std::string();
}

// A copy being written: the temporary text file and where in the text writing has got to.
struct CRecoveryStore::CJob
{
    explicit CJob(const CTextBuffer& buffer) : text(buffer, CrlfDetect) {}

    int serial = 0;
    std::string info;
    std::string name; // of the text, in the run's folder
    // Not closed by a destructor: Cancel or Finish must take it over.
    int fd = -1;
    CTextSerializer text; // where in the text writing has got to
    std::string piece;
};

// File work done off the program's thread, one piece after the other.
class CRecoveryStore::CFileQueue
{
public:
    CFileQueue() : m_thread([this] { Run(); }) {}
    ~CFileQueue()
    {
        {
            // Set under the mutex, so the thread cannot check its condition, miss the wake-up and
            // then sleep while join waits for it.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bStop = true;
        }
        m_wake.notify_all();
        m_thread.join(); // what was asked is done first
    }
    void Post(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_work.push_back(std::move(work));
        }
        m_wake.notify_all();
    }
    void Flush()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // m_bBusy is needed because Run takes a piece of work off the queue before doing it: an
        // empty queue alone may still mean a write in progress. Work on the queue must not call
        // this, as it would wait for itself.
        m_idle.wait(lock, [this] { return m_work.empty() && !m_bBusy; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [this] { return m_bStop || !m_work.empty(); });
            // Reached with nothing queued just when stopping, so work posted before the stop is
            // still done.
            if (m_work.empty())
                return;
            std::function<void()> work = std::move(m_work.front());
            m_work.pop_front();
            m_bBusy = true;
            // Unlocked while working, so Post does not wait for the disk.
            lock.unlock();
            work();
            lock.lock();
            m_bBusy = false;
            if (m_work.empty())
                m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_work;
    bool m_bBusy = false;
    bool m_bStop = false;
    std::thread m_thread; // last: it starts once the rest is there
};

CRecoveryStore::CRecoveryStore() = default;

CRecoveryStore::~CRecoveryStore()
{
    // The order matters: Cancel may post work, and the queue must finish before the members its
    // work uses are destroyed. The run's folder is not removed here; Close does that when asked
    // to.
    Cancel();
    m_pQueue.reset();
    ReleaseOrphans();
    if (m_nLock >= 0)
        ::close(m_nLock);
}

bool CRecoveryStore::Open(const std::string& root)
{
    // A store that is already open refuses a second Open.
    if (m_nLock >= 0 || root.empty() || !MakePrivateFolder(root))
        return false;
    std::random_device random;
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        // The process number can come round again, so a random part is added, as in 4321-87654321.
        // A name that exists leads to another attempt, up to 20.
        const std::string name =
            std::to_string(::getpid()) + "-" + std::to_string(random() % 1000000000u);
        // The folder is made under a hidden name and takes its lock before it gets its own:
        // another Tarnel starting at the same moment would otherwise find it without a lock
        // and take it for a crashed run's.
        const std::string making = root + "/." + name;
        const std::string folder = root + "/" + name;
        if (::mkdir(making.c_str(), 0700) != 0)
        {
            if (errno == EEXIST)
                continue;
            return false;
        }
        // The lock belongs to the open file, not to its path, so it is still held after the
        // rename.
        const int lock = TryLock(making + "/" + kLockName, true);
        if (lock < 0 || ::rename(making.c_str(), folder.c_str()) != 0)
        {
            // The clean-up calls may overwrite errno, which the caller uses to explain the
            // failure.
            const int error = errno;
            if (lock >= 0)
                ::close(lock);
            ::unlink((making + "/" + kLockName).c_str());
            ::rmdir(making.c_str());
            errno = error;
            return false;
        }
        m_strRoot = root;
        m_strFolder = folder;
        m_nLock = lock;
        m_pQueue = std::make_unique<CFileQueue>();
        return true;
    }
    return false;
}

void CRecoveryStore::Close(bool bClean)
{
    Cancel();
    m_pQueue.reset(); // everything asked is done first
    ReleaseOrphans();
    if (m_nLock < 0)
        return;
    // Without bClean the folder stays, and once the lock is closed a later start can find its
    // copies.
    if (bClean)
        RemoveFolderWithFiles(m_strFolder);
    ::close(m_nLock);
    m_nLock = -1;
}

std::string CRecoveryStore::NewTextName(int serial)
{
    // The counter grows with each name, so a new text does not overwrite the one the current info
    // points to. With serial 3 and m_nLastText at 6 the result is 3-7.text.
    return std::to_string(serial) + "-" + std::to_string(++m_nLastText) + ".text";
}

std::string CRecoveryStore::InfoPath(int serial) const
{
    return m_strFolder + "/" + std::to_string(serial) + ".info";
}

int CRecoveryStore::WritingSerial() const
{
    // 0 can mean none because serials start above it; Remove and FindOrphans reject 0 as well.
    return m_pJob ? m_pJob->serial : 0;
}

bool CRecoveryStore::Begin(int serial, const CTextBuffer& buffer, const std::string& path,
                           const std::string& title)
{
    // There is one job at a time, so starting another drops the unfinished one, whichever document
    // it was for.
    Cancel();
    if (m_nLock < 0)
        return false;
    auto job = std::make_unique<CJob>(buffer);
    job->serial = serial;
    job->name = NewTextName(serial);
    // Records the line-end style the serializer found, which recovery hands on with the text.
    job->info = MakeInfo(path, title, job->text.Style(),
                         static_cast<std::int64_t>(std::time(nullptr)), job->name);
    // O_EXCL makes an existing file an error instead of writing over it, and 0600 keeps the text
    // private to the user.
    job->fd = ::open((m_strFolder + "/" + job->name).c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (job->fd < 0)
        return false;
    m_pJob = std::move(job);
    return true;
}

// True means there is more to write. False means either the end or a failure; after a failure the
// job is gone, so a caller must check that one still exists before Finish.
bool CRecoveryStore::Step(std::size_t maxBytes)
{
    CJob* job = m_pJob.get();
    if (!job)
        return false;
    job->text.Next(job->piece, maxBytes);
    if (!WriteAll(job->fd, job->piece.data(), job->piece.size()))
    {
        Cancel();
        return false;
    }
    return !job->text.AtEnd();
}

bool CRecoveryStore::Finish()
{
    // The job leaves m_pJob at once, so a new Begin cannot cancel a copy that has been handed
    // over.
    std::unique_ptr<CJob> job = std::move(m_pJob);
    if (!job || !m_pQueue)
        return false;
    // Noted now, before the queued work has run, so a Remove that follows directly knows there is
    // something to delete.
    m_texts[job->serial] = job->name;
    // The work takes copies of the job's values because the job is destroyed when Finish returns.
    // True therefore means handed to the queue, not yet on disk; Flush waits for that.
    m_pQueue->Post(
        [this, fd = job->fd, serial = job->serial, name = job->name, info = job->info]
        {
            // The text and then the info are flushed before the info names the new text, and
            // the folder before the old text goes: a crash at any point leaves one whole copy.
            const std::string text = m_strFolder + "/" + name;
            bool ok = SyncFileData(fd);
            ok = ::close(fd) == 0 && ok;
            // On failure the new text is deleted and m_onDisk is left as it was, still naming the
            // previous text.
            if (!ok || !WriteFileAtomically(InfoPath(serial), info, true))
            {
                ::unlink(text.c_str());
                std::fputs("Tarnel: a copy of unsaved work could not be kept.\n", stderr);
                return;
            }
            std::string& onDisk = m_onDisk[serial];
            // Empty for a document's first copy, when there is nothing to delete. If 3-1.text was
            // on disk and 3-4.text is new, 3-1.text is what goes below.
            const std::string old = onDisk == name ? std::string() : onDisk;
            onDisk = name;
            // If the folder cannot be flushed, the old text is kept, since after a crash the info
            // on disk might still be the one that names it.
            if (!SyncFolder(m_strFolder))
                std::fputs("Tarnel: a copy of unsaved work may not survive a crash.\n", stderr);
            else if (!old.empty())
                ::unlink((m_strFolder + "/" + old).c_str());
        });
    return true;
}

void CRecoveryStore::Cancel()
{
    std::unique_ptr<CJob> job = std::move(m_pJob);
    if (!job)
        return;
    auto drop = [fd = job->fd, text = m_strFolder + "/" + job->name]
    {
        ::close(fd);
        ::unlink(text.c_str());
    };
    // Goes through the queue when there is one, so the caller does not wait for the close and the
    // delete.
    if (m_pQueue)
        m_pQueue->Post(drop);
    else
        drop();
}

void CRecoveryStore::Flush()
{
    if (m_pQueue)
        m_pQueue->Flush();
}

// The whole copy in one call, in pieces of up to 1 MiB.
bool CRecoveryStore::Write(int serial, const CTextBuffer& buffer, const std::string& path,
                           const std::string& title)
{
    if (!Begin(serial, buffer, path, title))
        return false;
    while (Step(1 << 20))
    {
    }
    // A failed Step has cancelled the job, so a missing job here means the copy was not completed.
    return m_pJob && Finish();
}

void CRecoveryStore::Remove(int serial)
{
    if (m_pJob && m_pJob->serial == serial)
        Cancel();
    if (m_nLock < 0 || serial <= 0)
        return;
    // The info first: a text without its info is never offered.
    auto it = m_texts.find(serial);
    // No finished copy was noted for this serial, so there is nothing to queue.
    if (it == m_texts.end())
        return;
    // Queued behind any Finish for the same serial. Done directly, the delete could run first and
    // the waiting work would then put the info back.
    m_pQueue->Post(
        [this, serial, info = InfoPath(serial)]
        {
            ::unlink(info.c_str());
            // Looked up when the work runs, because the name on disk may have changed since Remove
            // was called. It is missing when the earlier write failed.
            const auto text = m_onDisk.find(serial);
            if (text != m_onDisk.end())
            {
                ::unlink((m_strFolder + "/" + text->second).c_str());
                m_onDisk.erase(text);
            }
        });
    m_texts.erase(it);
}

std::vector<RecoveryEntry> CRecoveryStore::FindOrphans()
{
    std::vector<RecoveryEntry> entries;
    if (m_strRoot.empty())
        return entries;
    DIR* root = ::opendir(m_strRoot.c_str());
    if (!root)
        return entries;
    // Folders are gathered and locked first and read afterwards, so the second loop touches none
    // that another run holds.
    std::vector<std::string> folders;
    while (dirent* e = ::readdir(root))
    {
        const std::string name = e->d_name;
        // Hidden names are folders still being made (Open).
        if (name.empty() || name[0] == '.')
            continue;
        const std::string folder = m_strRoot + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is skipped, as are this run's own
        // folder and those of other users.
        if (folder == m_strFolder || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // Folders taken by an earlier call are still locked here; skipping them means a repeated
        // call returns newly found copies alone.
        if (std::any_of(m_orphans.begin(), m_orphans.end(),
                        [&](const auto& o) { return o.first == folder; }))
            continue;
        // Held: a running Tarnel's. Free: its run ended without cleaning up.
        const int lock = TryLock(folder + "/" + kLockName, true);
        if (lock < 0)
            continue;
        // The lock is held until ReleaseOrphans, so another run starting meanwhile does not offer
        // the same copies.
        m_orphans.emplace_back(folder, lock);
        folders.push_back(folder);
    }
    ::closedir(root);
    for (const std::string& folder : folders)
    {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            continue;
        while (dirent* e = ::readdir(dir))
        {
            const std::string name = e->d_name;
            const auto dot = name.find(".info");
            // The name must end in .info with something before it: 12.info passes, while .info and
            // 12.info.tmp do not.
            if (dot == std::string::npos || dot + 5 != name.size() || dot == 0)
                continue;
            RecoveryEntry entry;
            entry.m_strFolder = folder;
            entry.m_nSerial = std::atoi(name.substr(0, dot).c_str());
            // atoi gives 0 for a name that does not start with a number, and such files are
            // ignored.
            if (entry.m_nSerial <= 0)
                continue;
            // Anything but a plain file of a sane size is passed over without being opened
            // for long, and named to the user.
            std::string info;
            if (!ReadSmallFile(entry.InfoPath(), info, kMaxInfoBytes))
            {
                // A file that has vanished since the folder was read is not worth telling the user
                // about.
                if (errno != ENOENT)
                    PassOver(entry.InfoPath(), entry.InfoPath());
                continue;
            }
            struct stat st;
            if (!ParseInfo(info, entry) || ::lstat(entry.TextPath().c_str(), &st) != 0)
                continue;
            if (!S_ISREG(st.st_mode))
            {
                PassOver(entry.InfoPath(), entry.TextPath());
                continue;
            }
            entries.push_back(entry);
        }
        ::closedir(dir);
    }
    // Oldest first, so a copy written at 100 is offered before one written at 250. Equal times
    // fall back to the text's path, which gives a fixed order.
    std::sort(entries.begin(), entries.end(),
              [](const RecoveryEntry& a, const RecoveryEntry& b)
              {
                  return a.m_nWrittenAt != b.m_nWrittenAt ? a.m_nWrittenAt < b.m_nWrittenAt
                                                          : a.TextPath() < b.TextPath();
              });
    return entries;
}

// Moves the text into this run's folder under the new serial instead of copying it. The original
// writing time is kept in the new info.
bool CRecoveryStore::Adopt(const RecoveryEntry& entry, int serial)
{
    if (m_nLock < 0)
        return false;
    const std::string name = NewTextName(serial);
    const std::string text = m_strFolder + "/" + name;
    if (::rename(entry.TextPath().c_str(), text.c_str()) != 0)
        return false;
    if (!WriteFileAtomically(InfoPath(serial), MakeInfo(entry.m_strPath, entry.m_strTitle,
                                                        entry.m_nStyle, entry.m_nWrittenAt, name)))
    {
        ::rename(text.c_str(), entry.TextPath().c_str());
        return false;
    }
    ::unlink(entry.InfoPath().c_str());
    m_texts[serial] = name;
    // Set through the queue because m_onDisk belongs to that thread; the next Finish for this
    // serial then knows which text to delete.
    m_pQueue->Post([this, serial, name] { m_onDisk[serial] = name; });
    return true;
}

// Removes the two files and leaves the folder to ReleaseOrphans.
void CRecoveryStore::Discard(const RecoveryEntry& entry)
{
    ::unlink(entry.InfoPath().c_str());
    ::unlink(entry.TextPath().c_str());
}

// Two records for two uses: the info's path tells ReleaseOrphans not to count that file, and the
// second path is what the user is shown. They differ when the info is fine but its text is not a
// plain file.
void CRecoveryStore::PassOver(const std::string& info, const std::string& what)
{
    m_passedOver.insert(info);
    m_skipped.push_back(what);
}

void CRecoveryStore::ReleaseOrphans()
{
    for (const auto& [folder, lock] : m_orphans)
    {
        // Nothing left that could be offered: the folder goes, its lock last.
        bool bEmpty = true;
        if (DIR* dir = ::opendir(folder.c_str()))
        {
            while (dirent* e = ::readdir(dir))
            {
                const std::string name = e->d_name;
                // An info file still there, as after the answer Cancel, keeps the folder for the
                // next start. One that was passed over does not count, as it could not be offered
                // then either.
                if (name != "." && name != ".." && name != kLockName &&
                    name.find(".info") != std::string::npos &&
                    !m_passedOver.count(folder + "/" + name))
                    bEmpty = false;
            }
            ::closedir(dir);
        }
        if (bEmpty)
            RemoveFolderWithFiles(folder);
        ::close(lock);
    }
    // The locks are closed by now, so their records must go too, or a second call would close the
    // same descriptors again.
    m_orphans.clear();
    m_passedOver.clear();
    m_skipped.clear();
}
