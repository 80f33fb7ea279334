#include "perl/PerlDoc.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/DocTemplate.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "perl/EditorSettings.h"
#include "perl/EncodingMemory.h"
#include "perl/LineEndingsDialog.h"
#include "platform/CommonDialogs.h"
#include "platform/Profile.h"
#include "resources/StringTable.h"

BEGIN_MESSAGE_MAP(CPerlDoc, CDocument)
ON_COMMAND(ID_SET_FONT, OnSetFont)
ON_COMMAND(ID_CONVERT_LINE_ENDINGS, OnConvertLineEndings)
ON_UPDATE_COMMAND_UI(ID_CONVERT_LINE_ENDINGS, OnUpdateConvertLineEndings)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_COMMAND(ID_READ_ONLY, OnReadOnly)
ON_UPDATE_COMMAND_UI(ID_READ_ONLY, OnUpdateReadOnly)
END_MESSAGE_MAP()

int CPerlDoc::s_nLastSerial = 0;

CPerlDoc::CPerlDoc() : m_buffer(this), m_nSerial(++s_nLastSerial)
{
    m_buffer.AttachView(this);
    m_lf = EditorSettings::Read().font;
}

void CPerlDoc::ApplyStoredFontToAll()
{
    const LOGFONT font = EditorSettings::Read().font;
    ForEachPerlDoc(
        [&font](CPerlDoc& doc)
        {
            doc.m_lf = font;
            doc.UpdateAllViews(nullptr, 0, nullptr);
        });
}

void ForEachPerlDoc(const std::function<void(CPerlDoc&)>& each)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    std::vector<CPerlDoc*> docs;
    for (const auto& t : app->GetDocTemplates())
        for (CDocument* doc : t->GetDocuments())
            if (auto* perl = dynamic_cast<CPerlDoc*>(doc))
                docs.push_back(perl);
    for (CPerlDoc* doc : docs)
        each(*doc);
}

CPerlDoc::~CPerlDoc()
{
    if (s_pRecovery)
        s_pRecovery->OnDocumentClosed(this);
    m_buffer.DetachView(this);
}

void CPerlDoc::DeleteContents()
{
    CDocument::DeleteContents();
    m_buffer.ReleaseText();
}

CrlfStyle CPerlDoc::NewDocumentLineEndings()
{
    // Linux tools want LF: a script saved with CR LF does not even start ("perl\r").
    CWinApp* app = AfxGetApp();
    std::string value = app ? app->GetProfileString("Settings", kNewDocumentLineEndingsEntry, "")
                            : GetProfileString("Settings", kNewDocumentLineEndingsEntry);
    for (char& c : value)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The number of the style, or its name as the status bar shows it (the entry is set by
    // hand).
    if (value == "0" || value == "DOS")
        return CrlfDos;
    if (value == "2" || value == "MAC")
        return CrlfMac;
    return CrlfUnix;
}

bool CPerlDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_buffer.CreateEmpty(NewDocumentLineEndings());
    m_buffer.SetEncoding(TextEncoding::Utf8);
    return true;
}

bool CPerlDoc::OnOpenDocument(const std::string& path)
{
    if (!CDocument::OnOpenDocument(path))
        return false;
    // Taken before reading: a change made while the file is read shows as a difference.
    const CFileStamp stamp = FileStampOf(path);
    errno = 0;
    if (m_buffer.LoadFile(path.c_str(), CrlfDetect))
    {
        m_diskStamp = stamp;
        m_strStampPath = AfxFullPath(path);
        ApplyRememberedEncoding(m_strStampPath);
        return true;
    }
    // A file that was readable a moment ago may still be refused (too large, a read error):
    // the user must hear why nothing opened.
    AfxMessageBox(FormatFileFailure(IDS_OPEN_FAILED, path, errno), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool CPerlDoc::OnSaveDocument(const std::string& path)
{
    const std::string full = AfxFullPath(path);
    const bool bOwnFile = !m_strStampPath.empty() && full == m_strStampPath;
    if (bOwnFile && !ConfirmOverwrite(full))
        return false;
    if (m_buffer.SaveFile(path.c_str(), CrlfDetect, true))
    {
        // What Tarnel wrote is the file as it knows it: its own save is no change.
        if (bOwnFile)
        {
            m_diskStamp = FileStampOf(full);
            m_bKeptOverDisk = false;
        }
        RunPendingChecks(); // what came in while a box was open
        return true;
    }
    // The buffer reports a failure only by its result; the user must hear why. The caller
    // keeps the document's name and its changes.
    AfxMessageBox(FormatFileFailure(IDS_SAVE_FAILED, path, m_buffer.GetLastSaveError()),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CPerlDoc::ApplyRememberedEncoding(const std::string& fullPath)
{
    TextEncoding encoding = TextEncoding::Utf8;
    if (FindRememberedEncoding(fullPath, encoding))
        m_buffer.SetEncoding(encoding);
}

void CPerlDoc::ToggleEncoding()
{
    const TextEncoding encoding = m_buffer.GetEncoding() == TextEncoding::Utf8
                                      ? TextEncoding::Windows1252
                                      : TextEncoding::Utf8;
    m_buffer.SetEncoding(encoding);
    // The file opens this way the next time too; a document never saved has no file yet.
    if (!GetPathName().empty())
        RememberEncoding(AfxFullPath(GetPathName()), encoding);
}

void CPerlDoc::OnSetFont()
{
    CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS);
    dlg.m_cf.lStructSize = 60;
    dlg.m_cf.hwndOwner = nullptr;
    // The dialog opens on the document's font and writes the choice straight into it.
    dlg.m_cf.lpLogFont = &m_lf;
    dlg.m_cf.Flags = CF_SCREENFONTS | CF_ENABLEHOOK | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    if (dlg.DoModal() == IDOK)
        UpdateAllViews(nullptr, 0, nullptr);
}

void CPerlDoc::OnConvertLineEndings()
{
    // Converting changes what a save writes: not in a Read Only document.
    if (m_buffer.IsReadOnly())
        return;
    CLineEndingsDialog dlg;
    dlg.m_nCrlfStyle = m_buffer.GetLineEndingStyle();
    if (dlg.DoModal() != IDOK)
        return;
    // Only the style changes; the next save writes the new endings. Choosing the current
    // style still counts as a change.
    m_buffer.ChangeLineEndingStyle(static_cast<CrlfStyle>(dlg.m_nCrlfStyle));
}

void CPerlDoc::OnUpdateConvertLineEndings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_buffer.IsReadOnly());
}

void CPerlDoc::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    // Save stays enabled whether or not the document is modified.
    (void)pCmdUI;
}

void CPerlDoc::OnReadOnly()
{
    // Clearing it for a file this user may not write is allowed: Save then asks for a new name.
    m_buffer.SetReadOnly(!m_buffer.IsReadOnly());
}

void CPerlDoc::OnUpdateReadOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(m_buffer.IsReadOnly() ? 1 : 0);
}

std::string CPerlDoc::GetCaptionSuffix()
{
    std::string mark;
    if (m_buffer.IsReadOnly() && LoadResourceString(IDS_READ_ONLY_MARK, mark))
        return " " + mark;
    return {};
}
