#pragma once
// CTextBuffer holds the text of one document as an array of lines, performs every insertion
// and deletion, records undo, loads and saves files, and tells attached views what changed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CmdTarget.h"
#include "platform/Types.h"
#include "textbuffer/LineStore.h"
#include "textbuffer/TextChange.h"
#include "textbuffer/TextEncoding.h"

enum LineFlags : std::uint32_t
{
    LineDigitBookmark0 = 0x00000001,
    LineDigitBookmark1 = 0x00000002,
    LineDigitBookmark2 = 0x00000004,
    LineDigitBookmark3 = 0x00000008,
    LineDigitBookmark4 = 0x00000010,
    LineDigitBookmark5 = 0x00000020,
    LineDigitBookmark6 = 0x00000040,
    LineDigitBookmark7 = 0x00000080,
    LineDigitBookmark8 = 0x00000100,
    LineDigitBookmark9 = 0x00000200,
    LinePlainBookmark = 0x00080000,
    LineBreakpoint = 0x00100000, // the debugger stops here; follows edits as bookmarks do
    LineExecution = 0x00200000,  // where the debugged program is paused (one line at most)
};

constexpr std::uint32_t LineDigitBookmark(int n)
{
    return 1u << n;
}

// Every bookmark bit, numbered and plain.
constexpr std::uint32_t LineAnyBookmark = 0x000003FF | LinePlainBookmark;

enum CrlfStyle : std::int32_t
{
    CrlfDetect = -1,
    CrlfDos = 0,
    CrlfUnix = 1,
    CrlfMac = 2,
};

// The bytes that end a line in each style; CrlfDetect and anything else read as CR LF.
constexpr std::string_view LineEndingOf(CrlfStyle style)
{
    constexpr std::string_view kEndings[] = {"\r\n", "\n", "\r"};
    return style >= CrlfDos && style <= CrlfMac ? kEndings[style] : kEndings[CrlfDos];
}

constexpr std::uint32_t UndoInsertRecord = 0x0001;
constexpr std::uint32_t UndoGroupStart = 0x0100;

// One recorded change. Texts are kept by length, so deleted NUL bytes come back on Undo.
struct UndoRecord
{
    std::uint32_t m_dwFlags = 0; // UndoInsertRecord, UndoGroupStart
    TextPos m_ptStart;
    TextPos m_ptEnd; // just after the text (for a deletion: before it was deleted)
    EditAction m_nAction = EditUnknown;
    std::string m_strText; // lines separated by "\r\n"
    // Deletions only: where in m_strText each line break lies. A deleted line may itself
    // hold CR bytes, so the text alone does not say where the lines ended.
    std::vector<std::int32_t> m_nBreaks;
};

class CTextBuffer : public CCmdTarget
{
    friend class CTextSerializer; // reads the loaded runs of lines

public:
    CTextBuffer();
    ~CTextBuffer() override;

    // Accessors. No range checks: callers pass valid indices.
    int GetLineCount() const;
    int GetLineLength(int line) const;
    const char* GetLineChars(int line) const; // not NUL-terminated; valid until the line changes
    std::uint32_t GetLineFlags(int line) const;
    // Calls each(chars, length) for the lines [first, last] in order; it changes nothing, not
    // even what the buffer read last, so that threads may walk different lines at once.
    template <class Each> void ForEachLine(int first, int last, Each each) const
    {
        m_lines.ForEachLine(first, last, each);
    }
    // The lines [line, result) lie one after another in one stretch of memory (at least the
    // line itself; at most up to limit): a search may scan them in one piece.
    int GetContiguousRunEnd(int line, int limit) const
    {
        return m_lines.ContiguousRunEnd(line, limit);
    }
    bool IsReadOnly() const { return m_bReadOnly; }
    // While set, every edit, Undo and Redo is refused. Loading sets it for a file this user may
    // not write; the user may clear it (saving then asks for a new name).
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }
    bool IsModified() const { return m_bModified; }
    CrlfStyle GetLineEndingStyle() const { return m_nLineEndingStyle; }
    void SetLineEndingStyle(CrlfStyle style) { m_nLineEndingStyle = style; }
    // How the bytes form characters: decided by LoadFile (valid UTF-8 is UTF-8, anything
    // else Windows-1252). Changing it changes no byte; the views are told.
    TextEncoding GetEncoding() const { return m_nEncoding; }
    void SetEncoding(TextEncoding encoding);
    // The range must be ordered; a null separator means "\r\n".
    void GetText(int startLine, int startChar, int endLine, int endChar, std::string& out,
                 const char* separator = nullptr) const;

    // Whole text.
    bool CreateEmpty(CrlfStyle style);
    void ReleaseText();
    bool LoadFile(const char* path, CrlfStyle style = CrlfDetect);
    // LoadFile for the file this text came from, after another program changed it: the views
    // are told it is a reload (they keep their places as far as the new text goes), and each
    // bookmark stays on its line number while that line exists. The history is cleared as by
    // LoadFile. On failure nothing changes.
    bool ReloadFile(const char* path, CrlfStyle style = CrlfDetect);
    bool SaveFile(const char* path, CrlfStyle style = CrlfDetect, bool clearModified = true);
    // Why the last failed SaveFile failed, as an errno value (0 after a successful one).
    int GetLastSaveError() const { return m_nLastSaveError; }

    // Line flags.
    int LineHavingFlag(std::uint32_t flag) const;
    void ChangeLineFlag(int line, std::uint32_t flag, bool set, bool removeFromPreviousLine = true);
    int NextBookmarkedLine(int currentLine) const;
    int PrevBookmarkedLine(int currentLine) const;

    // Editing primitives: the only places where text changes after loading.
    bool InsertTextNoUndo(ITextBufferListener* source, int line, int pos, const char* text,
                          int& endLine, int& endChar);
    bool DeleteTextNoUndo(ITextBufferListener* source, int startLine, int startChar, int endLine,
                          int endChar);

    // Recording edits, undo and redo.
    bool InsertText(ITextBufferListener* source, int line, int pos, const char* text, int& endLine,
                    int& endChar, EditAction action = EditUnknown);
    // The same for text[0, length): NUL bytes are characters too.
    bool InsertText(ITextBufferListener* source, int line, int pos, const char* text,
                    std::size_t length, int& endLine, int& endChar, EditAction action);
    // The same for a text the caller gives up: Undo keeps it, no copy is made (a paste).
    bool InsertText(ITextBufferListener* source, int line, int pos, std::string&& text,
                    int& endLine, int& endChar, EditAction action);
    bool DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                    int endChar, EditAction action = EditUnknown);
    // The same, giving the deleted text as GetText gives it ("\r\n" between lines) in
    // deleted: a copy of the one kept for Undo, as Cut wants for the clipboard.
    bool DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                    int endChar, EditAction action, std::string& deleted);
    // Whole lines moved or copied keep every byte: GetTextWithBreaks gives the range's text
    // with "\r\n" between its lines and where each of those breaks lies, and InsertExactText
    // breaks lines exactly there (a CR byte elsewhere stays in its line, on Redo too).
    void GetTextWithBreaks(int startLine, int startChar, int endLine, int endChar, std::string& out,
                           std::vector<std::int32_t>& breaks) const;
    bool InsertExactText(ITextBufferListener* source, int line, int pos, const std::string& text,
                         const std::vector<std::int32_t>& breaks, int& endLine, int& endChar,
                         EditAction action);
    void OpenUndoGroup(bool mergeWithPrevious = false);
    void CloseUndoGroup(ITextBufferListener* source);
    bool CanUndo() const;
    bool CanRedo() const;
    bool Undo(TextPos& caret);
    bool Redo(TextPos& caret);
    void UndoActionText(std::string& out) const;
    void RedoActionText(std::string& out) const;

    // Views.
    void AttachView(ITextBufferListener* view);
    void DetachView(ITextBufferListener* view);
    // Tells every attached view, in attach order. A view may detach itself while it is told;
    // it must not change the buffer (text or line flags) then: re-entry asserts.
    void NotifyViews(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                     int line = -1);

    virtual bool DescribeAction(EditAction action, std::string& out) const;
    virtual void SetModified(bool modified = true);

    // Inspection and test support.
    // Size of the line's own block; 0 while a loaded line still lies where it was read.
    int GetLineCapacity(int line) const { return m_lines.Capacity(line); }
    int GetUndoLimit() const { return m_nUndoLimit; }
    void SetUndoLimit(int limit) { m_nUndoLimit = limit < 1 ? 1 : limit; }
    int GetUndoRecordCount() const { return static_cast<int>(m_undoRecords.size()); }
    const UndoRecord& GetUndoRecord(int index) const { return m_undoRecords[index]; }
    int GetUndoPosition() const { return m_nUndoPos; }
    // Undo position of the saved text, or -1 when no Undo or Redo can reach it any more.
    int GetSavedPosition() const { return m_nSavedPos; }
    // Checks the line store, the undo history and the modified state; true when consistent.
    bool CheckInvariants() const;
    // Files from s_nLoadInPartsFrom bytes on load in parts of at least s_nLeastLoadPart
    // bytes, one thread each, as many as the cores (s_nLoadThreads when set, at most 8).
    static std::size_t s_nLoadInPartsFrom;
    static std::size_t s_nLeastLoadPart;
    static unsigned s_nLoadThreads;

protected:
    // Appends a record when index is -1, else inserts it before the record at index. A
    // length of -1 means the text's NUL-terminated length.
    void AddLineRecord(const char* text, int length = -1, int index = -1);
    void AppendToLine(int line, const char* text, int length = -1);
    void PushUndoRecord(bool insert, TextPos start, TextPos end, const char* text,
                        EditAction action);

    bool m_bReadOnly = false;
    bool m_bModified = false;
    CrlfStyle m_nLineEndingStyle = CrlfDos;
    TextEncoding m_nEncoding = TextEncoding::Windows1252;
    int m_nLastSaveError = 0;
    int m_nUndoLimit = 1024;
    CLineStore m_lines;
    std::deque<UndoRecord> m_undoRecords;
    int m_nUndoPos = 0;
    int m_nSavedPos = 0;
    bool m_bGroupOpen = false;
    bool m_bNextOpensGroup = false;
    bool m_bGroupRecorded = false;             // the open group has a record
    int m_nLastGroupStart = -1;                // index of the newest record starting a group
    std::vector<ITextBufferListener*> m_views; // not owned, in attach order

private:
    // Inserts text[0, length). breaks null: lines end at CR and CR LF, other bytes (NUL
    // included) are characters; otherwise exactly at these offsets of two-byte "\r\n".
    bool InsertChars(ITextBufferListener* source, int line, int pos, const char* text,
                     std::size_t length, const std::vector<std::int32_t>* breaks, int& endLine,
                     int& endChar);
    void CopyRange(int startLine, int startChar, int endLine, int endChar, std::string& out,
                   const char* separator, std::size_t separatorLength,
                   std::vector<std::int32_t>* breaks) const;
    bool DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                    int endChar, EditAction action, std::string* deleted);
    void PushRecord(UndoRecord&& record);
    // Records an insertion made by InsertChars, its text in record's m_strText.
    void PushInsertion(ITextBufferListener* source, UndoRecord&& record, int line, int pos,
                       int endLine, int endChar, EditAction action);
    void DropOldestRecords();
    void ResetHistory();
    void UpdateModifiedFromHistory();
    // Reads a whole file aside; the buffer is untouched. `style` in: the one asked for
    // (CrlfDetect to detect it); out: the one the lines were cut at.
    static bool ReadFileLines(const char* path, CrlfStyle& style, CLineStore& lines, bool& readOnly,
                              TextEncoding& encoding);
    // Makes read lines the text, with a fresh history.
    void TakeFileLines(CLineStore& lines, CrlfStyle style, bool readOnly, TextEncoding encoding);

    // Set while InsertText, DeleteText, Undo or Redo run the primitives. A primitive called
    // on its own changes the text behind the history's back.
    bool m_bRecording = false;
    // The next view the running NotifyViews tells; null while none runs.
    std::size_t* m_pNotifyNext = nullptr;
};
