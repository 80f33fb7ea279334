/*
 * Reports changes to watched paths through callbacks run from the Qt event loop. Watch and
 * WatchFolder make an entry and arm it with counted inotify watches; ReadEvents matches kernel
 * events to entries and marks them dirty; when the quiet timer runs out, Report arms each dirty
 * entry again and calls its onChange. Destroying the returned handle drops the entry. A shared
 * flag tells the handles and Report whether the service still exists.
 */
#include "platform/qt/QtFileWatch.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

#include <QSocketNotifier>

namespace
{
constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                        IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// "/a/b.txt" splits into "/a" and "b.txt". "/b" gives "/" and "b", since cutting at 0 would leave
// the folder empty.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    const auto slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// The handle given to the caller. It may outlive the service, so it checks the shared flag before
// it touches the service pointer.
class CQtFileWatchService::CWatch final : public IFileWatch
{
public:
    CWatch(CQtFileWatchService* service, int id)
        : m_pService(service), m_pAlive(service->m_pAlive), m_nId(id)
    {
    }
    ~CWatch() override
    {
        if (*m_pAlive)
            m_pService->Drop(m_nId);
    }

private:
    CQtFileWatchService* m_pService;
    std::shared_ptr<bool> m_pAlive;
    int m_nId;
};

CQtFileWatchService::CQtFileWatchService(int quietMs)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, [this] { Report(); });
    m_nFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_nFd < 0)
        return;
    m_pNotifier = new QSocketNotifier(m_nFd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

CQtFileWatchService::~CQtFileWatchService()
{
    *m_pAlive = false;
    // Deleted here and not left to its QObject parent, so that it is gone before its descriptor is
    // closed.
    delete m_pNotifier;
    if (m_nFd >= 0)
        ::close(m_nFd);
}

std::unique_ptr<IFileWatch> CQtFileWatchService::Watch(const std::string& path,
                                                       std::function<void()> onChange)
{
    if (m_nFd < 0 || path.empty() || path[0] != '/')
        return nullptr;
    const int id = m_nNext++;
    Entry& entry = m_entries[id];
    entry.path = path;
    SplitPath(path, entry.folder, entry.name);
    entry.onChange = std::move(onChange);
    Arm(entry);
    // One watch is enough: for a file that does not exist yet, the folder's watch reports its
    // creation.
    if (entry.folderWd < 0 && entry.fileWd < 0)
    {
        m_entries.erase(id);
        return nullptr;
    }
    return std::make_unique<CWatch>(this, id);
}

std::unique_ptr<IFileWatch> CQtFileWatchService::WatchFolder(const std::string& path,
                                                             std::function<void()> onChange)
{
    if (m_nFd < 0 || path.empty() || path[0] != '/')
        return nullptr;
    const int id = m_nNext++;
    Entry& entry = m_entries[id];
    entry.path = entry.folder = path;
    entry.bWholeFolder = true;
    entry.onChange = std::move(onChange);
    Arm(entry);
    if (entry.folderWd < 0)
    {
        m_entries.erase(id);
        return nullptr;
    }
    return std::make_unique<CWatch>(this, id);
}

// inotify gives one number per inode, so entries on the same folder share it and m_wdUses counts
// them.
int CQtFileWatchService::Acquire(const std::string& path, bool bFolder)
{
    const int wd = ::inotify_add_watch(m_nFd, path.c_str(), bFolder ? kFolderEvents : kFileEvents);
    if (wd < 0)
        return -1; // ENOSPC past the system's limit; the path is then watched in part or not
    // A number already counted passes even at the limit; a new one is taken back. With a limit of
    // 2 and two numbers counted, a third is removed again.
    if (m_nWatchLimit >= 0 && !m_wdUses.count(wd) &&
        static_cast<int>(m_wdUses.size()) >= m_nWatchLimit)
    {
        ::inotify_rm_watch(m_nFd, wd);
        errno = ENOSPC;
        return -1;
    }
    ++m_wdUses[wd];
    return wd;
}

void CQtFileWatchService::Release(int wd)
{
    auto it = m_wdUses.find(wd);
    if (it == m_wdUses.end())
        return;
    if (--it->second > 0)
        return;
    m_wdUses.erase(it);
    ::inotify_rm_watch(m_nFd, wd);
}

void CQtFileWatchService::Arm(Entry& entry)
{
    // The new watches first: the system hands back the same number for a watch that stays.
    const int folderWd = Acquire(entry.folder, true);
    const int fileWd = entry.bWholeFolder ? -1 : Acquire(entry.path, false);
    // For a watch that stays, the count goes 1, 2, 1 and does not reach 0. Releasing first would
    // remove the watch and miss events until it was added again.
    Disarm(entry);
    entry.folderWd = folderWd;
    entry.fileWd = fileWd;
}

void CQtFileWatchService::Disarm(Entry& entry)
{
    if (entry.folderWd >= 0)
        Release(entry.folderWd);
    if (entry.fileWd >= 0)
        Release(entry.fileWd);
    entry.folderWd = entry.fileWd = -1;
}

void CQtFileWatchService::Drop(int id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    Disarm(it->second);
    m_entries.erase(it);
    m_dirty.erase(id);
}

void CQtFileWatchService::MarkDirty(int id)
{
    // All entries share the one timer, so an event for one path also delays the report of the
    // others.
    m_dirty.insert(id);
    m_quiet.start(); // restarted by every event: one report once the writing pauses
}

void CQtFileWatchService::ReadEvents()
{
    // Records vary in length: a header of 16 bytes plus a padded name. The buffer holds 16 of the
    // longest, 16 * (16 + 255 + 1) = 4352 bytes.
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;)
    {
        const ssize_t n = ::read(m_nFd, buffer, sizeof buffer);
        if (n <= 0)
            return; // EAGAIN: all read
        for (ssize_t at = 0; at < n;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW)
            {
                // Events were lost: every path may have changed.
                for (const auto& [id, entry] : m_entries)
                    MarkDirty(id);
                continue;
            }
            if (event->mask & IN_IGNORED)
                m_wdUses.erase(event->wd); // the system dropped it (its file is gone)
            // Building from a C string drops the null padding. An empty name means the event is
            // about the watched file or folder itself. With "/a/b.txt" watched, an event for
            // "c.txt" in "/a" is skipped.
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            for (auto& [id, entry] : m_entries)
            {
                if (event->mask & IN_IGNORED)
                {
                    if (entry.folderWd != event->wd && entry.fileWd != event->wd)
                        continue;
                    // Clearing the number keeps the next Arm from releasing a watch the kernel has
                    // already removed.
                    if (entry.folderWd == event->wd)
                        entry.folderWd = -1;
                    if (entry.fileWd == event->wd)
                        entry.fileWd = -1;
                    MarkDirty(id);
                    continue;
                }
                // A folder's event about another entry of it is none of this path's business.
                if (entry.fileWd == event->wd ||
                    (entry.folderWd == event->wd &&
                     (entry.bWholeFolder || name.empty() || name == entry.name)))
                    MarkDirty(id);
            }
        }
    }
}

void CQtFileWatchService::Report()
{
    // Copied and cleared first, as a callback may add or drop watches; entries marked dirty
    // meanwhile wait for the next report.
    std::vector<int> ids(m_dirty.begin(), m_dirty.end());
    m_dirty.clear();
    const std::shared_ptr<bool> alive = m_pAlive;
    for (int id : ids)
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            continue;
        // Another file may stand under the path now, or the path's folder may be back.
        Arm(it->second);
        const std::function<void()> onChange = it->second.onChange; // it may drop its watch
        onChange();
        // The callback may have destroyed the service; alive is a local copy, so the flag can
        // still be read.
        if (!*alive)
            return;
    }
}
