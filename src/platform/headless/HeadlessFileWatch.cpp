/*
 * Keeps a list of watched paths with their callbacks and runs those callbacks when a test asks.
 * Watch files an entry under a fresh number and hands back a CWatch, whose destruction takes the
 * entry out again. Both trigger calls go through TriggerIf, which picks entries by a condition and
 * calls them one by one.
 */
#include "platform/headless/HeadlessFileWatch.h"

class CRecordingFileWatchService::CWatch final : public IFileWatch
{
public:
    CWatch(CRecordingFileWatchService* service, int id)
        : m_pService(service), m_pAlive(service->m_pAlive), m_nId(id)
    {
    }
    ~CWatch() override
    {
        // The flag is read before m_pService is used, because that pointer dangles once the
        // service is destroyed.
        if (*m_pAlive)
            m_pService->m_entries.erase(m_nId);
    }

private:
    CRecordingFileWatchService* m_pService;
    std::shared_ptr<bool> m_pAlive; // a watch may outlive a test's service
    int m_nId;
};

CRecordingFileWatchService::CRecordingFileWatchService() = default;

CRecordingFileWatchService::~CRecordingFileWatchService()
{
    *m_pAlive = false;
}

std::unique_ptr<IFileWatch> CRecordingFileWatchService::Watch(const std::string& path,
                                                              std::function<void()> onChange)
{
    if (m_bRefusing)
        return nullptr;
    // Numbers only grow and are not reused, so an old watch cannot erase a newer entry.
    const int id = m_nNext++;
    m_entries[id] = Entry{path, std::move(onChange)};
    return std::make_unique<CWatch>(this, id);
}

std::unique_ptr<IFileWatch> CRecordingFileWatchService::WatchFolder(const std::string& path,
                                                                    std::function<void()> onChange)
{
    return Watch(path, std::move(onChange));
}

std::vector<std::string> CRecordingFileWatchService::Watched() const
{
    std::vector<std::string> paths;
    for (const auto& [id, entry] : m_entries)
        paths.push_back(entry.path);
    return paths;
}

int CRecordingFileWatchService::Trigger(const std::string& path)
{
    return TriggerIf([&](const Entry& e) { return e.path == path; });
}

int CRecordingFileWatchService::TriggerAll()
{
    return TriggerIf([](const Entry&) { return true; });
}

int CRecordingFileWatchService::TriggerIf(const std::function<bool(const Entry&)>& which)
{
    // The numbers are gathered first because a callback may add or drop watches while the map
    // would be walked. A watch added by a callback is not told in this round.
    std::vector<int> ids;
    for (const auto& [id, entry] : m_entries)
        if (which(entry))
            ids.push_back(id);
    int told = 0;
    for (int id : ids)
    {
        auto it = m_entries.find(id);
        if (it == m_entries.end())
            continue;
        const std::function<void()> onChange = it->second.onChange; // it may drop its watch
        ++told;
        onChange();
    }
    return told;
}
