#pragma once
// File watching for tests: every watched path is recorded, and the test says when a path
// changed (after changing the file on disk itself), as the real backend would report it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileWatch.h"

class CRecordingFileWatchService final : public IFileWatchService
{
public:
    CRecordingFileWatchService();
    ~CRecordingFileWatchService() override;

    std::unique_ptr<IFileWatch> Watch(const std::string& path,
                                      std::function<void()> onChange) override;
    // Recorded as Watch records a path: Trigger(folder) tells it.
    std::unique_ptr<IFileWatch> WatchFolder(const std::string& path,
                                            std::function<void()> onChange) override;

    // The paths watched now, in the order the watches were made (one entry per watch).
    std::vector<std::string> Watched() const;
    // Reports a change of path to every watch of it; answers how many were told. A watch
    // dropped by an earlier report of the same call is not told.
    int Trigger(const std::string& path);
    // Reports a change to every watch, as after the main window was away a while.
    int TriggerAll();
    // While set, every new watch is refused (null), as when the system's limit is reached.
    void SetRefusing(bool bRefuse) { m_bRefusing = bRefuse; }

private:
    class CWatch;
    struct Entry
    {
        std::string path;
        std::function<void()> onChange;
    };
    int TriggerIf(const std::function<bool(const Entry&)>& which);

    std::map<int, Entry> m_entries; // by watch number, in creation order
    int m_nNext = 1;
    bool m_bRefusing = false;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};
