#pragma once
// The text positions a view remembers, kept in one list so that every change of the text moves
// all of them in one place and to the same rule (the change object's). The view registers its
// caret, anchor, selection, drag range and top line; other code (a dialog's saved selection,
// search matches) registers its own positions for as long as it holds them.

#include <cstddef>
#include <vector>

#include "platform/Types.h"
#include "textbuffer/TextChange.h"

class CTrackedPositions
{
public:
    CTrackedPositions() = default;
    CTrackedPositions(const CTrackedPositions&) = delete;
    CTrackedPositions& operator=(const CTrackedPositions&) = delete;

    // Registers a position; it must stay registered no longer than it lives. With `active`
    // given, the position moves only while *active is true (a drag range moves only while a
    // drag runs). Registering a position twice keeps one entry.
    void Add(TextPos& pos, const BOOL* active = nullptr);
    // Registers a line number, moved as the position (0, line): the line a view shows at its top
    // stays on the same text line and, when that line goes, becomes the line where the deletion
    // began.
    void AddLine(int& line);
    // Forgets a position or line; nothing happens for one not registered.
    void Remove(const TextPos& pos);
    void RemoveLine(const int& line);

    bool Contains(const TextPos& pos) const;
    std::size_t GetCount() const { return m_entries.size(); }

    // Moves every registered position through the change.
    void Adjust(const ChangeContext& change) const;

private:
    struct Entry
    {
        TextPos* m_pPos;       // null for a line entry
        int* m_pLine;          // null for a position entry
        const BOOL* m_pActive; // null: always moved
    };
    std::vector<Entry> m_entries;
};

// A position registered with a list for exactly as long as this object lives; for code outside
// the view that remembers a place in the text while the user may still edit (the Replace
// dialog's saved selection). The list must outlive it.
class CTrackedPos
{
public:
    explicit CTrackedPos(CTrackedPositions& list, TextPos pos = TextPos());
    ~CTrackedPos();
    CTrackedPos(const CTrackedPos&) = delete;
    CTrackedPos& operator=(const CTrackedPos&) = delete;

    TextPos Get() const { return m_pos; }
    void Set(TextPos pos) { m_pos = pos; }

private:
    CTrackedPositions& m_list;
    TextPos m_pos;
};
