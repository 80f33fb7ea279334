#pragma once
// CPerlView is the editing view with Perl colours, the document's font, the remembered tab
// width, Go To, Set Tabs, a right-button menu and the texts of the two editor panes.

#include <string>
#include <vector>

#include "editview/EditView.h"
#include "framework/CmdUI.h"
#include "perl/PerlOutline.h"
#include "resources/CommandIds.h"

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
