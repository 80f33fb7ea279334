#pragma once
// CSingleInstanceApp: the application object's base that keeps the program to one running
// instance per user and display. The instance name, made from the application name and the
// program's module, and the display name a per-user lock held for the whole run and the
// channel on which a later start hands its files to the running instance before it ends.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "framework/WinApp.h"
#include "platform/Instance.h"
#include "platform/Process.h"

// Class style: the window gets double clicks.
constexpr UINT CS_DBLCLKS = 0x0008;

// "%s:%x:%x:%x:%x" (application name, module, style, cursor, 0) when the icon or the cursor
// is there, else "%s:%x:%x" (application name, module, style).
std::string MakeInstanceClassName(const std::string& appName, HINSTANCE module, UINT style,
                                  HICON icon, HCURSOR cursor);

class CSingleInstanceApp : public CWinApp
{
public:
    explicit CSingleInstanceApp(const char* appName = nullptr);
    ~CSingleInstanceApp() override; // releases the lock

    // True when this process is the only instance (or no lock can be made at all, or the
    // running instance cannot be reached, so that this start opens its files itself) and the
    // instance class is registered. False for a later start, after handing its files over.
    bool RegisterInstance(UINT icon);
    std::string GetInstanceClassName() const { return m_strInstanceClass; }
    // The lock's and the channel's name: the instance class and the display.
    std::string GetInstanceLockName() const;

    // What the channel delivers, answered through reply before it is handled. Messages are
    // handled one at a time, in order: one that arrives while another is handled (in a box's
    // event loop) waits its turn. What the waiting messages cannot do (files that do not
    // open) is said in one box. When too many wait, a message naming files is refused (its
    // sender opens them itself) and one without files is dropped and counted. A message
    // beyond what a later start may send is refused without a word.
    void ReceiveInstanceMessage(const InstanceMessage& message, const InstanceReply& reply);
    // Messages without files dropped so far because too many waited.
    std::size_t DroppedInstanceMessages() const { return m_nDroppedMessages; }
    // A later start's message: the main window comes to the front, the files open and the
    // text is shown as the main frame shows received data.
    virtual void OnInstanceMessage(const InstanceMessage& message);
    // What this start hands to the running instance: the files its command line names,
    // as absolute, normalised paths, kMaxInstanceFiles to a message. Always one message at
    // least, which brings the running instance forward.
    std::vector<InstanceMessage> MakeHandOverMessages();

protected:
    // The child frames' window class. This platform has no class registry, so nothing can
    // fail here; the check stays for a platform that has one.
    virtual bool RegisterInstanceClass(const std::string& name, HICON icon, HCURSOR cursor);

    std::unique_ptr<IInstanceLock> m_hInstanceMutex; // null when none is held
    std::string m_strInstanceClass;

private:
    // A later start whose messages were not all taken opens the rest itself: its command
    // line loses the files handed over, and the new document when that went too.
    void DropHandedOverFiles(const std::vector<InstanceMessage>& delivered);

    // Messages received and not handled yet; no more than this many wait.
    static constexpr std::size_t kMaxWaitingMessages = 256;
    std::size_t m_nDroppedMessages = 0;
    std::deque<InstanceMessage> m_waitingMessages;
    bool m_bHandlingMessages = false;
};
