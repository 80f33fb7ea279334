#pragma once
// Checkpoints of a long line: about every Spacing bytes a character boundary with the screen
// column it starts at and the number of characters before it. A column, a character index or
// a character count far into the line is then found from the nearest checkpoint instead of
// from the line's start, so scrolling, painting, caret placement and the status bar's column
// at the end of a 50 MB line cost what they cost at its start.
//
// The checkpoints are made on demand, from the line's start up to the furthest place asked
// for, and always form a prefix of the line. An edit keeps those before it; a change of tab
// width or of encoding drops them all (the view does that).

#include <cstddef>
#include <vector>

#include "textview/CharStep.h"

class CColumnIndex
{
public:
    static constexpr int Spacing = 1024;

    struct Mark
    {
        int offset = 0; // a character boundary
        int column = 0; // the screen column the character there starts at
        int count = 0;  // characters before it
    };

    // The last checkpoint at or before `offset`.
    Mark BeforeOffset(const CCharStep& step, const char* chars, int length, int tabWidth,
                      int offset);
    // The last checkpoint whose column is below `column` ({0, 0} when none is): every
    // character before it ends left of that column.
    Mark BeforeColumn(const CCharStep& step, const char* chars, int length, int tabWidth,
                      int column);
    // The bytes from `offset` on changed: checkpoints whose place or column could depend on
    // them go (a few bytes before the change too: new bytes may complete a sequence there).
    void ForgetFrom(int offset);
    // The line (now `chars`) had `removed` bytes at `at` replaced by `inserted` ones. The
    // checkpoints before the change stay; those after it move with their text, their columns
    // found again only as far as the change of column is not yet a whole number of tab stops
    // (past that it is the same for the rest of the line).
    void Edit(const CCharStep& step, const char* chars, int length, int tabWidth, int at,
              int removed, int inserted);

    std::size_t GetMarkCount() const { return m_marks.size(); }
    const std::vector<Mark>& GetMarks() const { return m_marks; }
    bool IsComplete() const { return m_bComplete; }

private:
    // Adds one checkpoint after the last; false when the line's end is reached.
    bool ExtendOne(const CCharStep& step, const char* chars, int length, int tabWidth);

    std::vector<Mark> m_marks{Mark{}};
    bool m_bComplete = false; // the last checkpoint is the line's end
};

// The checkpoints of the few long lines a view is working in, by line, the least recently
// used going first. The view keeps their line numbers in step with its text.
class CLongLineIndexes
{
public:
    // Lines shorter than this are walked from their start.
    static constexpr int LongLine = 1 << 16;
    static constexpr std::size_t MaxLines = 4;

    // The index of `line` (made empty when it has none yet); null for a short line.
    CColumnIndex* Get(int line, int length);
    // The index of `line` when it has one; null otherwise.
    CColumnIndex* Find(int line);
    // `line` changed from byte `offset` on; when `lineDelta` lines were added after it
    // (negative: lines after it were joined onto it), the indexes of the lines after it move
    // with them and those of removed lines go.
    void OnEdit(int line, int offset, int lineDelta);
    // Bytes of `line` (now `chars`) replaced within it: see CColumnIndex::Edit.
    void OnLineEdit(int line, const CCharStep& step, const char* chars, int length, int tabWidth,
                    int at, int removed, int inserted);
    void Clear() { m_entries.clear(); }
    std::size_t GetCount() const { return m_entries.size(); }
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const Entry& e : m_entries)
            visit(e.line, e.index);
    }

private:
    struct Entry
    {
        int line;
        CColumnIndex index;
    };
    std::vector<Entry> m_entries; // most recently used last
};
