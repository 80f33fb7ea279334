#pragma once
// CPerlView is the editing view with Perl colours, the document's font, the remembered tab
// width, Go To, Set Tabs, a right-button menu and the texts of the two editor panes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editview/EditView.h"
#include "framework/CmdUI.h"
#include "perl/PerlDefinitions.h"
#include "perl/PerlFolds.h"
#include "perl/PerlOutline.h"
#include "perl/PerlProblems.h"
#include "resources/CommandIds.h"
#include "textview/ChunkedVector.h"

class CCompletionList;
class CPerlDoc;

// "2 errors, 5 warnings"
std::string ProblemCountText(const std::vector<Problem>& problems);

constexpr int IDR_EDITOR_CONTEXT_MENU = 122;
// The problems' timers: the reading of a long text goes on in steps; the checks that run
// code start a while after typing stops.
constexpr UINT IDT_PROBLEMS_READ = 1040;
constexpr UINT IDT_PROBLEMS_CHECK = 1041;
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

    // Go to Definition's reading of the text, as the outline's lexer reads it
    // (PerlViewNavigate.cpp). The name at the caret; the lines of this text that define it
    // (a variable: its nearest declaration above `line` in an enclosing block).
    PerlName ReadNameAtCaret();
    PerlName ReadNameAt(int line, int column);
    void FindDefinitions(const PerlName& name, int line, std::vector<int>& lines);
    // The module Open Module opens for that place (ModuleNameAt); empty for none.
    std::string ReadModuleNameAt(int line, int column);
    // What Perl Documentation looks up for the caret (PerlDocTopicAt).
    PerlDocTopic ReadDocTopicAtCaret();
    // The outline lexer's state at the start of `line` (the outline brought up to date).
    ParseCookie GetOutlineStartState(int line);

    // A list of choices under the caret: Up, Down, Page Up and Page Down move in it, Enter
    // or a click chooses, Escape or any other key closes it. With bFilter, typed characters
    // and Backspace narrow the items to those holding the typed text as a subsequence
    // (filtering with the filter text). onChosen gets the index in `items`.
    // Items from localCount on show only while the filter starts with '@' (Go to Symbol's
    // other documents); -1: every item is local.
    void ShowChoiceList(std::vector<std::string> items, std::function<void(int)> onChosen,
                        bool bFilter = false, int localCount = -1);
    void CloseChoiceList();
    bool IsChoiceListShown() const;
    std::vector<std::string> GetChoiceItems() const;
    const std::string& GetChoiceFilter() const { return m_strChoiceFilter; }
    bool PreTranslateMessage(MSG& msg) override;
    void OnKillFocus() override;
    // Ctrl+click: Go to Definition on the word clicked, when the button comes up.
    void OnLButtonDown(UINT flags, CPoint pt) override;
    void OnLButtonUp(UINT flags, CPoint pt) override;
    // The mouse's back and forward buttons: Back and Forward.
    void OnXButtonDown(UINT flags, UINT button, CPoint pt) override;

    // Where every Perl view reports the places its caret jumps from (the history of Back
    // and Forward); empty: nowhere.
    static void SetJumpRecorder(std::function<void(CPerlView&, TextPos)> recorder);
    void OnCaretJump(TextPos from) override;

    // Folding (PerlViewFolds.cpp): the regions come with the outline, from the same reading.
    bool GetFoldRegionAt(int line, FoldRegion& out) override;
    bool GetFoldRegionAround(int line, FoldRegion& out) override;
    // Every sub's block and the POD.
    void GetFoldAllRegions(std::vector<FoldRegion>& out) override;
    void UpdateFoldRegions() override;
    const std::vector<PerlFoldRegion>& GetPerlFoldRegions();
    void FoldAllPod();
    // The fold scan's timer; false for any other (OnTimer is in PerlViewProblems.cpp).
    bool OnFoldTimer(UINT id);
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

    // Problems (PerlViewProblems.cpp): the reading's, found at idle time and never on a
    // keystroke, and those the checks that run code reported, in text order. The generation
    // changes whenever the list does.
    const std::vector<Problem>& GetProblems() const { return m_problems; }
    unsigned GetProblemsGeneration() const { return m_nProblemsGeneration; }
    // Brings the reading's problems up to date at once (tests, and the first show of a text).
    void UpdateProblemsNow();
    // Takes the messages of a check that ran code: those of the same source are replaced.
    void SetCheckProblems(ProblemSource source, std::vector<Problem> problems);
    // The same for every view of the document.
    void SetDocumentCheckProblems(ProblemSource source, const std::vector<Problem>& problems);
    // The problem at a place of the text, or null.
    const Problem* ProblemAt(TextPos pos) const;
    // F8 and Shift+F8: the caret goes to the next or previous problem after or before it,
    // wrapping at the ends; false when there is none.
    bool GoToProblem(bool forward);
    // Puts the caret on a problem's text and brings it into view.
    void ShowProblem(const Problem& problem);
    // Called after the view's problems changed (the Problems list, the status bar's count).
    static void SetProblemsListener(std::function<void(CPerlView*)> listener);
    // The tooltip for a point of the window: the message of the problem there, else empty.
    std::string ProblemTipAt(CPoint pt);
    // The checks that run code by themselves (in trusted folders): while on, a check is due a
    // second after the last edit, and each edit is told first (a running check is cancelled).
    // Turned on, a check is due at once.
    void SetAutoCheck(bool on);
    bool IsAutoCheck() const { return m_bAutoCheck; }
    static void SetAutoCheckHooks(std::function<void(CPerlView*)> onEdit,
                                  std::function<void(CPerlView*)> onDue);
    void DrawLineDecorations(CDC* dc, const CRect& row, int line) override;
    void DrawProblemMark(CDC* dc, const CRect& cell, int line);
    void OnTimer(UINT id) override;
    void OnMouseMove(UINT flags, CPoint pt) override;
    // The debugger's marks: a red dot for a breakpoint beside the bookmark's icon, a yellow
    // arrow and a light background where the program is paused.
    void DrawMarginCell(CDC* dc, const CRect& cell, int line) override;
    void GetLineHighlight(int line, COLORREF& back, COLORREF& text, BOOL& fillToEdge) override;
    void DrawDebugMarks(CDC* dc, const CRect& cell, int line);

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
    void OnNextProblem();
    void OnPrevProblem();
    // "2 errors, 5 warnings"
    void OnUpdateIndicatorProblems(CCmdUI* pCmdUI);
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
    std::unique_ptr<CCompletionList> m_pChoices;
    std::vector<std::string> m_choiceItems;
    std::vector<int> m_choiceShown; // the items the list shows, as indexes into m_choiceItems
    std::function<void(int)> m_onChoice;
    std::string m_strChoiceFilter;
    bool m_bChoiceFilter = false;
    int m_nChoiceLocal = -1;
    bool m_bCtrlClick = false;
    void RefilterChoices();
    void AcceptChoice(int shown);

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

    // The problems' state.
    class CViewLines;
    void StartProblems();
    void StopProblems();
    void FollowProblemsChange(const ChangeContext* change, std::uint32_t flags, int line);
    // The idle step: reads on, then publishes; shows the caret's problem in the status bar.
    void UpdateProblems();
    void PublishProblems();
    void FollowCaretProblem();
    CPerlProblemReader m_problemReader;
    std::vector<Problem> m_problems;      // shown: the reading's and the checks'
    std::vector<Problem> m_checkProblems; // the checks' alone, kept in step with edits
    unsigned m_nProblemsGeneration = 0;
    int m_nProblemsIdle = -1;
    bool m_bProblemsReading = false; // the step timer is set
    const Problem* m_pCaretProblem = nullptr;
    TextPos m_posProblemCaret{-1, -1};
    std::string m_strTip;
    bool m_bAutoCheck = false;

    // Takes the colourer in use: every parser state cached so far belongs to the other one.
    static void ApplyColouring(bool accurate);
    void RecolourAll();
};
