// The undo history of CTextBuffer: recording edits in groups, Undo, Redo and the modified
// state that follows the history position.

#include "textbuffer/TextBuffer.h"

#include <algorithm>
#include <cstring>

#include "os/File.h"
#include "resources/StringTable.h"

namespace
{
// Marks the primitives' changes as recorded for the duration of a history operation.
class CRecordingScope
{
public:
    // The old value is kept rather than assumed false, so a scope nested inside another leaves the
    // flag set when it ends; the destructor also restores it on the early returns below.
    explicit CRecordingScope(bool& flag) : m_rbFlag(flag), m_bOld(flag) { flag = true; }
    ~CRecordingScope() { m_rbFlag = m_bOld; }
    CRecordingScope(const CRecordingScope&) = delete;
    CRecordingScope& operator=(const CRecordingScope&) = delete;

private:
    bool& m_rbFlag;
    bool m_bOld;
};
} // namespace

bool CTextBuffer::InsertText(ITextBufferListener* source, int line, int pos, const char* text,
                             int& endLine, int& endChar, EditAction action)
{
    if (!text)
        text = "";
    // strlen ends the text at its first NUL; text that contains NUL bytes has to come through the
    // overload that takes a length.
    return InsertText(source, line, pos, text, std::strlen(text), endLine, endChar, action);
}

bool CTextBuffer::InsertText(ITextBufferListener* source, int line, int pos, const char* text,
                             std::size_t length, int& endLine, int& endChar, EditAction action)
{
    if (!text)
        length = 0, text = "";
    {
        // The inner block ends the scope before the history is touched. A refused insertion
        // returns from inside it, so it leaves no record and opens no group.
        CRecordingScope scope(m_bRecording);
        if (!InsertChars(source, line, pos, text, length, nullptr, endLine, endChar))
            return false;
    }
    UndoRecord record;
    ReserveLargeText(record.m_strText, length);
    record.m_strText.assign(text, length);
    PushInsertion(source, std::move(record), line, pos, endLine, endChar, action);
    return true;
}

bool CTextBuffer::InsertText(ITextBufferListener* source, int line, int pos, std::string&& text,
                             int& endLine, int& endChar, EditAction action)
{
    {
        CRecordingScope scope(m_bRecording);
        if (!InsertChars(source, line, pos, text.data(), text.size(), nullptr, endLine, endChar))
            return false;
    }
    UndoRecord record;
    // The string is moved only after InsertChars has read it and succeeded, which saves a second
    // copy of a large text. After a refusal the caller's string has not been moved from.
    record.m_strText = std::move(text);
    PushInsertion(source, std::move(record), line, pos, endLine, endChar, action);
    return true;
}

// Shared tail of the plain insertions, called once the text is in the buffer, because the end
// position is known only then. No break offsets are stored, so a Redo of a multi-line insertion
// finds the breaks in the text again.
void CTextBuffer::PushInsertion(ITextBufferListener* source, UndoRecord&& record, int line, int pos,
                                int endLine, int endChar, EditAction action)
{
    // An edit made outside a group gets one of its own and is one Undo step. Inside an open group
    // it just adds its record, and whoever opened the group closes it.
    bool opened = !m_bGroupOpen;
    if (opened)
        OpenUndoGroup(false);
    record.m_dwFlags = UndoInsertRecord;
    record.m_ptStart = TextPos(pos, line);
    record.m_ptEnd = TextPos(endChar, endLine);
    record.m_nAction = action;
    PushRecord(std::move(record));
    if (opened)
        CloseUndoGroup(source);
}

void CTextBuffer::GetTextWithBreaks(int startLine, int startChar, int endLine, int endChar,
                                    std::string& out, std::vector<std::int32_t>& breaks) const
{
    CopyRange(startLine, startChar, endLine, endChar, out, "\r\n", 2, &breaks);
}

// Inserts text whose line breaks are given by offset, such as GetTextWithBreaks delivers. The
// offsets go into the record as well, so that Redo splits the lines at the same places instead of
// searching the text for breaks.
bool CTextBuffer::InsertExactText(ITextBufferListener* source, int line, int pos,
                                  const std::string& text, const std::vector<std::int32_t>& breaks,
                                  int& endLine, int& endChar, EditAction action)
{
    {
        CRecordingScope scope(m_bRecording);
        if (!InsertChars(source, line, pos, text.data(), text.size(), &breaks, endLine, endChar))
            return false;
    }
    bool opened = !m_bGroupOpen;
    if (opened)
        OpenUndoGroup(false);
    UndoRecord record;
    record.m_dwFlags = UndoInsertRecord;
    record.m_ptStart = TextPos(pos, line);
    record.m_ptEnd = TextPos(endChar, endLine);
    record.m_nAction = action;
    record.m_strText = text;
    record.m_nBreaks = breaks;
    PushRecord(std::move(record));
    if (opened)
        CloseUndoGroup(source);
    return true;
}

bool CTextBuffer::DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                             int endChar, EditAction action)
{
    return DeleteText(source, startLine, startChar, endLine, endChar, action, nullptr);
}

bool CTextBuffer::DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                             int endChar, EditAction action, std::string& deleted)
{
    return DeleteText(source, startLine, startChar, endLine, endChar, action, &deleted);
}

bool CTextBuffer::DeleteText(ITextBufferListener* source, int startLine, int startChar, int endLine,
                             int endChar, EditAction action, std::string* deleted)
{
    if (m_bReadOnly)
        return false;
    UndoRecord record;
    // The text and its break offsets must be copied before the deletion, since afterwards the
    // buffer no longer holds them and Undo could not restore them.
    CopyRange(startLine, startChar, endLine, endChar, record.m_strText, "\r\n", 2,
              &record.m_nBreaks);
    if (deleted)
    {
        // Filled before the deletion is tried, so the caller gets the text even if
        // DeleteTextNoUndo then refuses. On a read-only buffer the string is left untouched.
        ReserveLargeText(*deleted, record.m_strText.size());
        deleted->assign(record.m_strText);
    }
    {
        CRecordingScope scope(m_bRecording);
        if (!DeleteTextNoUndo(source, startLine, startChar, endLine, endChar))
            return false;
    }
    bool opened = !m_bGroupOpen;
    if (opened)
        OpenUndoGroup(false);
    record.m_ptStart = TextPos(startChar, startLine);
    record.m_ptEnd = TextPos(endChar, endLine);
    record.m_nAction = action;
    PushRecord(std::move(record));
    if (opened)
        CloseUndoGroup(source);
    return true;
}

// Adds a record for a change without touching the text or opening a group, so both are up to the
// caller. Null text is recorded as empty, and no break offsets are kept.
void CTextBuffer::PushUndoRecord(bool insert, TextPos start, TextPos end, const char* text,
                                 EditAction action)
{
    UndoRecord record;
    record.m_dwFlags = insert ? UndoInsertRecord : 0;
    record.m_ptStart = start;
    record.m_ptEnd = end;
    record.m_nAction = action;
    if (text)
        record.m_strText = text;
    PushRecord(std::move(record));
}

// Appends a record at the history position. The order matters: the undone tail goes first, so the
// limit counts just the records that can still be undone, and the group flag is decided after the
// trimming, which may have emptied the list.
void CTextBuffer::PushRecord(UndoRecord&& record)
{
    // Lets CloseUndoGroup tell a group that changed something from one that did not.
    m_bGroupRecorded = true;
    if (m_nUndoPos < static_cast<int>(m_undoRecords.size()))
    {
        // The redo history goes; a saved state inside it can no longer be reached.
        if (m_nSavedPos > m_nUndoPos)
            m_nSavedPos = -1;
        m_undoRecords.erase(m_undoRecords.begin() + m_nUndoPos, m_undoRecords.end());
        // The last group's start may have been in the erased tail, so it is searched for again
        // from the new end. With group starts at 0, 3 and 5 and the position at 3, records 0 to 2
        // remain and the walk goes from 2 back to 0. If nothing remains the value is -1 until the
        // new record sets it to 0 below.
        m_nLastGroupStart = static_cast<int>(m_undoRecords.size()) - 1;
        while (m_nLastGroupStart > 0 &&
               !(m_undoRecords[static_cast<std::size_t>(m_nLastGroupStart)].m_dwFlags &
                 UndoGroupStart))
            --m_nLastGroupStart;
    }
    if (static_cast<int>(m_undoRecords.size()) >= m_nUndoLimit)
        DropOldestRecords();
    record.m_dwFlags &= ~UndoGroupStart;
    // The first record in the list starts a group even when merging was asked for, as there is
    // nothing before it to join.
    if (m_bNextOpensGroup || m_undoRecords.empty())
    {
        record.m_dwFlags |= UndoGroupStart;
        m_bNextOpensGroup = false;
        m_nLastGroupStart = static_cast<int>(m_undoRecords.size());
    }
    m_undoRecords.push_back(std::move(record));
    m_nUndoPos = static_cast<int>(m_undoRecords.size());
}

// Removes the oldest group as a whole, because half a group would make Undo restore a state
// between two steps. PushRecord calls it after cutting the redo tail, so the position is at the
// end of the list.
void CTextBuffer::DropOldestRecords()
{
    // A group longer than the limit, still being added to, is kept whole: one Undo must
    // restore everything the action changed (an indentation of 100,000 lines). The oldest
    // groups before it go first; the next group drops it.
    if (!m_bNextOpensGroup && m_nLastGroupStart <= 0)
        return;
    std::size_t count = m_undoRecords.size();
    // Record 0 starts a group itself, so the search for the next start begins at 1. With starts at
    // 0, 3 and 5 and six records, three are dropped: the last group start moves from 5 to 2 and
    // the position from 6 to 3.
    std::size_t drop = 1;
    while (drop < count && !(m_undoRecords[drop].m_dwFlags & UndoGroupStart))
        ++drop;
    m_undoRecords.erase(m_undoRecords.begin(),
                        m_undoRecords.begin() + static_cast<std::ptrdiff_t>(drop));
    if (!m_undoRecords.empty())
        m_undoRecords.front().m_dwFlags |= UndoGroupStart;
    m_nLastGroupStart = std::max(0, m_nLastGroupStart - static_cast<int>(drop));
    m_nUndoPos -= static_cast<int>(drop);
    if (m_nUndoPos < 0)
        m_nUndoPos = 0;
    // The saved state moves with the records; if it lay before them it is gone.
    if (m_nSavedPos >= 0)
    {
        // With three records dropped, a saved position of 4 becomes 1 and one of 3 becomes 0,
        // which Undo can still reach; 2 would become negative and turns into -1, which no history
        // position equals.
        m_nSavedPos -= static_cast<int>(drop);
        if (m_nSavedPos < 0)
            m_nSavedPos = -1;
    }
}

// When merging, the next record gets no start flag and so joins the group before it: one Undo then
// reverts both. Groups do not nest, as a single flag holds the open state; a second call before
// the close just starts over.
void CTextBuffer::OpenUndoGroup(bool mergeWithPrevious)
{
    m_bGroupOpen = true;
    m_bGroupRecorded = false;
    m_bNextOpensGroup = m_nUndoPos == 0 || !mergeWithPrevious;
}

void CTextBuffer::CloseUndoGroup(ITextBufferListener* source)
{
    if (source && m_nUndoPos > 0)
    {
        // Set before the listener is called, while m_bGroupOpen is still true. An InsertText or
        // DeleteText made from the callback therefore does not close a group and call back again,
        // yet its first record starts a new Undo step.
        m_bNextOpensGroup = true;
        // A group that recorded nothing (a cancelled drag, a refused edit) ended no action:
        // telling the view of the record before it would repeat that action's follow-up.
        if (!m_bGroupRecorded)
        {
            m_bGroupOpen = false;
            return;
        }
        const UndoRecord& last = m_undoRecords[static_cast<std::size_t>(m_nUndoPos - 1)];
        // A copy: the view may record further changes, which can move the records.
        EditAction action = last.m_nAction;
        std::string text;
        if (last.m_strText.size() <= ITextBufferListener::kGroupTextShown)
            text = last.m_strText;
        source->OnEditGroupClosed(action, text.c_str());
    }
    m_bGroupOpen = false;
}

bool CTextBuffer::CanUndo() const
{
    return m_nUndoPos > 0;
}

bool CTextBuffer::CanRedo() const
{
    return m_nUndoPos < static_cast<int>(m_undoRecords.size());
}

// Reverts one group, from its newest record to its oldest. Each record's positions fit the text as
// it was when that record was made, so the reverse order is essential. The caret ends up where the
// group's first record puts it.
bool CTextBuffer::Undo(TextPos& caret)
{
    if (!CanUndo() || m_bReadOnly)
        return false;
    CRecordingScope scope(m_bRecording);
    for (;;)
    {
        const UndoRecord& r = m_undoRecords[static_cast<std::size_t>(--m_nUndoPos)];
        if (r.m_dwFlags & UndoInsertRecord)
        {
            DeleteTextNoUndo(nullptr, r.m_ptStart.y, r.m_ptStart.x, r.m_ptEnd.y, r.m_ptEnd.x);
            caret = r.m_ptStart;
        }
        else
        {
            // Put back exactly the lines that were deleted.
            const std::vector<std::int32_t>* breaks = &r.m_nBreaks;
            if (r.m_nBreaks.size() != static_cast<std::size_t>(r.m_ptEnd.y - r.m_ptStart.y))
                breaks = nullptr; // recorded without break offsets
            // InsertChars has to report an end position, but the record already holds it, so these
            // go unused.
            int endLine, endChar;
            InsertChars(nullptr, r.m_ptStart.y, r.m_ptStart.x, r.m_strText.data(),
                        r.m_strText.size(), breaks, endLine, endChar);
            caret = r.m_ptEnd;
        }
        if ((r.m_dwFlags & UndoGroupStart) || m_nUndoPos == 0)
            break;
    }
    UpdateModifiedFromHistory();
    return true;
}

// Replays one group in its original order, the mirror of Undo. With group starts at 0, 3 and 5 and
// the position at 3, it applies records 3 and 4 and stops at 5, where the next group begins.
bool CTextBuffer::Redo(TextPos& caret)
{
    if (!CanRedo() || m_bReadOnly)
        return false;
    CRecordingScope scope(m_bRecording);
    int count = static_cast<int>(m_undoRecords.size());
    for (;;)
    {
        const UndoRecord& r = m_undoRecords[static_cast<std::size_t>(m_nUndoPos)];
        if (r.m_dwFlags & UndoInsertRecord)
        {
            // An exact insertion has its break offsets; a plain one breaks at CR and CR LF.
            const std::vector<std::int32_t>* breaks = &r.m_nBreaks;
            if (r.m_nBreaks.size() != static_cast<std::size_t>(r.m_ptEnd.y - r.m_ptStart.y))
                breaks = nullptr;
            int endLine, endChar;
            InsertChars(nullptr, r.m_ptStart.y, r.m_ptStart.x, r.m_strText.data(),
                        r.m_strText.size(), breaks, endLine, endChar);
            caret = r.m_ptEnd;
        }
        else
        {
            DeleteTextNoUndo(nullptr, r.m_ptStart.y, r.m_ptStart.x, r.m_ptEnd.y, r.m_ptEnd.x);
            caret = r.m_ptStart;
        }
        ++m_nUndoPos;
        if (m_nUndoPos == count ||
            (m_undoRecords[static_cast<std::size_t>(m_nUndoPos)].m_dwFlags & UndoGroupStart))
            break;
    }
    UpdateModifiedFromHistory();
    return true;
}

// The text counts as unmodified exactly when the history stands where it was saved. Saved at 5, an
// Undo to 4 sets the modified state and a Redo back to 5 clears it. A saved position of -1 matches
// nothing, so the text then stays modified however far one goes back.
void CTextBuffer::UpdateModifiedFromHistory()
{
    if (m_bModified && m_nSavedPos == m_nUndoPos)
        SetModified(false);
    if (!m_bModified && m_nSavedPos != m_nUndoPos)
        SetModified(true);
}

void CTextBuffer::UndoActionText(std::string& out) const
{
    out.clear();
    if (!CanUndo())
        return;
    // The step is named after the first record of its group, so the walk goes back to the group's
    // start; CloseUndoGroup reports the last record's action instead.
    int i = m_nUndoPos - 1;
    while (i > 0 && !(m_undoRecords[static_cast<std::size_t>(i)].m_dwFlags & UndoGroupStart))
        --i;
    if (!DescribeAction(m_undoRecords[static_cast<std::size_t>(i)].m_nAction, out))
        out.clear();
}

void CTextBuffer::RedoActionText(std::string& out) const
{
    out.clear();
    if (!CanRedo())
        return;
    // No walk is needed here: Undo and Redo stop at group boundaries, so the record at the
    // position is the first of the group that Redo would replay.
    if (!DescribeAction(m_undoRecords[static_cast<std::size_t>(m_nUndoPos)].m_nAction, out))
        out.clear();
}

bool CTextBuffer::DescribeAction(EditAction action, std::string& out) const
{
    // String ids by action value; the table's ids are not in value order.
    static constexpr unsigned A = IDS_ACTION_COMMENT; // the line and text commands, in order
    // The index is the EditAction value, so a new action needs its entry at the matching place.
    // EditDelete is 9 and finds 8623; EditCompleteWord is 23 and finds A + 12, the last entry.
    static constexpr unsigned kIds[] = {8619,  8620,  8621,  8622,  8624,  8625,   8626,   8627,
                                        8628,  8623,  8629,  A,     A + 1, A + 2,  A + 3,  A + 4,
                                        A + 5, A + 6, A + 7, A + 8, A + 9, A + 10, A + 11, A + 12};
    // A value outside the table yields false, and the callers above then return an empty text.
    if (action < 0 || action >= static_cast<int>(sizeof(kIds) / sizeof(kIds[0])))
        return false;
    return LoadResourceString(kIds[action], out);
}
