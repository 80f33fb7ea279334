// CPerlDoc and the file on disk: watching it, following changes made by other programs,
// and asking before a save replaces such a change.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/Frame.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "perl/PerlDoc.h"
#include "resources/StringTable.h"

bool CPerlDoc::s_bAsking = false;
bool CPerlDoc::s_bToldUnwatched = false;

void CPerlDoc::SetPathName(const std::string& path, bool bAddToMRU)
{
    CDocument::SetPathName(path, bAddToMRU);
    if (m_strStampPath != m_strPathName)
    {
        // A new name (Save As): its file is as this document just wrote or found it.
        m_diskStamp = FileStampOf(m_strPathName);
        m_strStampPath = m_strPathName;
    }
    WatchFile();
}

void CPerlDoc::WatchFile()
{
    if (m_strWatchedPath == m_strPathName && m_pFileWatch)
        return;
    m_pFileWatch.reset();
    m_strWatchedPath = m_strPathName;
    m_bUnwatched = false;
    IFileWatchService* service = FileWatchService();
    if (!service || m_strPathName.empty())
        return;
    m_pFileWatch = service->Watch(m_strPathName, [this] { CheckFileOnDisk(); });
    if (m_pFileWatch)
        return;
    // Refused (most often the system's limit of watches is reached): looked at every few
    // seconds instead, and on every activation as every file is.
    m_bUnwatched = true;
    CFrameWnd* main = AfxGetMainWnd();
    if (!main)
        return;
    main->SetTimer(kFilePollTimerId, kFilePollMs);
    if (!s_bToldUnwatched)
    {
        s_bToldUnwatched = true;
        main->SetMessageText(IDS_FILE_WATCH_LIMITED);
    }
}

bool CPerlDoc::PollUnwatchedFiles()
{
    bool bLeft = false;
    ForEachPerlDoc(
        [&](CPerlDoc& doc)
        {
            if (!doc.m_bUnwatched)
                return;
            doc.m_pFileWatch.reset(); // tried again: watches may have been freed meanwhile
            doc.WatchFile();
            bLeft = bLeft || doc.m_bUnwatched;
            doc.m_bCheckPending = true;
        });
    RunPendingChecks();
    if (!bLeft)
        s_bToldUnwatched = false; // all watched again: a later refusal is told again
    return bLeft;
}

int CPerlDoc::AskAboutFile(const std::string& text, UINT type)
{
    s_bAsking = true;
    const int answer = AfxMessageBox(text, type);
    s_bAsking = false;
    return answer;
}

void CPerlDoc::RunPendingChecks()
{
    // A check may open a box of its own, during which more checks may be wanted.
    for (bool bAgain = true; bAgain && !s_bAsking;)
    {
        bAgain = false;
        ForEachPerlDoc(
            [&](CPerlDoc& doc)
            {
                if (doc.m_bCheckPending)
                {
                    doc.CheckFileOnDisk();
                    bAgain = true;
                }
            });
    }
}

void CPerlDoc::CheckAllFilesOnDisk()
{
    ForEachPerlDoc([](CPerlDoc& doc) { doc.m_bCheckPending = true; });
    RunPendingChecks();
}

void CPerlDoc::CheckFileOnDisk()
{
    if (s_bAsking)
    {
        m_bCheckPending = true;
        return;
    }
    m_bCheckPending = false;
    if (m_strPathName.empty() || m_strStampPath != m_strPathName)
        return;
    const CFileStamp now = FileStampOf(m_strPathName);
    if (now == m_diskStamp)
        return;
    // Seen: whatever the answer, this change is not raised again.
    m_diskStamp = now;
    if (!now.m_bExists)
    {
        // Gone or moved away: the text here is now the only copy.
        m_buffer.MarkUnsaved();
        AskAboutFile(FormatResourceString(IDS_FILE_REMOVED, m_strPathName),
                     MB_OK | MB_ICONEXCLAMATION);
    }
    else if (!IsModified())
    {
        if (ReloadFromDisk())
            if (CFrameWnd* main = AfxGetMainWnd())
                main->SetPassingMessageText(FormatResourceString(IDS_FILE_RELOADED, m_strTitle));
    }
    else if (AskAboutFile(FormatResourceString(IDS_FILE_CHANGED_ASK, m_strPathName),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        ReloadFromDisk();
    else
    {
        m_buffer.MarkUnsaved(); // kept: undoing back no longer gives the file's text
        m_bKeptOverDisk = true;
    }
    RunPendingChecks();
}

bool CPerlDoc::ReloadFromDisk()
{
    const CFileStamp stamp = FileStampOf(m_strPathName);
    errno = 0;
    // Each view keeps its own place in the new text: the buffer tells them it is a reload.
    if (!m_buffer.ReloadFile(m_strPathName.c_str(), CrlfDetect))
    {
        const int error = errno != 0 ? errno : EIO;
        m_diskStamp = stamp;
        m_buffer.MarkUnsaved();
        AskAboutFile(
            FormatResourceString(IDS_FILE_RELOAD_FAILED, m_strPathName, std::strerror(error)),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_diskStamp = stamp;
    m_bKeptOverDisk = false;
    ApplyRememberedEncoding(AfxFullPath(m_strPathName));
    m_buffer.SetModified(false);
    return true;
}

bool CPerlDoc::ConfirmOverwrite(const std::string& path)
{
    const CFileStamp now = FileStampOf(path);
    // A file that is gone has nothing to lose; an unchanged one is Tarnel's own.
    if (!now.m_bExists || (now == m_diskStamp && !m_bKeptOverDisk))
        return true;
    if (AskAboutFile(FormatResourceString(IDS_FILE_OVERWRITE_ASK, path),
                     MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES)
        return true;
    // Not saved: what was reported meanwhile is asked now (read the file again or keep).
    RunPendingChecks();
    return false;
}
