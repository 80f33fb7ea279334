/*
 * Decides when unsaved text is copied and leaves the file work to CRecoveryStore. Document notices
 * raise a version number and arm one timer; OnTimer then starts a copy of a rested document and
 * pushes it on piece by piece, dropping it when the version moves. Schedule is the one place that
 * sets the timer, so the paths that change what is due end there. Start must succeed before
 * notices arrive, and Stop unhooks them before the store closes. OfferRecovery handles what
 * earlier runs left, and a recovered copy becomes this run's own.
 */
#include "app/RecoveryManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "framework/DocTemplate.h"
#include "framework/Frame.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "os/InterruptedSave.h"
#include "resources/StringTable.h"

namespace
{
// Looks the document up by serial because it may have closed since the last timer turn, when a
// kept pointer would dangle. Null means it is gone.
CPerlDoc* FindDocument(int serial)
{
    CPerlDoc* found = nullptr;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (doc.GetSerial() == serial)
                found = &doc;
        });
    return found;
}
} // namespace

CRecoveryManager::~CRecoveryManager()
{
    CPerlDoc::SetRecovery(nullptr);
}

bool CRecoveryManager::Start(const std::string& root, CWnd* timerWnd, CFolderProblem* problem)
{
    m_pTimerWnd = timerWnd;
    if (!m_store.Open(root))
    {
        // A fault already noted is kept; this fills in the general one, with EIO when errno holds
        // nothing.
        if (problem && problem->m_nFault == FolderFault::None)
            NoteFolderProblem(problem, root, FolderFault::CannotMake, errno != 0 ? errno : EIO);
        return false;
    }
    // Hooked up after the folder is open, so a failed Start leaves the documents without a
    // recovery listener.
    CPerlDoc::SetRecovery(this);
    return true;
}

void CRecoveryManager::Stop(bool bClean)
{
    // Unhooked first: documents that close after this must not reach Unwrite and alter the copies
    // while the store shuts down.
    CPerlDoc::SetRecovery(nullptr);
    if (m_pTimerWnd && m_bArmed)
        m_pTimerWnd->KillTimer(kRecoveryTimerId);
    m_bArmed = false;
    m_nWriting = 0;
    // Close cancels a copy still being written, which is why m_nWriting is simply reset above.
    m_store.Close(bClean);
}

void CRecoveryManager::ReportRefusedFolder(const CFolderProblem& problem)
{
    std::string why;
    // The first three faults have fixed texts; the rest are explained by the system's words for
    // m_nError.
    switch (problem.m_nFault)
    {
    case FolderFault::Link:
        LoadResourceString(IDS_FOLDER_IS_LINK, why);
        break;
    case FolderFault::OtherOwner:
        LoadResourceString(IDS_FOLDER_OTHER_OWNER, why);
        break;
    case FolderFault::NotFolder:
        LoadResourceString(IDS_FOLDER_NOT_FOLDER, why);
        break;
    case FolderFault::None:
    case FolderFault::CannotMake:
        why = FormatResourceString(IDS_FOLDER_CANNOT_MAKE, std::strerror(problem.m_nError));
        break;
    }
    std::fprintf(stderr, "Tarnel: no copies of unsaved work are kept: %s %s\n",
                 problem.m_strFolder.c_str(), why.c_str());
    if (CFrameWnd* main = AfxGetMainWnd())
        main->SetMessageText(FormatResourceString(IDS_RECOVERY_OFF, problem.m_strFolder, why));
    AfxMessageBox(FormatResourceString(IDS_RECOVERY_REFUSED, problem.m_strFolder, why),
                  MB_OK | MB_ICONEXCLAMATION);
}

CRecoveryManager::CDocCopy CRecoveryManager::CopyOf(const CPerlDoc& doc) const
{
    // Looks up without inserting, so asking about an unknown document does not add a record to
    // m_copies.
    const auto it = m_copies.find(doc.GetSerial());
    return it == m_copies.end() ? CDocCopy() : it->second;
}

bool CRecoveryManager::IsDue(CPerlDoc& doc) const
{
    const CDocCopy copy = CopyOf(doc);
    // A copy of version 5 is current while the document is at version 5; the next change makes it
    // 6 and the document due again. An unmodified document is not due, whatever its versions say.
    return doc.IsModified() && !(copy.m_bWritten && copy.m_nWrittenVersion == copy.m_nVersion);
}

void CRecoveryManager::Unwrite(CPerlDoc* doc)
{
    const int serial = doc->GetSerial();
    // The half-written copy is dropped before the finished one, as both may exist for the same
    // serial.
    if (m_nWriting == serial)
    {
        m_store.Cancel();
        m_nWriting = 0;
    }
    const auto it = m_copies.find(serial);
    if (it != m_copies.end() && it->second.m_bWritten)
    {
        m_store.Remove(serial);
        // The record and its version count stay, so a later change is seen as due again.
        it->second.m_bWritten = false;
    }
}

void CRecoveryManager::OnDocumentChanged(CPerlDoc* doc)
{
    CDocCopy& copy = m_copies[doc->GetSerial()];
    // Raising the version also outdates a copy in progress: OnTimer compares it with
    // m_nWritingVersion and cancels.
    ++copy.m_nVersion;
    copy.m_tLastChange = std::chrono::steady_clock::now();
    // Back at the saved text (a save, an undo): no copy is needed.
    if (!doc->IsModified() && (copy.m_bWritten || m_nWriting == doc->GetSerial()))
        Unwrite(doc);
    // An armed timer is left alone instead of being restarted for each keystroke. With a 3000 ms
    // delay, a first change at 0 and another at 2000, it fires at about 3000, finds 1000 ms of
    // rest and is set again for 2000.
    if (!m_bArmed && doc->IsModified())
        Schedule();
}

void CRecoveryManager::OnDocumentClosed(CPerlDoc* doc)
{
    Unwrite(doc);
    m_copies.erase(doc->GetSerial());
}

void CRecoveryManager::Schedule()
{
    if (!m_pTimerWnd)
        return;
    // -1 means that no document is due; 0 is a real wait, meaning at once.
    int wait = -1;
    if (m_nWriting != 0)
        wait = 0; // the next piece at the next turn of the loop
    else
    {
        const auto now = std::chrono::steady_clock::now();
        ForEachPerlDoc(
            [&](CPerlDoc& doc)
            {
                if (!IsDue(doc))
                    return;
                const auto rested = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        now - CopyOf(doc).m_tLastChange)
                                        .count();
                // The remaining rest, not below 0. With a delay of 3000 ms, a document that rested
                // 1200 ms has 1800 left and one that rested 3500 has 0; the smaller value, 0,
                // becomes the wait.
                const int left = static_cast<int>(std::max<long long>(0, m_nDelayMs - rested));
                wait = wait < 0 ? left : std::min(wait, left);
            });
    }
    // Nothing is due, so the timer stops; OnDocumentChanged arms it again at the next
    // modification.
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
    // A copy in progress takes the whole turn: one piece is written and Schedule asks for the next
    // turn, so input is handled in between.
    if (m_nWriting != 0)
    {
        CPerlDoc* doc = FindDocument(m_nWriting);
        CDocCopy* copy = doc ? &m_copies[m_nWriting] : nullptr;
        // The text must not change between pieces, or the copy would mix two states. A closed
        // document, a newer version or a return to the saved text ends the copy.
        if (!copy || copy->m_nVersion != m_nWritingVersion || !doc->IsModified())
        {
            // Changed while being written: the next rest writes it again.
            m_store.Cancel();
            m_nWriting = 0;
        }
        else if (!m_store.Step(m_nPieceBytes))
        {
            m_nWriting = 0;
            // Step returns false both at the end of the text and after a failed write. A failed
            // write has cancelled the job, so IsWriting tells the two apart.
            if (m_store.IsWriting() && m_store.Finish())
            {
                copy->m_bWritten = true;
                copy->m_nWrittenVersion = m_nWritingVersion;
            }
            else
            {
                // A failure (a full disk): tried again after the next change.
                std::fputs("Tarnel: a copy of unsaved work could not be written.\n", stderr);
                copy->m_nWrittenVersion = m_nWritingVersion;
            }
        }
        Schedule();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            // The loop cannot be left early, so a started copy makes the remaining documents
            // return here: one copy runs at a time, and the others wait for later turns.
            if (m_nWriting != 0 || !IsDue(doc) ||
                now - CopyOf(doc).m_tLastChange < std::chrono::milliseconds(m_nDelayMs))
                return;
            CDocCopy& copy = m_copies[doc.GetSerial()];
            if (!m_store.Begin(doc.GetSerial(), doc.m_buffer, doc.GetPathName(), doc.GetTitle()))
            {
                copy.m_nWrittenVersion = copy.m_nVersion;
                return;
            }
            m_nWriting = doc.GetSerial();
            // Remembers which version the pieces belong to, for the check at the start of the next
            // turns.
            m_nWritingVersion = copy.m_nVersion;
        });
    Schedule();
}

bool CRecoveryManager::WriteAllNow()
{
    if (!m_store.IsOpen())
        return false;
    // A half-written copy is thrown away rather than continued. Its document was not marked as
    // written, so it is still due and is written from the start below.
    if (m_nWriting != 0)
    {
        m_store.Cancel();
        m_nWriting = 0;
    }
    bool ok = true;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (!IsDue(doc))
                return;
            CDocCopy& copy = m_copies[doc.GetSerial()];
            bool written =
                m_store.Begin(doc.GetSerial(), doc.m_buffer, doc.GetPathName(), doc.GetTitle());
            // Runs through the pieces without returning to the event loop. The empty body is
            // intended: Step does the work.
            while (written && m_store.Step(m_nPieceBytes))
            {
            }
            written = written && m_store.IsWriting() && m_store.Finish();
            if (written)
            {
                copy.m_bWritten = true;
                copy.m_nWrittenVersion = copy.m_nVersion;
            }
            // One failure makes the result false but does not stop the remaining documents from
            // being written.
            ok = ok && written;
        });
    Schedule();
    return ok;
}

void CRecoveryManager::OfferRecovery(CWinApp* app)
{
    if (!app)
        return;
    // Comes before the IsOpen check because interrupted saves are found through the user's state
    // folder and do not need the store.
    OfferInterruptedSaves(app);
    if (!m_store.IsOpen())
        return;
    const std::vector<RecoveryEntry> entries = m_store.FindOrphans();
    // What was passed over is told once: a line of the first offer, or a box of its own.
    std::string skipped;
    // Skipped is read after FindOrphans, which fills it.
    for (const std::string& path : m_store.Skipped())
        skipped += (skipped.empty() ? "" : ", ") + path;
    if (!skipped.empty())
        skipped = FormatResourceString(IDS_RECOVER_SKIPPED, skipped);
    if (entries.empty() && !skipped.empty())
        AfxMessageBox(skipped, MB_OK | MB_ICONEXCLAMATION);
    for (const RecoveryEntry& entry : entries)
    {
        const std::string name = entry.m_strPath.empty() ? entry.m_strTitle : entry.m_strPath;
        char when[64] = "";
        const std::time_t t = static_cast<std::time_t>(entry.m_nWrittenAt);
        if (std::tm local; localtime_r(&t, &local))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
        std::string ask = FormatResourceString(IDS_RECOVER_ASK, name, when);
        if (!skipped.empty())
            ask += "\n\n" + skipped;
        // Cleared after the first question, so later ones do not repeat the list.
        skipped.clear();
        const int answer = AfxMessageBox(ask, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES)
        {
            if (!Recover(app, entry))
                AfxMessageBox(FormatResourceString(IDS_RECOVER_FAILED, name, ""),
                              MB_OK | MB_ICONEXCLAMATION);
        }
        else if (answer == IDNO)
            CRecoveryStore::Discard(entry);
    }
    // Waits until the questions are answered, since the entries lie in folders whose locks the
    // store holds until here. A copy answered with Cancel still has its info file, which keeps its
    // folder for the next start.
    m_store.ReleaseOrphans();
}

void CRecoveryManager::OfferInterruptedSaves(CWinApp* app)
{
    for (const CInterruptedSave& save : FindInterruptedSaves(UserStateFolder()))
    {
        const int answer =
            AfxMessageBox(FormatResourceString(IDS_SAVE_INTERRUPTED_ASK, save.m_strTarget),
                          MB_YESNOCANCEL | MB_ICONQUESTION);
        // A failed recovery skips the discard below, so the saved copy remains for another try.
        // Cancel also leaves it in place.
        if (answer == IDYES && !RecoverInto(app, save.m_strCopy, CrlfDetect, save.m_strTarget))
        {
            AfxMessageBox(FormatResourceString(IDS_RECOVER_FAILED, save.m_strTarget),
                          MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (answer == IDYES || answer == IDNO)
            DiscardInterruptedSave(save);
    }
}

CPerlDoc* CRecoveryManager::RecoverInto(CWinApp* app, const std::string& textPath, CrlfStyle style,
                                        const std::string& path)
{
    CDocTemplate* pTemplate =
        app->GetDocTemplates().empty() ? nullptr : app->GetDocTemplates().front().get();
    if (!pTemplate)
        return nullptr;
    // A file the command line opened already takes the copy in its own window.
    CPerlDoc* doc = nullptr;
    // An open document with changes of its own is not reused: the recovered text goes to a new
    // document instead of replacing those edits.
    if (!path.empty())
        if (auto* open = dynamic_cast<CPerlDoc*>(pTemplate->FindOpenDocument(path));
            open && !open->IsModified())
            doc = open;
    const bool bNew = doc == nullptr;
    if (bNew)
        doc = dynamic_cast<CPerlDoc*>(pTemplate->OpenDocumentFile(nullptr));
    if (!doc)
        return nullptr;
    if (!doc->RecoverText(textPath, style, path))
    {
        // Closes just the document made here; one that was already open stays with the user.
        if (bNew)
            doc->OnCloseDocument();
        return nullptr;
    }
    return doc;
}

bool CRecoveryManager::Recover(CWinApp* app, const RecoveryEntry& entry)
{
    CPerlDoc* doc = RecoverInto(app, entry.TextPath(), entry.m_nStyle, entry.m_strPath);
    if (!doc)
        return false;
    // A never saved document keeps its number: "Perl2" is still "Perl2".
    if (entry.m_strPath.empty() && !entry.m_strTitle.empty())
        doc->SetTitle(entry.m_strTitle);
    // The copy stays, as this run's copy of the document, until it is saved.
    if (m_store.Adopt(entry, doc->GetSerial()))
    {
        CDocCopy& copy = m_copies[doc->GetSerial()];
        copy.m_bWritten = true;
        // Whatever version loading the text led to counts as written, so the adopted copy is not
        // written again until the next change.
        copy.m_nWrittenVersion = copy.m_nVersion;
    }
    // True even when Adopt fails: the text is open in a document, and the copy then stays where it
    // was found.
    return true;
}
