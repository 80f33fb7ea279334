#pragma once
// Which lines of a view are folded away, and the mapping between text lines and the rows the
// view shows. A fold keeps its header line shown and hides the lines after it up to its last
// line; folds may nest. The hidden lines are held as disjoint runs with the count of hidden
// lines before each, so a line's row and a row's line are found by binary search, in time
// logarithmic in the number of folds whatever the size of the text.

#include <cstddef>
#include <vector>

#include "textbuffer/TextChange.h"

struct FoldRange
{
    int header = 0; // shown; the lines header + 1 ... last are hidden
    int last = 0;
    bool operator==(const FoldRange&) const = default;
};

class CFoldMap
{
public:
    bool IsEmpty() const { return m_folds.empty(); }
    // Every fold, ordered by header line (an outer fold before the folds inside it).
    const std::vector<FoldRange>& GetFolds() const
    {
        Settle();
        return m_folds;
    }
    bool IsFolded(int header) const;
    // False when a fold with that header exists already or the range hides no line.
    bool Fold(int header, int last);
    // Folds every range given whose header has no fold yet, at once; true when one was added.
    bool FoldMany(const std::vector<FoldRange>& ranges);
    bool Unfold(int header);
    // Opens every fold that hides `line`; true when one was opened.
    bool UnfoldToShow(int line);
    void Clear();

    bool IsHidden(int line) const;
    // The line whose row shows `line`: the header of the outermost fold hiding it, else itself.
    int ShownLineOf(int line) const;
    // The next and previous shown lines (may lie past the text's ends: line + 1 or -1).
    int NextShownLine(int line) const;
    int PrevShownLine(int line) const;
    // Rows counted from the first line; a hidden line has its header's row.
    int RowOfLine(int line) const;
    int LineOfRow(int row) const;
    int GetHiddenCount() const { return m_nHidden; }

    // Keeps the folds on their lines across a change of the text. A deletion drops the folds
    // whose hidden lines it removed and hands them back in `removed`, relative to the line the
    // deletion starts on. A change on a shown line costs time logarithmic in the number of
    // folds plus the distance, in folds, from the change before.
    void OnInsertion(TextPos start, TextPos end);
    void OnDeletion(TextPos start, TextPos end, std::vector<FoldRange>* removed);

private:
    void Rebuild();
    // The index of the run holding `line`, or -1.
    int RunOf(int line) const;

    // The entries from a boundary on are stored without the line shift of the edits since, so
    // that an edit moves only the entries between its boundary and the one before.
    int Header(std::size_t i) const
    {
        return m_folds[i].header + (i >= m_nFoldFrom ? m_nFoldShift : 0);
    }
    int Last(std::size_t i) const
    {
        return m_folds[i].last + (i >= m_nFoldFrom ? m_nFoldShift : 0);
    }
    int RunFirst(std::size_t i) const
    {
        return m_runFirst[i] + (i >= m_nRunFrom ? m_nRunShift : 0);
    }
    int RunLast(std::size_t i) const { return m_runLast[i] + (i >= m_nRunFrom ? m_nRunShift : 0); }
    int HiddenBefore(std::size_t i) const
    {
        return m_hiddenBefore[i] + (i >= m_nRunFrom ? m_nHiddenShift : 0);
    }
    void MoveFoldBoundary(std::size_t to) const;
    void MoveRunBoundary(std::size_t to) const;
    // Puts every pending shift into the entries.
    void Settle() const;

    mutable std::vector<FoldRange> m_folds;
    // Disjoint runs of hidden lines, in order, and the hidden lines before each.
    mutable std::vector<int> m_runFirst;
    mutable std::vector<int> m_runLast;
    mutable std::vector<int> m_hiddenBefore;
    mutable std::size_t m_nFoldFrom = 0;
    mutable int m_nFoldShift = 0;
    mutable std::size_t m_nRunFrom = 0;
    mutable int m_nRunShift = 0;
    mutable int m_nHiddenShift = 0;
    int m_nHidden = 0;
};
