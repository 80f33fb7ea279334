// CPerlDoc and the copies of unsaved work: telling the recovery of every change and close,
// and taking back a copy written by a run that ended without saving.

#include "perl/PerlDoc.h"

#include "framework/View.h"

IDocumentRecovery* CPerlDoc::s_pRecovery = nullptr;

void CPerlDoc::OnCloseDocument()
{
    // A close that discards the changes takes the copy with it.
    if (s_pRecovery)
        s_pRecovery->OnDocumentClosed(this);
    CDocument::OnCloseDocument();
}

void CPerlDoc::OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                            int line)
{
    (void)source;
    (void)change;
    (void)flags;
    (void)line;
    NoteChange();
}

void CPerlDoc::OnEditGroupClosed(EditAction action, const char* text)
{
    (void)action;
    (void)text;
}

void CPerlDoc::NoteChange()
{
    if (s_pRecovery)
        s_pRecovery->OnDocumentChanged(this);
}

bool CPerlDoc::RecoverText(const std::string& textPath, CrlfStyle style, const std::string& path)
{
    if (!m_buffer.LoadFile(textPath.c_str(), style))
        return false;
    if (!path.empty())
    {
        SetPathName(path, false);
        ApplyRememberedEncoding(AfxFullPath(path));
    }
    // Nothing of it is on disk under its own name yet.
    m_buffer.MarkUnsaved();
    for (CView* view : m_viewList)
        view->Invalidate(); // a window that showed the file shows the copy
    return true;
}
