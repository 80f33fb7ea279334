#pragma once
// The single-instance service for tests: locks live in this backend object, so two
// application objects in one test see each other; a message is delivered at once to the
// listener of the lock, inside the sender's call, and its answer is the result.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Instance.h"

class CHeadlessInstanceBackend final : public IInstanceBackend
{
public:
    CHeadlessInstanceBackend();
    ~CHeadlessInstanceBackend() override;

    InstanceLockResult CreateInstanceLock(const std::string& name,
                                          std::unique_ptr<IInstanceLock>& lock) override;
    bool SendToInstance(const std::string& name, const InstanceMessage& message) override;

    bool IsHeld(const std::string& name) const;

    // Test controls and records.
    bool m_bFailLocks = false;            // every lock answers Failed
    std::vector<std::string> m_lockNames; // every name asked for, in order
    std::vector<std::pair<std::string, InstanceMessage>> m_sent;

private:
    class CLock;
    struct Entry
    {
        CLock* pLock = nullptr;
        InstanceMessageHandler handler;
    };
    std::shared_ptr<std::map<std::string, Entry>> m_pLocks; // shared with the locks
};
