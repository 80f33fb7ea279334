#pragma once
// CSearchResultsPane: the pane under the documents that lists what Find in Files found, one
// row per match as "path:line: text" under a row per file with its count, the match marked,
// and the summary at the end. The search runs in the background; the frame's timer calls
// Poll, which takes what was found and adds it a slice of rows at a time, so that even a
// hundred thousand results keep the interface answering. In Replace in Files mode each row
// shows the line before and after, and each file's row has a check box.

#include <functional>
#include <string>
#include <vector>

#include "app/FindInFiles.h"
#include "framework/DockPane.h"

class CSearchResultsPane : public CDockPane
{
public:
    enum class RowKind : std::uint8_t
    {
        File,
        Match,
        Summary,
    };
    struct RowRef
    {
        RowKind kind = RowKind::Summary;
        int file = -1;  // in GetFiles()
        int line = -1;  // in that file's lines
        int match = -1; // in that line's matches
    };

    // Starts a search (replacing one under way); false, with the message shown, when it
    // cannot start.
    bool Start(const FindInFilesQuery& query, std::vector<OpenDocumentText> openDocuments);
    // Takes what the search found since the last call and shows a slice of it; false once
    // everything is shown and the search has ended (the timer may stop).
    bool Poll();
    void Stop();
    bool IsSearching() const
    {
        return m_search.IsRunning() || !m_pending.empty() || m_nRowsMadeFor < m_files.size();
    }
    // Blocks until the search has ended and every row is shown (for tests and scripts).
    void Finish();

    const FindInFilesQuery& GetQuery() const { return m_query; }
    const std::vector<FoundFile>& GetFiles() const { return m_files; }
    const std::vector<RowRef>& GetRowRefs() const { return m_refs; }
    bool IsFileChecked(int file) const;
    int GetResultCount() const { return m_nMatchRows; }

    // The preview's replacements were made: its Replace button goes, so that they are not
    // made twice.
    void SetReplaced();
    bool WasReplaced() const { return m_bReplaced; }

    // F4 and Shift+F4: the next or previous match row after the current one, opened.
    void GoToResult(bool bNext);

    // Called to open a match: the full path, the line (from 0) and the match's bytes in it.
    std::function<void(const std::string&, int, int, int)> m_onOpenMatch;
    // Called by the header's Replace button after a Replace in Files preview.
    std::function<void()> m_onReplace;

    void OnRowActivated(int row, bool bActivate) override;
    void OnPaneEscape() override;
    bool OnPaneCtrlKey(int vk) override;
    void OnPaneRowChecked(int row, bool bChecked) override;
    void OnPaneButton() override;

    // Rows shown at most per Poll.
    static constexpr std::size_t kRowsPerSlice = 4000;

private:
    struct PendingRow
    {
        std::string text;
        PaneRowMark mark;
        RowRef ref;
    };
    void AddFileRows(int fileIndex);
    void ShowHeader();
    std::string RelativePath(const std::string& path) const;

    CFindInFiles m_search;
    FindInFilesQuery m_query;
    std::string m_strFolder; // as the paths begin
    std::vector<FoundFile> m_files;
    std::vector<bool> m_checked; // per file, in Replace mode
    std::vector<RowRef> m_refs;  // per row shown
    std::vector<PendingRow> m_pending;
    std::size_t m_nPendingHead = 0;
    std::size_t m_nRowsMadeFor = 0; // files whose rows are made
    bool m_bSummaryShown = true;
    bool m_bReplaced = false;
    int m_nMatchRows = 0;
    int m_nCurrentRow = -1;
};

// The text of a found line as the pane shows it: UTF-8 whatever the file's encoding, a long
// line cut to a window around [start, end), which is moved to the shown text.
std::string ShownLineText(const std::string& line, TextEncoding encoding, int& start, int& end);
