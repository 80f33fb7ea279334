#include "app/SingleInstanceApp.h"

#include <cstdio>

#include "platform/Document.h"
#include "platform/Frame.h"
#include "platform/MsgBox.h"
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
    std::unique_ptr<IInstanceLock> lock;
    const InstanceLockResult result = backend
                                          ? backend->CreateInstanceLock(m_strInstanceClass, lock)
                                          : InstanceLockResult::Failed;
    if (result == InstanceLockResult::AlreadyExists)
    {
        // The running instance opens the files and comes to the front itself.
        if (!backend->SendToInstance(m_strInstanceClass, MakeHandOverMessage()))
            std::fprintf(stderr, "%s is already running and does not answer.\n",
                         m_strAppName.c_str());
        return false;
    }
    // A lock that cannot be made at all does not keep the user from working.
    if (lock)
    {
        m_hInstanceMutex = std::move(lock);
        m_hInstanceMutex->Listen([this](const InstanceMessage& message)
                                 { OnInstanceMessage(message); });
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

InstanceMessage CSingleInstanceApp::MakeHandOverMessage()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    InstanceMessage message;
    for (const std::string& file : info.m_files)
        if (!file.empty())
            message.m_aFiles.push_back(AfxFullPath(file)); // the receiver's folder may differ
    return message;
}

void CSingleInstanceApp::OnInstanceMessage(const InstanceMessage& message)
{
    if (m_pMainWnd)
        m_pMainWnd->BringToFront();
    for (const std::string& file : message.m_aFiles)
        OpenDocumentFile(file.c_str());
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
