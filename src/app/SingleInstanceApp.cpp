#include "app/SingleInstanceApp.h"

#include <cstdio>
#include <set>

#include "framework/Document.h"
#include "framework/Frame.h"
#include "framework/MessageBoxBatch.h"
#include "resources/StringTable.h"

std::string MakeInstanceClassName(const std::string& appName, HINSTANCE module, UINT style,
                                  HICON icon, HCURSOR cursor)
{
    // Handles are 32-bit numbers on the platform the format comes from.
    char buffer[64];
    if (icon != 0 || cursor != 0)
        std::snprintf(buffer, sizeof buffer, ":%x:%x:%x:%x", static_cast<unsigned>(module), style,
                      static_cast<unsigned>(cursor), 0u);
    else
        std::snprintf(buffer, sizeof buffer, ":%x:%x", static_cast<unsigned>(module), style);
    return appName + buffer;
}

CSingleInstanceApp::CSingleInstanceApp(const char* appName) : CWinApp(appName) {}

CSingleInstanceApp::~CSingleInstanceApp()
{
    m_hInstanceMutex.reset();
}

bool CSingleInstanceApp::RegisterInstance(UINT icon)
{
    const HINSTANCE module = AfxGetInstanceHandle();
    // The program holds no arrow cursor of its own, so this handle is null.
    const HCURSOR hCursor = LoadCursor(module, IDC_ARROW);
    const HICON hIcon = LoadIcon(module, static_cast<int>(icon));
    m_strInstanceClass = MakeInstanceClassName(m_strAppName, module, CS_DBLCLKS, hIcon, hCursor);

    IInstanceBackend* backend = InstanceBackend();
    const std::string lockName = GetInstanceLockName();
    std::unique_ptr<IInstanceLock> lock;
    const InstanceLockResult result =
        backend ? backend->CreateInstanceLock(lockName, lock) : InstanceLockResult::Failed;
    if (result == InstanceLockResult::AlreadyExists)
    {
        // The running instance opens the files and comes to the front itself.
        const std::vector<InstanceMessage> messages = MakeHandOverMessages();
        std::size_t delivered = 0;
        while (delivered < messages.size() &&
               backend->SendToInstance(lockName, messages[delivered]))
            ++delivered;
        if (delivered == messages.size())
            return false;
        // Better a second window than files that open nowhere.
        DropHandedOverFiles({messages.begin(), messages.begin() + static_cast<long>(delivered)});
        std::fprintf(stderr,
                     "%s is already running but did not take the files; opening them here.\n",
                     m_strAppName.c_str());
    }
    // A lock that cannot be made at all does not keep the user from working.
    if (lock)
    {
        m_hInstanceMutex = std::move(lock);
        m_hInstanceMutex->Listen([this](const InstanceMessage& message, const InstanceReply& reply)
                                 { ReceiveInstanceMessage(message, reply); });
    }

    if (!RegisterInstanceClass(m_strInstanceClass, hIcon, hCursor))
    {
        AfxMessageBox(IDS_REGISTER_CLASS_FAILED, MB_ICONERROR);
        return false;
    }
    return true;
}

bool CSingleInstanceApp::RegisterInstanceClass(const std::string& name, HICON icon, HCURSOR cursor)
{
    (void)icon;
    (void)cursor;
    return !name.empty();
}

std::string CSingleInstanceApp::GetInstanceLockName() const
{
    const std::string display = InstanceDisplayName();
    return display.empty() ? m_strInstanceClass : m_strInstanceClass + "@" + display;
}

std::vector<InstanceMessage> CSingleInstanceApp::MakeHandOverMessages()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    std::vector<InstanceMessage> messages(1);
    messages.back().m_bNewDocument = info.m_bNewDocument;
    for (const std::string& file : info.m_files)
    {
        if (file.empty())
            continue;
        // The receiver's folder may differ. A name longer than the system takes opens
        // nowhere, so it is not sent.
        std::string full = AfxFullPath(file);
        if (full.size() > kMaxInstancePath)
            continue;
        if (messages.back().m_aFiles.size() == kMaxInstanceFiles)
            messages.emplace_back();
        messages.back().m_aFiles.push_back(std::move(full));
    }
    return messages;
}

void CSingleInstanceApp::DropHandedOverFiles(const std::vector<InstanceMessage>& delivered)
{
    std::set<std::string> handedOver;
    bool bNewHandedOver = false;
    for (const InstanceMessage& message : delivered)
    {
        handedOver.insert(message.m_aFiles.begin(), message.m_aFiles.end());
        bNewHandedOver = bNewHandedOver || message.m_bNewDocument;
    }
    if (handedOver.empty() && !bNewHandedOver)
        return;
    // The files as ParseCommandLine tells them from options.
    std::vector<std::string> args;
    bool bOptionsEnded = false;
    for (const std::string& arg : GetCommandLine())
    {
        const bool bOption = !bOptionsEnded && (arg == "--" || (arg.size() > 1 && arg[0] == '-'));
        bOptionsEnded = bOptionsEnded || arg == "--";
        if (bOption ? !(bNewHandedOver && (arg == "--new" || arg == "-new"))
                    : arg.empty() || !handedOver.count(AfxFullPath(arg)))
            args.push_back(arg);
    }
    SetCommandLine(std::move(args));
}

void CSingleInstanceApp::ReceiveInstanceMessage(const InstanceMessage& message,
                                                const InstanceReply& reply)
{
    if (!IsAcceptableInstanceMessage(message))
    {
        reply(false);
        return;
    }
    if (m_waitingMessages.size() >= kMaxWaitingMessages)
    {
        // Files are never lost: their sender opens them. A bare "come forward" or a text
        // can go.
        if (!message.m_aFiles.empty() || message.m_bNewDocument)
        {
            reply(false);
            return;
        }
        ++m_nDroppedMessages;
        reply(true);
        return;
    }
    m_waitingMessages.push_back(message);
    reply(true);
    if (m_bHandlingMessages)
        return; // the loop below, further up the stack, comes to it
    m_bHandlingMessages = true;
    const std::size_t droppedBefore = m_nDroppedMessages;
    while (!m_waitingMessages.empty())
    {
        // What arrived while the previous box was shown is handled together, in one box.
        CMessageBoxBatch batch;
        while (!m_waitingMessages.empty())
        {
            const InstanceMessage next = std::move(m_waitingMessages.front());
            m_waitingMessages.pop_front();
            OnInstanceMessage(next);
        }
    }
    m_bHandlingMessages = false;
    if (m_nDroppedMessages != droppedBefore)
        std::fprintf(stderr, "%s: %zu messages without files from later starts were dropped.\n",
                     m_strAppName.c_str(), m_nDroppedMessages - droppedBefore);
}

void CSingleInstanceApp::OnInstanceMessage(const InstanceMessage& message)
{
    if (m_pMainWnd)
        m_pMainWnd->BringToFront();
    // A later start's files open as its own command line would: a missing one as new.
    for (const std::string& file : message.m_aFiles)
        OpenCommandLineFile(file.c_str());
    if (message.m_bNewDocument)
        OnFileNew();
    if (message.m_strText.empty())
        return;
    if (m_pMainWnd)
    {
        COPYDATASTRUCT data;
        data.cbData = static_cast<DWORD>(message.m_strText.size());
        data.lpData = message.m_strText.data();
        m_pMainWnd->OnCopyData(nullptr, &data);
    }
    else
        AfxMessageBox(message.m_strText, MB_OK);
}
