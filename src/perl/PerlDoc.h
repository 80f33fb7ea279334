#pragma once
// CPerlDoc holds one Perl file: its text in an embedded buffer and the font all its views
// show it in. Files are read and written by the buffer, never through an archive.

#include <string>

#include "perl/PerlTextBuffer.h"
#include "platform/CmdUI.h"
#include "platform/Document.h"
#include "platform/Types.h"
#include "resources/CommandIds.h"

class CPerlDoc : public CDocument
{
public:
    CPerlDoc();
    ~CPerlDoc() override;

    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    // A failed save is reported to the user, with the system's reason; the framework's
    // Save and Save As then keep the path name and the modified state as they were.
    bool OnSaveDocument(const std::string& path) override;

    // What the views use.
    CPerlTextBuffer* GetBuffer() { return &m_buffer; }
    const LOGFONT& GetFont() const { return m_lf; }
    CrlfStyle GetLineEndingStyle() const { return m_buffer.GetLineEndingStyle(); }

    // Command handlers.
    void OnSetFont();
    void OnConvertLineEndings();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    // Read Only: the buffer refuses edits while checked; the title says so.
    void OnReadOnly();
    void OnUpdateReadOnly(CCmdUI* pCmdUI);
    std::string GetCaptionSuffix() override;

    CPerlTextBuffer m_buffer;
    LOGFONT m_lf; // not saved: every document starts with Courier

    DECLARE_MESSAGE_MAP()
};
