#pragma once
// File watching on Linux: one inotify descriptor read from the Qt event loop. Each watched
// path has a watch on its folder (entries made, removed, renamed, written) and one on the
// file it names now (which follows a link to its target). Reports for a path are held back
// until its events have been quiet a moment, so a program writing a file in many steps
// gives one report; after each report both watches are renewed, since a rename puts
// another file under the path.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <QObject>
#include <QTimer>

#include "platform/FileWatch.h"

class QSocketNotifier;

class CQtFileWatchService final : public QObject, public IFileWatchService
{
public:
    // quietMs: how long a path's events must pause before it is reported.
    explicit CQtFileWatchService(int quietMs = 100);
    ~CQtFileWatchService() override;

    std::unique_ptr<IFileWatch> Watch(const std::string& path,
                                      std::function<void()> onChange) override;
    // One watch on the folder itself: any event about its entries reports it.
    std::unique_ptr<IFileWatch> WatchFolder(const std::string& path,
                                            std::function<void()> onChange) override;
    // At most n inotify watches from here on, refused as the system refuses them past its
    // limit (fs.inotify.max_user_watches), so that tests can meet a watch that fails.
    void SetWatchLimit(int n) { m_nWatchLimit = n; }

private:
    class CWatch;
    struct Entry
    {
        std::string path;
        std::string folder;
        std::string name;
        std::function<void()> onChange;
        int folderWd = -1;
        int fileWd = -1;
        bool bWholeFolder = false; // WatchFolder's: the folder is path, every entry counts
    };

    void ReadEvents();
    void Report();
    void Arm(Entry& entry);
    void Disarm(Entry& entry);
    int Acquire(const std::string& path, bool bFolder);
    void Release(int wd);
    void MarkDirty(int id);
    void Drop(int id);

    int m_nFd = -1;
    QSocketNotifier* m_pNotifier = nullptr;
    QTimer m_quiet;
    std::map<int, Entry> m_entries;
    std::map<int, int> m_wdUses; // inotify watch -> entries using it
    std::set<int> m_dirty;       // entries to report
    int m_nNext = 1;
    int m_nWatchLimit = -1; // none
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
