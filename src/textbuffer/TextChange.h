#pragma once
// What a change of the text tells the views: where it happened, what kind of change it was,
// and an object that moves remembered positions across it. The buffer knows its views only
// through ITextBufferListener.

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

class CTextBuffer;

// A position in the text: x is the character index, y the line index, both from 0.
using TextPos = CPoint;

enum EditAction : std::int32_t
{
    EditUnknown = 0,
    EditPaste = 1,
    EditDeleteSelection = 2,
    EditCut = 3,
    EditTyping = 4,
    EditBackspace = 5,
    EditIndent = 6,
    EditDragDrop = 7,
    EditReplace = 8,
    EditDelete = 9,
    EditAutoIndent = 10,
    // The line and text commands of the Edit menu.
    EditComment = 11,
    EditUncomment = 12,
    EditDuplicateLines = 13,
    EditMoveLines = 14,
    EditDeleteLines = 15,
    EditJoinLines = 16,
    EditDeleteWord = 17,
    EditUpperCase = 18,
    EditLowerCase = 19,
    EditTrimSpaces = 20,
    EditTabsToSpaces = 21,
    EditSpacesToTabs = 22,
    EditCompleteWord = 23,
};

enum UpdateFlags : std::uint32_t
{
    UpdateWidths = 0x0001,
    UpdateLineCount = 0x0002,
    UpdateOneLine = 0x0100,
    UpdateLineFlagsOnly = 0x0200,
    UpdateWholeText = 0x1000,
    UpdateEncoding = 0x2000, // the same bytes now form other characters
    // With UpdateWholeText: the whole text was replaced by the new content of its own file,
    // and the change object (a ReloadChange) brings positions into it. A listener that does
    // not know this kind treats it as any whole-text change.
    UpdateReload = 0x4000,
};

// Moves a remembered position so that it keeps pointing at the same character after a change.
// Change objects live only during a notification; views never keep them.
class ChangeContext
{
public:
    virtual ~ChangeContext() = default;
    virtual void AdjustPosition(TextPos& pos) const = 0;
};

class InsertionChange final : public ChangeContext
{
public:
    InsertionChange(TextPos start, TextPos end) : m_start(start), m_end(end) {}
    void AdjustPosition(TextPos& pos) const override;
    TextPos m_start;
    TextPos m_end;
};

class DeletionChange final : public ChangeContext
{
public:
    DeletionChange(TextPos start, TextPos end) : m_start(start), m_end(end) {}
    void AdjustPosition(TextPos& pos) const override;
    TextPos m_start;
    TextPos m_end;
};

// The whole text was replaced by the file's new content: a position keeps its line and index
// where they still exist, and is clamped to the last line and to its line's length where they
// do not. The index may then fall inside a character; a view snaps it.
class ReloadChange final : public ChangeContext
{
public:
    explicit ReloadChange(const CTextBuffer& text) : m_text(text) {}
    void AdjustPosition(TextPos& pos) const override;
    const CTextBuffer& m_text; // already holding the new text
};

// What the buffer calls on each attached view. CTextView implements it; the buffer holds the
// pointers without owning them.
class ITextBufferListener
{
public:
    // Inside every change, after the text changed: the view brings its caches and remembered
    // positions in line before it returns. `source` is the listener that asked for the change,
    // or null; `change` is null for whole-text and flag-only changes, except a reload.
    virtual void OnTextChange(ITextBufferListener* source, ChangeContext* change,
                              std::uint32_t flags, int line) = 0;
    // The undo group the listener asked to close ended with this action and its last text
    // (empty when that text is longer than kGroupTextShown bytes: a paste or a cut, whose
    // copy would cost more than the follow-ups of typing need).
    static constexpr std::size_t kGroupTextShown = 4096;
    virtual void OnEditGroupClosed(EditAction action, const char* text) = 0;

protected:
    ~ITextBufferListener() = default;
};
