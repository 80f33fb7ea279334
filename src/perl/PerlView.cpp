#include "perl/PerlView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "editview/CompletionList.h"
#include "framework/ContextMenu.h"
#include "framework/Menu.h"
#include "framework/WinApp.h"
#include "perl/EditorSettings.h"
#include "perl/GotoLineDialog.h"
#include "perl/PerlDoc.h"
#include "perl/PerlLexer.h"
#include "perl/PerlParser.h"
#include "perl/SetTabStops.h"
#include "platform/Profile.h"
#include "platform/WindowSystem.h"
#include "resources/StringTable.h"

// Printing joins this table when the view has it.
BEGIN_MESSAGE_MAP(CPerlView, CEditView)
ON_COMMAND(ID_GOTO_LINE, OnGotoLine)
ON_COMMAND(ID_SEARCH_WORD_DOWN, OnSearchWordDown)
ON_COMMAND(ID_SEARCH_WORD_UP, OnSearchWordUp)
// Find Next String and Find Previous String: the same searches from the menu, toolbar and keys.
ON_COMMAND(ID_FIND_NEXT_STRING, OnSearchWordDown)
ON_COMMAND(ID_FIND_PREVIOUS_STRING, OnSearchWordUp)
ON_COMMAND(ID_SET_TABS, OnSetTabs)
ON_COMMAND(ID_VIEW_ACCURATE_COLOURING, OnViewAccurateColouring)
ON_UPDATE_COMMAND_UI(ID_VIEW_ACCURATE_COLOURING, OnUpdateViewAccurateColouring)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_POSITION, OnUpdateIndicatorPosition)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CRLF, OnUpdateIndicatorCrlf)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_ENCODING, OnUpdateIndicatorEncoding)
ON_COMMAND(ID_NEXT_PROBLEM, OnNextProblem)
ON_COMMAND(ID_PREV_PROBLEM, OnPrevProblem)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_PROBLEMS, OnUpdateIndicatorProblems)
ON_COMMAND(ID_FOLD, OnFold)
ON_COMMAND(ID_UNFOLD, OnUnfold)
ON_COMMAND(ID_FOLD_ALL, OnFoldAll)
ON_COMMAND(ID_UNFOLD_ALL, OnUnfoldAll)
ON_COMMAND(ID_FOLD_ALL_POD, OnFoldAllPod)
ON_COMMAND(ID_VIEW_FOLD_MARGIN, OnViewFoldMargin)
ON_UPDATE_COMMAND_UI_RANGE(ID_FOLD, ID_FOLD_ALL_POD, OnUpdateFoldCommand)
ON_UPDATE_COMMAND_UI(ID_VIEW_FOLD_MARGIN, OnUpdateViewFoldMargin)
ON_COMMAND(ID_VIEW_TOGGLE_ENCODING, OnViewToggleEncoding)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOGGLE_ENCODING, OnUpdateViewToggleEncoding)
END_MESSAGE_MAP()

namespace
{
constexpr const char* kSettingsSection = "Settings";
constexpr const char* kAccurateEntry = "AccurateColouring";
// A new settings store starts with the colourer that reads Perl as Perl does.
constexpr int kDefaultAccurate = 1;

// Every live Perl view, so that a change of colourer reaches all of them at once.
std::vector<CPerlView*>& LiveViews()
{
    static std::vector<CPerlView*> s_views;
    return s_views;
}

int ReadProfileInt(const char* section, const char* entry, int nDefault)
{
    if (CWinApp* app = AfxGetApp())
        return app->GetProfileInt(section, entry, nDefault);
    return GetProfileInt(section, entry, nDefault);
}

void StoreProfileInt(const char* section, const char* entry, int nValue)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, entry, nValue);
    else
        WriteProfileInt(section, entry, nValue);
}
} // namespace

bool CPerlView::s_bAccurateColouring = false;

CPerlView::CPerlView()
{
    LiveViews().push_back(this);
}

CPerlView::~CPerlView()
{
    StopProblems();
    std::vector<CPerlView*>& views = LiveViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

bool CPerlView::IsAccurateColouring()
{
    return s_bAccurateColouring;
}

void CPerlView::SetAccurateColouring(bool accurate)
{
    StoreProfileInt(kSettingsSection, kAccurateEntry, accurate ? 1 : 0);
    ApplyColouring(accurate);
}

void CPerlView::ApplyColouring(bool accurate)
{
    if (accurate == s_bAccurateColouring)
        return;
    s_bAccurateColouring = accurate;
    for (CPerlView* view : LiveViews())
        view->RecolourAll();
}

void CPerlView::RecolourAll()
{
    // Dropped whole: the other colourer's states must not be taken for old ones of this one.
    m_pCookies.reset();
    MarkBracketsStale();
    if (IsWindow())
        InvalidateLineRange(0, -1);
}

void CPerlView::OnViewAccurateColouring()
{
    SetAccurateColouring(!s_bAccurateColouring);
}

void CPerlView::OnUpdateViewAccurateColouring(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(true);
    pCmdUI->SetCheck(s_bAccurateColouring ? 1 : 0);
}

void CPerlView::ApplyStoredSettings()
{
    // A tab width outside 1 … 16 (a hand-edited profile, a 0 that would divide by zero)
    // reads as the default.
    const EditorSettings settings = EditorSettings::Read();
    SetTabWidth(settings.tabWidth);
    SetShowLineNumbers(settings.lineNumbers);
    SetShowFoldMargin(settings.foldMargin);
    if (settings.foldMargin)
        ScheduleFoldScan(0);
    SetShowWhitespace(settings.showWhitespace);
    SetHighlightCaretLine(settings.highlightCaretLine);
    SetRightMargin(settings.rightMargin ? settings.rightMarginColumn : 0);
    SetColorScheme(settings.scheme);
}

void CPerlView::ApplyStoredSettingsToAll()
{
    for (CPerlView* view : LiveViews())
        view->ApplyStoredSettings();
}

CPerlDoc* CPerlView::GetDocument() const
{
    return dynamic_cast<CPerlDoc*>(m_pDocument);
}

void CPerlView::OnInitialUpdate()
{
    CEditView::OnInitialUpdate();
    ApplyStoredSettings();
    // The stored choice holds for every view; reading it again keeps them all in step with it.
    ApplyColouring(ReadProfileInt(kSettingsSection, kAccurateEntry, kDefaultAccurate) != 0);
    StartProblems();
}

void CPerlView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint)
{
    (void)pSender;
    (void)lHint;
    (void)pHint;
    if (CPerlDoc* doc = GetDocument())
        SetBaseFont(doc->GetFont());
}

ParseCookie CPerlView::ColorizeLine(ParseCookie start, int line, TextBlock* runs, int& runCount)
{
    if (s_bAccurateColouring)
        return LexPerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
    return ParsePerlLine(start, GetLineChars(line), GetLineLength(line), runs, runCount);
}

CTextBuffer* CPerlView::FindTextBuffer()
{
    CPerlDoc* doc = GetDocument();
    return doc ? doc->GetBuffer() : nullptr;
}

void CPerlView::DrawMarginCell(CDC* dc, const CRect& cell, int line)
{
    CEditView::DrawMarginCell(dc, cell, line);
    DrawProblemMark(dc, cell, line);
    DrawDebugMarks(dc, cell, line);
}

void CPerlView::DrawDebugMarks(CDC* dc, const CRect& cell, int line)
{
    if (line < 0)
        return;
    const std::uint32_t flags = GetLineFlags(line);
    if (!(flags & (LineBreakpoint | LineExecution)))
        return;
    // Drawn in spans of one pixel's height: a disc and a triangle at the margin's right, where
    // the bookmark icons at its left leave room.
    const int size = std::min(cell.Height() - 2, 10);
    const int left = cell.right - size - 2;
    const int top = cell.top + (cell.Height() - size) / 2;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
    {
        const double dy = y + 0.5 - r;
        if (flags & LineBreakpoint)
        {
            const int half = static_cast<int>(std::sqrt(std::max(0.0, r * r - dy * dy)) + 0.5);
            const int cx = left + size / 2;
            dc->FillSolidRect(CRect(cx - half, top + y, cx + half, top + y + 1),
                              RGB(0xD0, 0x10, 0x10));
        }
        if (flags & LineExecution)
        {
            // An arrow pointing right: widest in the middle row.
            const int width = static_cast<int>((r - std::abs(dy)) * 2 + 0.5);
            dc->FillSolidRect(CRect(left - 1, top + y, left - 1 + std::max(width, 1), top + y + 1),
                              RGB(0xE8, 0xC0, 0x00));
        }
    }
}

void CPerlView::GetLineHighlight(int line, COLORREF& back, COLORREF& text, BOOL& fillToEdge)
{
    CEditView::GetLineHighlight(line, back, text, fillToEdge);
    if (line >= 0 && line < GetLineCount() && (GetLineFlags(line) & LineExecution))
    {
        back = RGB(0xFF, 0xF4, 0xB0);
        fillToEdge = true;
    }
}

void CPerlView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    (void)pWnd;
    (void)point;
    CMenu menu;
    if (!menu.LoadMenu(IDR_EDITOR_CONTEXT_MENU))
        return;
    if (const CMenuItem* popup = menu.GetSubMenu(0))
        TrackPopupMenu(*popup, TPM_RIGHTBUTTON, GetCursorPos(), this);
}

void CPerlView::OnGotoLine()
{
    CGotoLineDialog dlg;
    dlg.m_nLineNumber = static_cast<UINT>(GetCaretTextPos().y + 1);
    // A Perl file may have millions of lines: every one of them can be reached.
    dlg.m_nLineCount = static_cast<UINT>(GetLineCount());
    if (dlg.DoModal() == IDOK)
        JumpToLine(static_cast<int>(dlg.m_nLineNumber) - 1);
}

void CPerlView::OnSetTabs()
{
    CSetTabStops dlg;
    dlg.m_nTabStops = static_cast<UINT>(GetTabWidth());
    if (dlg.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    SetTabWidth(static_cast<int>(dlg.m_nTabStops));
    // Views opened from now on start with it; the open ones keep theirs.
    StoreProfileInt(kSettingsSection, kTabStopsEntry, static_cast<int>(dlg.m_nTabStops));
}

void CPerlView::OnSearchWordDown()
{
    SearchWordAtCaret(false);
}

void CPerlView::OnSearchWordUp()
{
    SearchWordAtCaret(true);
}

void CPerlView::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    // Save stays enabled whether or not the document is modified.
    (void)pCmdUI;
}

void CPerlView::OnUpdateIndicatorPosition(CCmdUI* pCmdUI)
{
    std::string format;
    if (!LoadResourceString(IDS_CARET_POSITION, format))
        format = "Ln %d, Col %d";
    const TextPos caret = GetCaretTextPos();
    char text[64];
    // The column counts characters, not bytes.
    const int column = CountCharsBefore(caret.y, caret.x);
    std::snprintf(text, sizeof text, format.c_str(), caret.y + 1, column + 1);
    pCmdUI->SetText(text);
    pCmdUI->Enable(true);
}

void CPerlView::OnUpdateIndicatorEncoding(CCmdUI* pCmdUI)
{
    std::string text;
    LoadResourceString(GetCharStep().IsUtf8() ? IDS_ENCODING_UTF8 : IDS_ENCODING_1252, text);
    pCmdUI->SetText(text.c_str());
    pCmdUI->Enable(true);
}

void CPerlView::OnViewToggleEncoding()
{
    // The bytes stay as they are: only how they read changes, for every view of the text.
    if (CPerlDoc* doc = GetDocument())
        doc->ToggleEncoding();
    else if (CTextBuffer* buffer = GetBuffer())
        buffer->SetEncoding(buffer->GetEncoding() == TextEncoding::Utf8 ? TextEncoding::Windows1252
                                                                        : TextEncoding::Utf8);
}

void CPerlView::OnUpdateViewToggleEncoding(CCmdUI* pCmdUI)
{
    std::string text;
    LoadResourceString(GetCharStep().IsUtf8() ? IDS_REOPEN_AS_1252 : IDS_REOPEN_AS_UTF8, text);
    pCmdUI->SetText(text.c_str());
    pCmdUI->Enable(GetBuffer() != nullptr);
}

void CPerlView::OnUpdateIndicatorCrlf(CCmdUI* pCmdUI)
{
    std::string text;
    if (CPerlDoc* doc = GetDocument())
    {
        switch (doc->GetLineEndingStyle())
        {
        case CrlfDos:
            LoadResourceString(IDS_CRLF_DOS, text);
            break;
        case CrlfUnix:
            LoadResourceString(IDS_CRLF_UNIX, text);
            break;
        case CrlfMac:
            LoadResourceString(IDS_CRLF_MAC, text);
            break;
        default:
            break;
        }
    }
    pCmdUI->SetText(text);
    pCmdUI->Enable(true);
}
