#pragma once
// The single-instance service on Qt. The instance name names two files in a folder only
// this user can enter: a lock file (QLockFile, which sees through a lock whose process is
// gone) and a local socket (reachable by this user only) on which a later start hands its
// message to the running one. The running one keeps listening through server errors, holds
// a few connections at a time and drops those that send nothing.

#include <memory>
#include <string>

#include <QString>

#include "platform/Instance.h"

class CQtInstanceBackend final : public IInstanceBackend
{
public:
    // folder: where the lock and the socket live; empty: the user's runtime folder
    // ($XDG_RUNTIME_DIR), or /tmp/tarnel-<uid> made for this user alone.
    explicit CQtInstanceBackend(std::string folder = std::string());

    InstanceLockResult CreateInstanceLock(const std::string& name,
                                          std::unique_ptr<IInstanceLock>& lock) override;
    bool SendToInstance(const std::string& name, const InstanceMessage& message) override;

    // The folder in use, made when needed; empty when there is no safe one.
    QString Folder();
    QString LockPath(const std::string& name);
    QString SocketPath(const std::string& name);

    // How long a later start keeps trying to reach a running one that is still starting.
    int m_nConnectTimeoutMs = 3000;
    // How long it waits for the running one's answer; without one it opens its files itself.
    int m_nAnswerTimeoutMs = 5000;

private:
    std::string m_strFolder;
};
