#include "app/RecoveryManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "resources/StringTable.h"

namespace
{
std::vector<CPerlDoc*> OpenPerlDocuments()
{
    std::vector<CPerlDoc*> docs;
    if (CWinApp* app = AfxGetApp())
        for (const auto& t : app->GetDocTemplates())
            for (CDocument* doc : t->GetDocuments())
                if (auto* perl = dynamic_cast<CPerlDoc*>(doc))
                    docs.push_back(perl);
    return docs;
}

} // namespace

CRecoveryManager::~CRecoveryManager()
{
    CPerlDoc::SetRecovery(nullptr);
}

bool CRecoveryManager::Start(const std::string& root, CWnd* timerWnd)
{
    m_pTimerWnd = timerWnd;
    if (!m_store.Open(root))
        return false;
    CPerlDoc::SetRecovery(this);
    return true;
}

void CRecoveryManager::Stop(bool bClean)
{
    CPerlDoc::SetRecovery(nullptr);
    if (m_pTimerWnd && m_bArmed)
        m_pTimerWnd->KillTimer(kRecoveryTimerId);
    m_bArmed = false;
    m_pWriting = nullptr;
    m_store.Close(bClean);
}

void CRecoveryManager::Unwrite(CPerlDoc* doc)
{
    if (m_pWriting == doc)
    {
        m_store.Cancel();
        m_pWriting = nullptr;
    }
    if (doc->m_bRecoveryWritten)
        m_store.Remove(doc->m_nRecoverySerial);
    doc->m_bRecoveryWritten = false;
}

void CRecoveryManager::OnDocumentChanged(CPerlDoc* doc)
{
    // Back at the saved text (a save, an undo): no copy is needed.
    if (!doc->IsModified() && (doc->m_bRecoveryWritten || m_pWriting == doc))
        Unwrite(doc);
    if (!m_bArmed && doc->IsModified())
        Schedule();
}

void CRecoveryManager::OnDocumentClosed(CPerlDoc* doc)
{
    Unwrite(doc);
}

void CRecoveryManager::Schedule()
{
    if (!m_pTimerWnd)
        return;
    int wait = -1;
    if (m_pWriting)
        wait = 0; // the next piece at the next turn of the loop
    else
    {
        const auto now = std::chrono::steady_clock::now();
        for (CPerlDoc* doc : OpenPerlDocuments())
        {
            if (!doc->IsModified() ||
                (doc->m_bRecoveryWritten && doc->m_nRecoveredVersion == doc->m_nVersion))
                continue;
            const auto rested =
                std::chrono::duration_cast<std::chrono::milliseconds>(now - doc->m_tLastChange)
                    .count();
            const int left = static_cast<int>(std::max<long long>(0, m_nDelayMs - rested));
            wait = wait < 0 ? left : std::min(wait, left);
        }
    }
    if (wait < 0)
    {
        if (m_bArmed)
            m_pTimerWnd->KillTimer(kRecoveryTimerId);
        m_bArmed = false;
        return;
    }
    m_pTimerWnd->SetTimer(kRecoveryTimerId, static_cast<UINT>(wait));
    m_bArmed = true;
}

void CRecoveryManager::OnTimer()
{
    if (!m_store.IsOpen())
        return;
    if (m_pWriting)
    {
        CPerlDoc* doc = m_pWriting;
        if (doc->m_nVersion != m_nWritingVersion || !doc->IsModified())
        {
            // Changed while being written: the next rest writes it again.
            m_store.Cancel();
            m_pWriting = nullptr;
        }
        else if (!m_store.Step(m_nPieceBytes))
        {
            m_pWriting = nullptr;
            if (m_store.IsWriting() && m_store.Finish())
            {
                doc->m_bRecoveryWritten = true;
                doc->m_nRecoveredVersion = m_nWritingVersion;
            }
            else
            {
                // A failure (a full disk): tried again after the next change.
                std::fputs("Tarnel: a copy of unsaved work could not be written.\n", stderr);
                doc->m_nRecoveredVersion = m_nWritingVersion;
            }
        }
        Schedule();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    for (CPerlDoc* doc : OpenPerlDocuments())
    {
        if (!doc->IsModified() ||
            (doc->m_bRecoveryWritten && doc->m_nRecoveredVersion == doc->m_nVersion) ||
            now - doc->m_tLastChange < std::chrono::milliseconds(m_nDelayMs))
            continue;
        if (doc->m_nRecoverySerial == 0)
            doc->m_nRecoverySerial = m_store.NewSerial();
        if (!m_store.Begin(doc->m_nRecoverySerial, doc->m_buffer, doc->GetPathName(),
                           doc->GetTitle()))
        {
            doc->m_nRecoveredVersion = doc->m_nVersion;
            continue;
        }
        m_pWriting = doc;
        m_nWritingVersion = doc->m_nVersion;
        break;
    }
    Schedule();
}

void CRecoveryManager::OfferRecovery(CWinApp* app)
{
    if (!m_store.IsOpen() || !app)
        return;
    for (const RecoveryEntry& entry : m_store.FindOrphans())
    {
        const std::string name = entry.m_strPath.empty() ? entry.m_strTitle : entry.m_strPath;
        char when[64] = "";
        const std::time_t t = static_cast<std::time_t>(entry.m_nWrittenAt);
        if (std::tm local; localtime_r(&t, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        const int answer = AfxMessageBox(FormatResourceString(IDS_RECOVER_ASK, name, when),
                                         MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES)
        {
            if (!Recover(app, entry))
                AfxMessageBox(FormatResourceString(IDS_RECOVER_FAILED, name, ""),
                              MB_OK | MB_ICONEXCLAMATION);
        }
        else if (answer == IDNO)
            CRecoveryStore::Discard(entry);
    }
    m_store.ReleaseOrphans();
}

bool CRecoveryManager::Recover(CWinApp* app, const RecoveryEntry& entry)
{
    CDocTemplate* pTemplate =
        app->GetDocTemplates().empty() ? nullptr : app->GetDocTemplates().front().get();
    if (!pTemplate)
        return false;
    // A file the command line opened already takes the copy in its own window.
    CPerlDoc* doc = nullptr;
    if (!entry.m_strPath.empty())
        if (auto* open = dynamic_cast<CPerlDoc*>(pTemplate->FindOpenDocument(entry.m_strPath));
            open && !open->IsModified())
            doc = open;
    const bool bNew = doc == nullptr;
    if (bNew)
        doc = dynamic_cast<CPerlDoc*>(pTemplate->OpenDocumentFile(nullptr));
    if (!doc)
        return false;
    if (!doc->RecoverText(entry.TextPath(), entry.m_nStyle, entry.m_strPath))
    {
        if (bNew)
            doc->OnCloseDocument();
        return false;
    }
    // The copy stays, as this run's copy of the document, until it is saved.
    const int serial = m_store.NewSerial();
    if (m_store.Adopt(entry, serial))
    {
        doc->m_nRecoverySerial = serial;
        doc->m_bRecoveryWritten = true;
        doc->m_nRecoveredVersion = doc->m_nVersion;
    }
    return true;
}
