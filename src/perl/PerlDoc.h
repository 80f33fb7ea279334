#pragma once
// CPerlDoc holds one Perl file: its text in an embedded buffer and the font all its views
// show it in. Files are read and written by the buffer, never through an archive.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "os/FileStamp.h"
#include "perl/PerlTextBuffer.h"
#include "platform/FileWatch.h"
#include "platform/Types.h"
#include "resources/CommandIds.h"

class CPerlDoc;

// Profile, section "Settings": the line endings of a new document, as a CrlfStyle (0 DOS,
// 1 UNIX, 2 MAC) or its name ("DOS", "UNIX", "MAC", in any case); UNIX for anything else.
constexpr const char* kNewDocumentLineEndingsEntry = "NewDocumentLineEndings";

// The main frame's timer for the files that could not be watched, and how often it checks.
constexpr UINT kFilePollTimerId = 0x5046;
constexpr UINT kFilePollMs = 3000;

// Who keeps copies of unsaved work hears of every change of a document's text or of its
// modified state, and of its close.
class IDocumentRecovery
{
public:
    virtual void OnDocumentChanged(CPerlDoc* doc) = 0;
    virtual void OnDocumentClosed(CPerlDoc* doc) = 0;

protected:
    ~IDocumentRecovery() = default;
};

class CPerlDoc : public CDocument, public ITextBufferListener
{
public:
    CPerlDoc();
    ~CPerlDoc() override;

    void DeleteContents() override;
    // An empty UTF-8 document with the stored line endings for new documents.
    bool OnNewDocument() override;
    static CrlfStyle NewDocumentLineEndings();
    bool OnOpenDocument(const std::string& path) override;
    // A failed save is reported to the user, with the system's reason; the framework's
    // Save and Save As then keep the path name and the modified state as they were.
    bool OnSaveDocument(const std::string& path) override;
    // Also watches the file under the new name.
    void SetPathName(const std::string& path, bool bAddToMRU = true) override;

    // The file on disk (PerlDocDisk.cpp). Another program may change, replace or remove it
    // while it is open. An unmodified document then reads it again in place; a modified one
    // asks whether to read it again or keep its text; a removed file is told once, and the
    // text then counts as unsaved. Nothing happens while the file is as Tarnel last read or
    // wrote it, so Tarnel's own saves raise nothing.
    void CheckFileOnDisk();
    // Every open Perl document checks its file (the main window was activated).
    static void CheckAllFilesOnDisk();
    // Every few seconds (the main frame's kFilePollTimerId): each document whose file could
    // not be watched tries again and checks its file. False when none is left unwatched.
    static bool PollUnwatchedFiles();
    // Reads the file again, keeping each view's caret line and scroll position as far as the
    // new text has them; the undo history is cleared. False (text unchanged) on failure.
    bool ReloadFromDisk();
    const CFileStamp& GetDiskStamp() const { return m_diskStamp; }

    // Unsaved work (PerlDocRecovery.cpp).
    static void SetRecovery(IDocumentRecovery* recovery) { s_pRecovery = recovery; }
    void OnCloseDocument() override;
    // Every change of the text: the copy of unsaved work is due again.
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override;
    void OnEditGroupClosed(EditAction action, const char* text) override;
    // The modified state changed (the buffer tells).
    void NoteChange();
    // Takes the text of a copy written by an earlier run: loaded from textPath in style,
    // under the document's old path (empty: it was never saved) so that Save writes there,
    // and modified. False (nothing changed) when the copy cannot be read.
    bool RecoverText(const std::string& textPath, CrlfStyle style, const std::string& path);

    // Names this document for the run, never again another one: who must find the document
    // later (a tool that finishes, the copy of unsaved work) keeps this, not its address.
    int GetSerial() const { return m_nSerial; }

    // What the views use.
    CPerlTextBuffer* GetBuffer() { return &m_buffer; }
    const LOGFONT& GetFont() const { return m_lf; }
    CrlfStyle GetLineEndingStyle() const { return m_buffer.GetLineEndingStyle(); }

    // Reopen as UTF-8 / Windows-1252: the same bytes read the other way, for every view; the
    // choice is remembered for the file.
    void ToggleEncoding();

    // Every open Perl document takes the font the settings store holds (the Preferences'
    // choice), and its views with it.
    static void ApplyStoredFontToAll();

    // Command handlers.
    void OnSetFont();
    void OnConvertLineEndings();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    // Read Only: the buffer refuses edits while checked; the title says so.
    void OnUpdateConvertLineEndings(CCmdUI* pCmdUI);
    void OnReadOnly();
    void OnUpdateReadOnly(CCmdUI* pCmdUI);
    std::string GetCaptionSuffix() override;

    CPerlTextBuffer m_buffer;
    // Set Font changes it for this document only; a new one starts with the Preferences'
    // font (Courier until one is chosen).
    LOGFONT m_lf;

protected:
    // Before a save over the document's own file: asks when another program changed the
    // file since Tarnel read or wrote it. True to go on.
    bool ConfirmOverwrite(const std::string& path);
    // The encoding the user chose for this file with Reopen, when there is one.
    void ApplyRememberedEncoding(const std::string& fullPath);
    void WatchFile();
    // One box at a time: a check wanted while a box about the files is open waits for it.
    int AskAboutFile(const std::string& text, UINT type);
    static void RunPendingChecks();

    CFileStamp m_diskStamp;     // the file as Tarnel last read or wrote it
    std::string m_strStampPath; // the path m_diskStamp belongs to
    // The user kept this text over a newer file: the next save still asks before replacing it.
    bool m_bKeptOverDisk = false;
    std::unique_ptr<IFileWatch> m_pFileWatch;
    std::string m_strWatchedPath;
    bool m_bUnwatched = false; // the watch was refused: the file is polled instead
    bool m_bCheckPending = false;
    const int m_nSerial;
    static int s_nLastSerial;
    static bool s_bAsking;
    static bool s_bToldUnwatched;
    static IDocumentRecovery* s_pRecovery;

    DECLARE_MESSAGE_MAP()
};

// Calls each for every open Perl document, template by template. The documents are listed
// first, so each may open documents or close its own.
void ForEachPerlDoc(const std::function<void(CPerlDoc&)>& each);
