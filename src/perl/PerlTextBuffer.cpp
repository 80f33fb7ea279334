/*
 * Line-ending changes and outside changes to the file both go through MarkUnsaved, which drops the
 * saved position before SetModified tells the buffer and then the document.
 */
#include "perl/PerlTextBuffer.h"

#include "perl/PerlDoc.h"

void CPerlTextBuffer::SetModified(bool modified)
{
    CTextBuffer::SetModified(modified);
    if (m_pOwnerDoc)
    {
        m_pOwnerDoc->SetModifiedFlag(modified);
        m_pOwnerDoc->NoteChange();
    }
}

void CPerlTextBuffer::ChangeLineEndingStyle(CrlfStyle style)
{
    if (style >= CrlfDos && style <= CrlfMac)
        SetLineEndingStyle(style);
    MarkUnsaved();
}

void CPerlTextBuffer::MarkUnsaved()
{
    m_nSavedPos = -1;
    SetModified(true);
}
