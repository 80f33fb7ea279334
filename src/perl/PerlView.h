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
#include "perl/PerlOutline.h"
#include "resources/CommandIds.h"

class CCompletionList;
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

    std::vector<OutlineLine> m_outlineLines;
    std::vector<OutlineEntry> m_outline;
    std::vector<TextBlock> m_outlineRuns;
    std::vector<unsigned char> m_outlineMask;
    bool m_bOutlineStale = true;
    int m_nOutlineLinesRead = 0;

    // Takes the colourer in use: every parser state cached so far belongs to the other one.
    static void ApplyColouring(bool accurate);
    void RecolourAll();
};
