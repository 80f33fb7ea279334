#pragma once
// The buffer of a Perl document: every change of its modified state is passed on to the
// document, so the framework's save prompt and the " *" in the titles follow every edit, undo
// and save.

#include "textbuffer/TextBuffer.h"

class CPerlDoc;

class CPerlTextBuffer : public CTextBuffer
{
public:
    explicit CPerlTextBuffer(CPerlDoc* owner) : m_pOwnerDoc(owner) {}

    // Keeps the state in the buffer too: Undo and Redo decide it from the buffer's own flag,
    // and back at the saved text they must be able to clear the document's.
    void SetModified(bool modified = true) override;

    // A new line-ending style for the next save. The file on disk no longer matches what a
    // save would write, so no Undo or Redo reaches the saved state any more.
    void ChangeLineEndingStyle(CrlfStyle style);
    // The file on disk no longer holds what was last saved or loaded (another program
    // changed or removed it): the text counts as modified, and no Undo or Redo reaches a
    // saved state any more.
    void MarkUnsaved();

private:
    CPerlDoc* m_pOwnerDoc; // not owned; null only in tests of the buffer alone
};
