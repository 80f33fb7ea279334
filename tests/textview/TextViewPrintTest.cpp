// Printing a text view through the recording printer: pagination, page contents, footers,
// the printer font, page setup and the job's course (dialogs, cancelling, failures, preview).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewHarness.h"
#include "framework/Print.h"
#include "framework/WinApp.h"
#include "platform/headless/HeadlessServices.h"
#include "resources/CommandIds.h"

namespace
{
// A text drawn on a page: where, and what.
struct Drawn
{
    int x;
    int y;
    std::string text;
    // Member-wise equality lets the tests compare whole vectors of drawn texts, so position, text
    // and order must all match.
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// gtest finds this through the type's namespace and prints readable positions when a comparison
// fails.
std::ostream& operator<<(std::ostream& os, const Drawn& d)
{
    return os << "(" << d.x << "," << d.y << " \"" << d.text << "\")";
}

// Keeps the order in which the texts were recorded and drops the other kinds of calls. The tests
// rely on that order: index 0 is the footer, index 1 the first text of the body.
std::vector<Drawn> PageTexts(const CRecordedPage& page)
{
    std::vector<Drawn> out;
    for (const CHeadlessDrawCall& c : page.calls)
        if (c.kind == CHeadlessDrawCall::Text)
            out.push_back({c.pt.x, c.pt.y, c.text});
    return out;
}

// Joins the words with single spaces and adds none at the end, so the length is 5 * count - 1.
// Words(20) is 99 columns and fits a row of 100; a 21st word would need 104.
std::string Words(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += i ? " word" : "word";
    return s;
}

// Starts each test with a known page and known margins in the profile. Tests that change the
// resolution, the page or the margins do so after SetUp and before they print, as a job takes the
// values in force when it runs.
class PrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 2540 pixels per inch: a hundredth of a millimetre is one pixel. The body is
        // (100, 100, 900, 500): 100 columns and 25 rows of the 8 x 16 cell.
        printer().m_dpi = CSize(2540, 2540);
        printer().m_rcPage = CRect(0, 0, 1000, 600);
        SetMargins(100, 100, 100, 100);
    }
    CScriptedPrintSystem& printer() { return services.Print(); }
    // Values are hundredths of a millimetre and go to the profile installed at the time of the
    // call, so a test that swaps in another profile has to do so first.
    void SetMargins(int left, int top, int right, int bottom)
    {
        WriteProfileInt("Editor\\PageSetup", "LeftMargin", left);
        WriteProfileInt("Editor\\PageSetup", "TopMargin", top);
        WriteProfileInt("Editor\\PageSetup", "RightMargin", right);
        WriteProfileInt("Editor\\PageSetup", "BottomMargin", bottom);
    }
    // Prints the whole text without the dialog; answers the one job.
    const CRecordedJob& PrintDirect(CViewHarness<>& h)
    {
        // The job count is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value. A test that prints in a loop must clear m_jobs before each call, and
        // the returned reference must not be used after that.
        h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
        EXPECT_EQ(printer().m_jobs.size(), 1u);
        return printer().m_jobs.back();
    }

    // Must stay the first member: the references below are initialised from it, and members are
    // initialised in the order of their declaration.
    CHeadlessServicesScope services;
    CMemoryProfile& profile = services.Profile();
    CScriptedMessageBoxes& boxes = services.Boxes();
};

struct PaginationCase
{
    const char* name;
    std::string text;
    std::vector<std::vector<Drawn>> pages; // footer first, then the lines
    // Columns between tab stops; cases that leave it out run with 4.
    int tabWidth = 4;
};

TEST_F(PrintTest, PaginatesAndPrintsEachPage)
{
    const std::string longLine(3000, 'a'); // 30 rows: taller than the 25-row body
    // The rows start at 100 and step by 16, so the 25th is at 484 and ends at the body's bottom,
    // 500. The other five rows of the long line are not expected on any page: page 3 goes on with
    // the next line.
    std::vector<Drawn> tallPage{{468, 508, "Page 2/3"}};
    for (int row = 0; row < 25; ++row)
        tallPage.push_back({100, 100 + 16 * row, std::string(100, 'a')});

    // The footer "Page 1/1" is 8 cells or 64 pixels wide, so centred on the 1000-pixel page it
    // starts at (1000 - 64) / 2 = 468; its top is 8 pixels below the body's bottom at 500. An
    // empty line draws no text yet moves the next one down, from 100 to 132. A tab after "a" fills
    // up to the next stop: three spaces at width 4, seven at width 8.
    const std::vector<PaginationCase> cases = {
        {"empty text: one page, footer only", "", {{{468, 508, "Page 1/1"}}}},
        {"three short lines",
         "a\r\nbb\r\nccc",
         {{{468, 508, "Page 1/1"}, {100, 100, "a"}, {100, 116, "bb"}, {100, 132, "ccc"}}}},
        {"a wrapping line breaks at a space and counts two rows",
         Words(25) + "\r\nx",
         {{{468, 508, "Page 1/1"}, {100, 100, Words(20)}, {100, 116, Words(5)}, {100, 132, "x"}}}},
        {"an empty line counts one row",
         "a\r\n\r\nb",
         {{{468, 508, "Page 1/1"}, {100, 100, "a"}, {100, 132, "b"}}}},
        {"a line taller than the body gets its own page, cut at the body's bottom",
         "top\r\n" + longLine + "\r\nafter",
         {{{468, 508, "Page 1/3"}, {100, 100, "top"}},
          tallPage,
          {{468, 508, "Page 3/3"}, {100, 100, "after"}}}},
        {"tabs expand to the tab width",
         "a\tb\r\n\t\tz",
         {{{468, 508, "Page 1/1"}, {100, 100, "a   b"}, {100, 116, "        z"}}}},
        {"tab width 8", "a\tb", {{{468, 508, "Page 1/1"}, {100, 100, "a       b"}}}, 8},
    };
    for (const PaginationCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // PrintDirect expects exactly one job, so those of earlier cases have to go.
        printer().m_jobs.clear();
        CViewHarness<> h(c.text);
        h.view.SetTabWidth(c.tabWidth);
        const CRecordedJob& job = PrintDirect(h);
        // Stops here on a mismatch, as the loop below indexes the job's pages by the expected
        // count.
        ASSERT_EQ(job.pages.size(), c.pages.size());
        for (std::size_t p = 0; p < c.pages.size(); ++p)
            EXPECT_EQ(PageTexts(job.pages[p]), c.pages[p]) << "page " << p + 1;
        EXPECT_TRUE(job.bEnded);
        EXPECT_EQ(h.view.GetPrintPageCount(), 0) << "the job's data is released";
    }
}

TEST_F(PrintTest, ALineEndingExactlyAtTheBodyBottomStaysOnItsPage)
{
    // 25 rows fill the body exactly; the 26th starts page 2.
    CViewHarness<> h(NumberedLines(26));
    const CRecordedJob& job = PrintDirect(h);
    ASSERT_EQ(job.pages.size(), 2u);
    EXPECT_EQ(PageTexts(job.pages[0]).back(), (Drawn{100, 484, "line 24"}));
    EXPECT_EQ(PageTexts(job.pages[1]),
              (std::vector<Drawn>{{468, 508, "Page 2/2"}, {100, 100, "line 25"}}));
}

TEST_F(PrintTest, MarginsComeFromTheProfileInHundredthsOfAMillimetre)
{
    struct MarginCase
    {
        const char* name;
        int dpi;
        // When false, nothing is written to the profile and the margin field is not used.
        bool stored;
        int margin;
        Drawn line;
        Drawn footer;
    };
    // Pixels are margin * dpi / 2540. An inch is 2540 units, which gives 100 pixels at 100 dpi;
    // the default 10 mm is 1000 units, which gives 100 pixels at 254 dpi.
    const std::vector<MarginCase> cases = {
        // The body is the whole drawable page; the footer band lies below it.
        {"margins 0", 2540, true, 0, {0, 0, "x"}, {468, 608, "Page 1/1"}},
        {"margins of an inch", 100, true, 2540, {100, 100, "x"}, {468, 508, "Page 1/1"}},
        {"missing values are 10 mm", 254, false, 0, {100, 100, "x"}, {468, 508, "Page 1/1"}},
    };
    for (const MarginCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SetUp has already stored margins in the fixture's profile, so the case of missing values
        // can only be tested with an empty one.
        CMemoryProfile fresh;
        // A copy of the current services with just the profile exchanged, so the jobs still arrive
        // at the fixture's printer.
        PlatformServices withFresh = Services();
        withFresh.pProfile = &fresh;
        // Declared after the fresh profile and therefore destroyed before it, so the installed
        // services do not outlive the profile they point to.
        const CServicesScope installed(withFresh);
        if (c.stored)
            SetMargins(c.margin, c.margin, c.margin, c.margin);
        printer().m_jobs.clear();
        printer().m_dpi = CSize(c.dpi, c.dpi);
        CViewHarness<> h("x");
        const CRecordedJob& job = PrintDirect(h);
        ASSERT_EQ(job.pages.size(), 1u);
        EXPECT_EQ(PageTexts(job.pages[0]), (std::vector<Drawn>{c.footer, c.line}));
    }
}

TEST_F(PrintTest, APageRangePastTheEndPrintsNothingAndStops)
{
    CViewHarness<> h("a\r\nb\r\nc");
    PrintDialogRequest range;
    range.bPageRange = true;
    range.nFromPage = 2;
    range.nToPage = 5;
    // The answer is queued ahead of the command because the dialog is opened and answered inside
    // OnFilePrint.
    printer().QueuePrintDialog(range);
    h.view.OnFilePrint(ID_FILE_PRINT);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    const CRecordedJob& job = printer().m_jobs[0];
    // Page 2 is asked before the page count is known; it draws nothing, and page 3 is
    // never started.
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(job.pages[0].calls.empty());
    EXPECT_EQ(printer().m_progressPages, std::vector<UINT>{2});
    EXPECT_TRUE(job.bEnded);
}

TEST_F(PrintTest, APageRangePrintsOnlyThosePages)
{
    // 80 lines at 25 per page make three full pages and one of five lines.
    CViewHarness<> h(NumberedLines(80)); // pages of 25 lines: 4 pages
    PrintDialogRequest range;
    range.bPageRange = true;
    range.nFromPage = 2;
    range.nToPage = 3;
    printer().QueuePrintDialog(range);
    h.view.OnFilePrint(ID_FILE_PRINT);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    const CRecordedJob& job = printer().m_jobs[0];
    ASSERT_EQ(job.pages.size(), 2u);
    // The footer counts the pages of the whole text, not those of the range, and page 2 starts
    // with the 26th line, numbered 25.
    EXPECT_EQ(PageTexts(job.pages[0])[0].text, "Page 2/4");
    EXPECT_EQ(PageTexts(job.pages[0])[1].text, "line 25");
    EXPECT_EQ(PageTexts(job.pages[1])[0].text, "Page 3/4");
}

TEST_F(PrintTest, PrintsAtTheScreensSizeOrTheChosenOneInPlainBlack)
{
    struct Case
    {
        int screenHeight; // the view's font: pixels (negative) or a cell height
        int stored;       // "FontSize" in points; 0: none
        // A size in points becomes points * 600 / 72, negative as a character height: 14 points
        // give 116.7, rounded to 117, and 9 give 75. Without a usable stored size the screen's is
        // scaled by 600 / 96, so 16 pixels become 100 with the sign of the screen's kind of
        // height. Stored values of -3 and 1000 are out of range and count as none.
        int printed;      // the printer font's height at 600 pixels per inch
    } cases[] = {
        {-16, 0, -100},                 // 16 pixels at 96 per inch are 12 points
        {-16, 14, -117},   {0, 0, 100}, // a cell the screen measures at 16 pixels, as tall on paper
        {0, 9, -75},       {-16, -3, -100}, // no size at all: the screen's
        {-16, 1000, -100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.screenHeight) + " " + std::to_string(c.stored));
        printer().m_jobs.clear();
        WriteProfileInt("Editor\\PageSetup", "FontSize", c.stored);
        // The text holds a keyword, a string and a comment, so printing with syntax colours would
        // split the line into several runs and fail the count of texts below.
        CViewHarness<CPerlProbeView> h("print \"hi\"; # note");
        LOGFONT lf;
        lf.lfHeight = c.screenHeight;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Mono");
        h.view.SetBaseFont(lf);
        // Whatever the screen shows: paper is white and the text black.
        h.view.SetColorScheme(ColorSchemeChoice::Dark);
        h.view.SetShowWhitespace(true);
        h.view.SetHighlightCaretLine(true);
        h.view.SetRightMargin(4);
        // The margins in pixels change with the resolution too, so this test checks fonts and
        // colours but no positions.
        printer().m_dpi = CSize(600, 600);
        h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
        ASSERT_EQ(printer().m_jobs.size(), 1u);
        ASSERT_EQ(printer().m_jobs[0].pages.size(), 1u);
        int texts = 0;
        for (const CHeadlessDrawCall& c2 : printer().m_jobs[0].pages[0].calls)
        {
            if (c2.kind == CHeadlessDrawCall::Fill)
                EXPECT_EQ(c2.color, RGB(255, 255, 255));
            if (c2.kind != CHeadlessDrawCall::Text)
                continue;
            ++texts;
            ASSERT_TRUE(c2.hasFont);
            EXPECT_EQ(c2.font.lfHeight, c.printed);
            EXPECT_STREQ(c2.font.lfFaceName, "Mono");
            EXPECT_EQ(c2.color, RGB(0, 0, 0));
            EXPECT_EQ(c2.back, RGB(255, 255, 255));
        }
        EXPECT_EQ(texts, 2); // footer and the one line, not split into coloured runs or marks
    }
}

TEST_F(PrintTest, APrinterFontThatCannotBeMadeLeavesTheDefaultFont)
{
    CViewHarness<> h("x");
    h.view.GetFontVariant(false, false); // the screen font exists; the printer's will not
    // Set only after the screen font has been made, so that the failure hits just the printer's
    // font.
    services.Graphics().m_bFailFonts = true;
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    ASSERT_EQ(printer().m_jobs[0].pages.size(), 1u);
    for (const CHeadlessDrawCall& c : printer().m_jobs[0].pages[0].calls)
        EXPECT_FALSE(c.hasFont);
    // The job carries on without its font: the footer and the line are still drawn.
    EXPECT_EQ(PageTexts(printer().m_jobs[0].pages[0]).size(), 2u);
}

TEST_F(PrintTest, TheNextJobPaginatesAfresh)
{
    CViewHarness<> h(NumberedLines(30));
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    // The body now runs from 100 to 600, and 500 / 16 gives 31 whole rows. All 30 lines fit on one
    // page, which would not show if the view reused the first job's page breaks.
    SetMargins(100, 100, 100, 0); // the body grows by the bottom margin: 31 rows fit
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(printer().m_jobs.size(), 2u);
    EXPECT_EQ(printer().m_jobs[0].pages.size(), 2u);
    EXPECT_EQ(printer().m_jobs[1].pages.size(), 1u);
}

TEST_F(PrintTest, PageSetupShowsAndStoresTheMargins)
{
    CViewHarness<> h("x");
    SetMargins(100, 200, 300, 400);
    // Answers are used in the order they are queued: the first opening is cancelled, the second
    // accepted.
    printer().QueuePageSetupCancel();
    printer().QueuePageSetup(CRect(1500, 2500, 3500, 4500));
    h.view.OnFilePageSetup(); // cancelled: nothing written
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", -1), 100);
    h.view.OnFilePageSetup();

    ASSERT_EQ(printer().m_pageSetups.size(), 2u);
    const PageSetupRequest& shown = printer().m_pageSetups[0];
    EXPECT_EQ(shown.margins, CRect(100, 200, 300, 400));
    EXPECT_TRUE(shown.bOrientationFixed);
    EXPECT_TRUE(shown.bPaperFixed);
    EXPECT_EQ(shown.nFontSize, 0) << "the screen's size";
    // The default of -1 comes back because the accepted answer named no font size, so the key was
    // not written.
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "FontSize", -1), -1) << "kept as it is";
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", -1), 1500);
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "TopMargin", -1), 2500);
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "RightMargin", -1), 3500);
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "BottomMargin", -1), 4500);

    // The next printout uses them.
    printer().m_dpi = CSize(2540, 2540);
    // The new margins need a larger page: 8000 pixels leave a body 3000 wide and 1000 high, while
    // the fixture's page of 1000 x 600 would leave none.
    printer().m_rcPage = CRect(0, 0, 8000, 8000);
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    EXPECT_EQ(PageTexts(printer().m_jobs[0].pages[0])[1], (Drawn{1500, 2500, "x"}));
}

TEST_F(PrintTest, PageSetupShowsAndStoresTheFontSize)
{
    CViewHarness<> h("x");
    LOGFONT lf;
    lf.lfHeight = -16;
    h.view.SetBaseFont(lf);
    // Three answers: one sets 14 points, one carries no size and keeps what is stored, and one
    // gives 0, which returns to the screen's size.
    printer().QueuePageSetup(CRect(1000, 1000, 1000, 1000), 14);
    printer().QueuePageSetup(CRect(1000, 1000, 1000, 1000));
    printer().QueuePageSetup(CRect(1000, 1000, 1000, 1000), 0);
    h.view.OnFilePageSetup();
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "FontSize", -1), 14);
    h.view.OnFilePageSetup(); // shown again, left as it is
    h.view.OnFilePageSetup(); // back to the screen's size
    ASSERT_EQ(printer().m_pageSetups.size(), 3u);
    EXPECT_EQ(printer().m_pageSetups[0].nFontSize, 0);
    // The 16-pixel screen font at 96 pixels per inch is 16 * 72 / 96 = 12 points.
    EXPECT_EQ(printer().m_pageSetups[0].nScreenFontSize, 12);
    EXPECT_EQ(printer().m_pageSetups[1].nFontSize, 14);
    EXPECT_EQ(printer().m_pageSetups[2].nFontSize, 14);
    // Reading with a default of -1 tells a stored 0 from a missing value.
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "FontSize", -1), 0);
}

TEST_F(PrintTest, PageSetupOpensOnTheDefaultsWithoutStoredValues)
{
    // Empty, unlike the fixture's profile, into which SetUp has written margins.
    CMemoryProfile fresh;
    PlatformServices withFresh = Services();
    withFresh.pProfile = &fresh;
    const CServicesScope installed(withFresh);
    CViewHarness<> h("x");
    h.view.OnFilePageSetup();
    ASSERT_EQ(printer().m_pageSetups.size(), 1u);
    EXPECT_EQ(printer().m_pageSetups[0].margins, CRect(1000, 1000, 1000, 1000));
    // Showing the defaults must not write them back.
    EXPECT_TRUE(fresh.Values().empty());
}

TEST_F(PrintTest, TheCommandsRouteThroughTheViewsTable)
{
    CViewHarness<> h("x");
    // Only one answer is queued, for the first command. The recorded lists grow through the whole
    // test, so the later counts also show that direct printing and the preview open no further
    // print dialog.
    printer().QueuePrintDialogCancel();
    EXPECT_TRUE(h.view.OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(printer().m_printDialogs.size(), 1u);
    EXPECT_TRUE(printer().m_jobs.empty()) << "a cancelled print dialog ends the job";

    EXPECT_TRUE(h.view.OnCmdMsg(ID_FILE_PRINT_DIRECT, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(printer().m_printDialogs.size(), 1u) << "direct printing asks nothing";
    EXPECT_EQ(printer().m_jobs.size(), 1u);

    EXPECT_TRUE(h.view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(printer().m_previewed.size(), 1u);

    EXPECT_TRUE(h.view.OnCmdMsg(ID_FILE_PAGE_SETUP, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(printer().m_pageSetups.size(), 1u);
}

TEST_F(PrintTest, DirectPrintingWithoutAPrinterAsksForOne)
{
    // With no printer chosen, direct printing falls back to the print dialog, whose accepted
    // answer lets the job go ahead.
    printer().m_strPrinter.clear();
    CViewHarness<> h("x");
    printer().QueuePrintDialog(PrintDialogRequest());
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(printer().m_printDialogs.size(), 1u);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    EXPECT_EQ(printer().m_jobs[0].pages.size(), 1u);
}

TEST_F(PrintTest, PrintSetupChoosesThePrinterForTheNextJobs)
{
    printer().m_strPrinter.clear();
    CWinApp app("Test");
    printer().QueuePrintDialog(PrintDialogRequest());
    app.OnFilePrintSetup();
    ASSERT_EQ(printer().m_printDialogs.size(), 1u);
    EXPECT_TRUE(printer().m_printDialogs[0].bSetupOnly);
    CViewHarness<> h("x");
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    // Still the one dialog from the setup: the printer chosen there is enough for direct printing.
    EXPECT_EQ(printer().m_printDialogs.size(), 1u);
    EXPECT_EQ(printer().m_jobs.size(), 1u);
}

TEST_F(PrintTest, CancellingInTheProgressWindowDropsTheJob)
{
    CViewHarness<> h(NumberedLines(100)); // 4 pages
    printer().m_nCancelAtPage = 2;
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    const CRecordedJob& job = printer().m_jobs[0];
    // The cancel comes at page 2, so page 1 is the only one recorded.
    EXPECT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(job.bAborted);
    EXPECT_FALSE(job.bEnded);
    EXPECT_EQ(h.view.GetPrintPageCount(), 0);
    // Cancelling is the user's choice and not a failure, so no message appears.
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PrintTest, AJobThatCannotStartOrFinishIsReported)
{
    CViewHarness<> h("x");
    printer().m_bFailStart = true;
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    // Cleared again so that the second job gets past its start and fails at its end instead.
    printer().m_bFailStart = false;
    printer().m_bFailEnd = true;
    h.view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // The message is followed by the printer's own reason on a new line.
    EXPECT_EQ(boxes.Shown()[0].text, "Failed to start the print job.\nno printer");
    EXPECT_EQ(boxes.Shown()[1].text, "The print job could not be finished.\ndisk full");
}

TEST_F(PrintTest, PreviewDrawsTheAskedPagesAndKnowsTheLast)
{
    CViewHarness<> h(NumberedLines(30)); // 2 pages
    printer().m_previewPages = {1, 2, 3};
    h.view.OnFilePrintPreview();
    // Page 3 is refused because the text ends on page 2, so only two pages are recorded as
    // previewed.
    EXPECT_EQ(printer().m_previewHasPage, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(printer().m_previewed.size(), 2u);
    EXPECT_EQ(PageTexts(printer().m_previewed[0])[1].text, "line 0");
    EXPECT_EQ(PageTexts(printer().m_previewed[1])[0].text, "Page 2/2");
    EXPECT_TRUE(printer().m_printDialogs.empty()) << "a preview asks for no printer";
    EXPECT_TRUE(printer().m_jobs.empty());
    EXPECT_EQ(h.view.GetPrintPageCount(), 0);
}

TEST_F(PrintTest, PrintFromThePreviewOpensThePrintDialog)
{
    CViewHarness<> h("x");
    // The preview ends with a request to print, which leads to the print dialog and then to an
    // ordinary job.
    printer().m_bPreviewPrints = true;
    printer().QueuePrintDialog(PrintDialogRequest());
    h.view.OnFilePrintPreview();
    EXPECT_EQ(printer().m_printDialogs.size(), 1u);
    ASSERT_EQ(printer().m_jobs.size(), 1u);
    EXPECT_EQ(printer().m_jobs[0].pages.size(), 1u);
}
} // namespace

// A UTF-8 document prints its characters: rows wrap between characters, never inside one,
// tabs expand from the characters' columns and an invalid byte prints as the stand-in.
TEST_F(PrintTest, AUtf8DocumentPrintsItsCharacters)
{
    // Each of the 101 characters takes two bytes but one column. A row of 100 columns therefore
    // holds 200 bytes, and the last character wraps to the next row whole.
    std::string accents;
    for (int i = 0; i < 101; ++i)
        accents += "\xC3\xA9";
    CViewHarness<> h(accents + "\r\n\xE4\xB8\xAD\tz\xFF");
    // Has to be set before printing, since wrapping and tab stops depend on how the bytes group
    // into characters.
    h.buffer.SetEncoding(TextEncoding::Utf8);
    const CRecordedJob& job = PrintDirect(h);
    ASSERT_EQ(job.pages.size(), 1u);
    // The Chinese character fills two columns, so the tab after it adds only two spaces to reach
    // column 4. The lone byte FF is not valid UTF-8 and is printed as U+FFFD, the bytes EF BF BD.
    EXPECT_EQ(PageTexts(job.pages[0]),
              (std::vector<Drawn>{{468, 508, "Page 1/1"},
                                  {100, 100, accents.substr(0, 200)},
                                  {100, 116, "\xC3\xA9"},
                                  {100, 132, "\xE4\xB8\xAD  z\xEF\xBF\xBD"}}));
}
