/*
 * Keeps named locks in one map shared by the backend and the locks it hands out. Creating a lock
 * adds its entry, Listen stores a handler there, SendToInstance calls that handler synchronously,
 * and destroying the lock erases the entry, which frees the name.
 */
#include "platform/headless/HeadlessInstance.h"

class CHeadlessInstanceBackend::CLock final : public IInstanceLock
{
public:
    CLock(std::shared_ptr<std::map<std::string, Entry>> locks, std::string name)
        : m_pLocks(std::move(locks)), m_strName(std::move(name))
    {
    }
    ~CLock() override { m_pLocks->erase(m_strName); }

    bool Listen(InstanceMessageHandler handler) override
    {
        (*m_pLocks)[m_strName].handler = std::move(handler);
        return true;
    }

private:
    // Shared ownership lets a lock outlive the backend and still erase its entry.
    std::shared_ptr<std::map<std::string, Entry>> m_pLocks;
    std::string m_strName;
};

CHeadlessInstanceBackend::CHeadlessInstanceBackend()
    : m_pLocks(std::make_shared<std::map<std::string, Entry>>())
{
}

CHeadlessInstanceBackend::~CHeadlessInstanceBackend() = default;

InstanceLockResult
CHeadlessInstanceBackend::CreateInstanceLock(const std::string& name,
                                             std::unique_ptr<IInstanceLock>& lock)
{
    m_lockNames.push_back(name);
    if (m_bFailLocks)
        return InstanceLockResult::Failed;
    if (m_pLocks->count(name))
        return InstanceLockResult::AlreadyExists;
    auto held = std::make_unique<CLock>(m_pLocks, name);
    (*m_pLocks)[name].pLock = held.get();
    lock = std::move(held);
    return InstanceLockResult::Acquired;
}

bool CHeadlessInstanceBackend::SendToInstance(const std::string& name,
                                              const InstanceMessage& message)
{
    m_sent.emplace_back(name, message);
    auto found = m_pLocks->find(name);
    // A lock that is held but has no listener yet also gives false; the message stays in m_sent.
    if (found == m_pLocks->end() || !found->second.handler)
        return false;
    // A copy: the handler may release the lock.
    const InstanceMessageHandler handler = found->second.handler;
    // Remains the result when the handler returns without answering. The callback refers to this
    // local, so it must not be called later.
    bool taken = true;
    handler(message, [&taken](bool answer) { taken = answer; });
    return taken;
}

bool CHeadlessInstanceBackend::IsHeld(const std::string& name) const
{
    return m_pLocks->count(name) != 0;
}
