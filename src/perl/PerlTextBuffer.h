#pragma once
// The buffer of a Perl document: its modified state lives in the document, so the
// framework's save prompt follows every edit, undo and save.

#include "textbuffer/TextBuffer.h"

class CPerlDoc;

class CPerlTextBuffer : public CTextBuffer
{
public:
    explicit CPerlTextBuffer(CPerlDoc* owner) : m_pOwnerDoc(owner) {}

    // Sets the owning document's modified flag instead of the buffer's own.
    void SetModified(bool modified = true) override;

private:
    CPerlDoc* m_pOwnerDoc; // not owned; null only in tests of the buffer alone
};
