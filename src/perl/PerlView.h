#pragma once
// CPerlView is the editing view with Perl colours, the document's font, the remembered tab
// width, Go To, Set Tabs, a right-button menu and the texts of the two editor panes.

#include <string>
#include <vector>

#include "editview/EditView.h"
#include "framework/CmdUI.h"
#include "perl/PerlFolds.h"
#include "perl/PerlOutline.h"
#include "resources/CommandIds.h"
#include "textview/ChunkedVector.h"

class CPerlDoc;

constexpr int IDR_EDITOR_CONTEXT_MENU = 122;
// Whether views show line numbers: an integer in "Settings", 0 or 1, written by the View menu.
constexpr const char* kLineNumbersEntry = "LineNumbers";
// The other entries of "Settings" every Perl view follows (EditorSettings.h reads them).
constexpr const char* kTabStopsEntry = "TabStops";
constexpr const char* kShowWhitespaceEntry = "ShowWhitespace";
constexpr const char* kHighlightCaretLineEntry = "HighlightCaretLine";
constexpr const char* kRightMarginEntry = "RightMargin";
constexpr const char* kRightMarginColumnEntry = "RightMarginColumn";
constexpr const char* kColorSchemeEntry = "ColorScheme";
constexpr const char* kFontFaceEntry = "FontFace";
constexpr const char* kFontHeightEntry = "FontHeight";
constexpr const char* kFontWeightEntry = "FontWeight";
constexpr const char* kFontItalicEntry = "FontItalic";
// Whether views show the fold margin: 0 or 1, 1 by default.
constexpr const char* kFoldMarginEntry = "FoldMargin";
// After typing stops this long, the fold structure is brought up to date.
constexpr UINT IDT_FOLD_SCAN = 1030;
constexpr UINT FoldScanDelayMs = 300;

class CPerlView : public CEditView
{
public:
    CPerlView();
    ~CPerlView() override;

    CPerlDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    ParseCookie ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount) override;
    bool KeepsOldParserStates() override { return s_bAccurateColouring; }
    CTextBuffer* FindTextBuffer() override;
    void OnTextChange(ITextBufferListener* source, ChangeContext* change, std::uint32_t flags,
                      int line) override;

    // The packages and named subs of the text in order (PerlViewOutline.cpp), as the accurate
    // colourer reads the text. Brought up to date when asked: only lines changed since, and
    // lines whose lexer state changed, are read again.
    const std::vector<OutlineEntry>& GetOutline();
    // Whether `line` starts in code and does not open POD, as the outline's lexer reads it:
    // Toggle Comment leaves POD, here-documents, strings and the data section alone.
    bool IsCodeLine(int line) override;
    // Perl's keywords and the names of the outline (the subs and packages the Workspace lists).
    void GetLanguageWords(std::vector<std::string>& out) override;
    // How many lines the outline has lexed so far: for tests of the incremental update.
    int GetOutlineLinesRead() const { return m_nOutlineLinesRead; }

    // Folding (PerlViewFolds.cpp): the regions come with the outline, from the same reading.
    bool GetFoldRegionAt(int line, FoldRegion& out) override;
    bool GetFoldRegionAround(int line, FoldRegion& out) override;
    // Every sub's block and the POD.
    void GetFoldAllRegions(std::vector<FoldRegion>& out) override;
    void UpdateFoldRegions() override;
    const std::vector<PerlFoldRegion>& GetPerlFoldRegions();
    void FoldAllPod();
    void OnTimer(UINT id) override;
    void OnFold();
    void OnUnfold();
    void OnFoldAll();
    void OnUnfoldAll();
    void OnFoldAllPod();
    void OnUpdateFoldCommand(CCmdUI* pCmdUI);
    // Show Fold Margin: stored in the settings, followed by every Perl view.
    void OnViewFoldMargin();
    void OnUpdateViewFoldMargin(CCmdUI* pCmdUI);

    // Which colourer every Perl view uses: the lexical one (the default) or the accurate one
    // that reads POD, here-documents and regexes. Setting it stores it in the profile and
    // colours every open Perl view anew.
    static bool IsAccurateColouring();
    static void SetAccurateColouring(bool accurate);

    // Takes what the settings store says about tab width, line numbers, whitespace, the
    // caret's line, the right margin and the colour scheme; ...ToAll does so for every open
    // Perl view at once.
    void ApplyStoredSettings();
    static void ApplyStoredSettingsToAll();

    // The right-button menu, shown at the mouse cursor (the message's position is not used).
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // Command handlers.
    void OnGotoLine();
    void OnSetTabs();
    // The word at the caret, searched downward or upward; no message when it is not found.
    void OnSearchWordDown();
    void OnSearchWordUp();
    void OnViewAccurateColouring();
    void OnUpdateViewAccurateColouring(CCmdUI* pCmdUI);
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateIndicatorPosition(CCmdUI* pCmdUI);
    void OnUpdateIndicatorCrlf(CCmdUI* pCmdUI);
    void OnUpdateIndicatorEncoding(CCmdUI* pCmdUI);
    // Reopens the text's bytes in the other encoding; no byte changes.
    void OnViewToggleEncoding();
    void OnUpdateViewToggleEncoding(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    static bool s_bAccurateColouring;

    struct OutlineLine
    {
        bool bKnown = false;   // lexed since its text last changed
        ParseCookie start = 0; // the lexer's state at its start and end
        ParseCookie end = 0;
        bool bFound = false;
        bool bPackage = false;
        int nameStart = 0; // in the line's text, which has not changed since it was lexed
        int nameLength = 0;
        PerlFoldLine fold;
    };
    CChunkedVector<OutlineLine> m_outlineLines;
    std::vector<OutlineEntry> m_outline;
    // The entries from this index on are stored without the line shift of the changes since
    // the outline was last asked for.
    std::size_t m_nOutlineShiftFrom = 0;
    int m_nOutlineShift = 0;
    int OutlineLineAt(std::size_t k) const;
    void MoveOutlineShift(std::size_t to);
    std::vector<TextBlock> m_outlineRuns;
    std::vector<unsigned char> m_outlineMask;
    bool m_bOutlineStale = true;
    // The lines forgotten since the outline was last brought up to date, [from, to]; the
    // update reads from `from` until the lexer's state agrees again below `to`.
    int m_nOutlineDirtyFrom = 0;
    int m_nOutlineDirtyTo = -1;
    int m_nOutlineLinesRead = 0;
    // The fold regions of the last reading; those from this line on may have moved since.
    std::vector<PerlFoldRegion> m_foldRegions;
    // The largest last line of the regions up to each: the search for the region around a
    // line stops where no region before can reach it.
    std::vector<int> m_foldReach;
    int m_nFoldsValidBefore = 0;
    CPerlFoldBuilder m_foldBuilder;
    std::vector<TextBlock> m_foldRuns;
    // The text changed: a scan is due once typing pauses.
    void ScheduleFoldScan(int line);

    // Lines [from, to] were forgotten.
    void MarkOutlineDirty(int from, int to);

    // Takes the colourer in use: every parser state cached so far belongs to the other one.
    static void ApplyColouring(bool accurate);
    void RecolourAll();
};
