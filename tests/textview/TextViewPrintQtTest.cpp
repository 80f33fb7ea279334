// Printing a Perl file to a PDF file with the Qt backend, read back with pdftotext: the pages,
// their footers, every character printed, and nothing outside the margins.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <QDir>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>

#include "../platform/qt/ModalQtTestUtil.h"
#include "../platform/qt/QtTestApp.h"
#include "framework/Print.h"
#include "platform/PlatformServices.h"
#include "platform/headless/HeadlessProfile.h"
#include "platform/qt/QtPrint.h"
#include "platform/qt/QtPrintPreview.h"
#include "platform/qt/QtViewHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/TextView.h"

namespace
{
// Edges are measured from the top of the page down, so yMin is the upper edge of the word and yMax
// - yMin its height.
struct PdfWord
{
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words stand in the order pdftotext gives them, which need not be the order on the paper.
struct PdfPage
{
    double width = 0;
    double height = 0;
    std::vector<PdfWord> words;
};

// Gives back what the command writes to its standard output. The exit status is dropped: a command
// that cannot run yields an empty string, which ReadPdf turns into no pages, so the callers' page
// count checks fail.
std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buf[4096];
        std::size_t n;
        // The buffer is not null-terminated, so the number of bytes read decides how much is
        // appended.
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
            out.append(buf, n);
        pclose(pipe);
    }
    return out;
}

// Turns the entities of pdftotext's markup back into characters, so that words compare equal to
// the Perl source.
std::string Unescape(std::string s)
{
    // "&amp;" has to come last: "&amp;lt;" stands for the text "&lt;", and replacing the ampersand
    // first would turn it into "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                            {"&quot;", "\""}, {"&apos;", "'"},
                                                            {"&#39;", "'"},   {"&amp;", "&"}};
    // The search goes on behind the replacement, so an ampersand just written is not taken as the
    // start of another entity: "&amp;amp;" becomes "&amp;" and stays so.
    for (const auto& [from, to] : entities)
        for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos;
             pos += std::strlen(to))
            s.replace(pos, std::strlen(from), to);
    return s;
}

// pdftotext's word boxes, in points from the page's top-left.
std::vector<PdfPage> ReadPdf(const std::string& path)
{
    // The shell sees the path in single quotes, so blanks in it are fine but a single quote would
    // end it. The lone "-" sends the result to standard output.
    const std::string html = Run("pdftotext -bbox '" + path + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    // The raw strings need the delimiter "re" because the patterns themselves contain )" after a
    // group.
    const std::regex pageRe(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex wordRe(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">(.*?)</word>)re");
    std::istringstream lines(html);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line))
    {
        // A page tag opens a new entry and the words after it go to the last page opened. Each tag
        // is expected whole on one line; a word before the first page is ignored.
        if (std::regex_search(line, m, pageRe))
            pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
        else if (std::regex_search(line, m, wordRe) && !pages.empty())
            pages.back().words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]),
                                          std::stod(m[4]), Unescape(m[5])});
    }
    return pages;
}

// Wrapping, tab expansion and the split into words change only the white space of a printed file,
// so the comparison is made without it.
std::string WithoutSpaces(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out += c;
    return out;
}

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// 72 points and 25.4 mm make an inch, so a 20 mm margin is about 56.7 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Installs a print system and a profile in memory for one test. GoogleTest makes a new fixture for
// each test, so no page setup or chosen printer carries over from one to the next.
class PrintQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureQtApp();
        printSystem = std::make_unique<CQtPrintSystem>();
        PlatformServices services = WithQtGraphics();
        services.pProfile = &profile;
        services.pPrintSystem = printSystem.get();
        installed.emplace(services);
        // A fatal failure in SetUp keeps the test body from running without a directory to write
        // to.
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // The view lets go of the buffer while the services are still installed. Some tests never
        // attach a buffer or have detached it already, so this call must also work on a view
        // without one.
        view.DetachBuffer();
        installed.reset();
    }

    // A real Perl file, four times over, with a long comment, a long unbroken string and
    // tab-indented lines added: several pages, lines that wrap, tabs to expand.
    std::string WriteSample()
    {
        std::string text = ReadFile(std::string(TARNEL_TEST_DATA) + "/platform/qt/sample.pl");
        std::string all;
        for (int i = 0; i < 4; ++i)
            all += text;
        // The cases the sample may lack: a comment with spaces to wrap at, 400 characters without
        // a space that have to be broken inside the word, and lines that begin with one and two
        // tabs.
        all += "# " + std::string(40, 'w') +
               " and then a long comment that goes on and on, past "
               "the right margin of any page, so that it must wrap at a space somewhere.\n";
        all += "my $blob = '" + std::string(400, 'Z') + "';\n";
        all += "sub tabbed {\n\tmy $x = 1;\n\t\treturn $x;\n}\n";
        const std::string path = QDir(dir.path()).filePath("sample.pl").toStdString();
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before its path is returned.
        std::ofstream(path, std::ios::binary) << all;
        return path;
    }

    // `count` lines of Perl in a 16-pixel font: about 130 printed lines a page.
    void ShowPrintLines(int count)
    {
        std::string text;
        // The doubled backslash puts the two characters \n into the Perl text; the real line end
        // is the CR LF after the semicolon, matching the buffer's CrlfDos.
        for (int i = 0; i < count; ++i)
            text += "print \"line " + std::to_string(i) + "\\n\";\r\n";
        buffer.CreateEmpty(CrlfDos);
        int endLine = 0;
        int endChar = 0;
        buffer.InsertTextNoUndo(nullptr, 0, 0, text.c_str(), endLine, endChar);
        view.AttachBuffer(&buffer);
        LOGFONT lf;
        lf.lfHeight = -16;
        view.SetBaseFont(lf);
    }

    // The services hold plain pointers to the profile and the print system, so both are declared
    // before the scope that installs them and outlive it.
    CMemoryProfile profile;
    std::unique_ptr<CQtPrintSystem> printSystem; // made once Qt runs
    // Optional, because the scope can begin only in SetUp, when the services exist, and has to end
    // in TearDown, before the members go.
    std::optional<CServicesScope> installed;
    QTemporaryDir dir;
    CTextBuffer buffer;
    // Declared after the buffer and so destroyed before it.
    CTextView view;
};

TEST_F(PrintQtTest, PrintsAPerlFileToPdf)
{
    const std::string source = WriteSample();
    ASSERT_TRUE(buffer.LoadFile(source.c_str()));
    view.AttachBuffer(&buffer);
    LOGFONT lf;
    lf.lfHeight = -16;
    view.SetBaseFont(lf);
    // Margins are stored in hundredths of a millimetre: 2000 is the 20 mm and 2500 the 25 mm
    // checked below. The top and bottom keep their defaults.
    WriteProfileInt("Editor\\PageSetup", "LeftMargin", 2000);
    WriteProfileInt("Editor\\PageSetup", "RightMargin", 2500);

    const QString pdf = QDir(dir.path()).filePath("out.pdf");
    printSystem->SelectPdfFile(pdf);
    view.OnFilePrint(ID_FILE_PRINT_DIRECT);

    const std::vector<PdfPage> pages = ReadPdf(pdf.toStdString());
    ASSERT_GE(pages.size(), 3u);
    const int count = static_cast<int>(pages.size());
    std::string printed;
    for (int p = 0; p < count; ++p)
    {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const PdfPage& page = pages[static_cast<std::size_t>(p)];
        const std::string footer = std::to_string(p + 1) + "/" + std::to_string(count);
        int footers = 0;
        // Counted by index because a footer takes two words, "Page" and for example "2/5". Both
        // are left out of the printed text, since the source has no such words.
        for (std::size_t w = 0; w < page.words.size(); ++w)
        {
            const PdfWord& word = page.words[w];
            // Nothing outside the body's sides (half a point for rounding).
            EXPECT_GE(word.xMin, 20 * kPointsPerMm - 0.5) << word.text;
            EXPECT_LE(word.xMax, page.width - 25 * kPointsPerMm + 0.5) << word.text;
            if (word.text == "Page" && w + 1 < page.words.size() &&
                page.words[w + 1].text == footer)
            {
                ++footers;
                EXPECT_GT(word.yMin, page.height - 10 * kPointsPerMm) << "in the bottom margin";
                ++w;
                continue;
            }
            printed += word.text;
        }
        EXPECT_EQ(footers, 1);
    }
    // Every character of the file is on the paper. (Sorted: pdftotext may read a comment
    // far right on its line after the next line's text.)
    std::string expected = WithoutSpaces(ReadFile(source));
    // Sorting both sides still finds a character that is lost, added or printed twice, but not one
    // in the wrong place.
    std::sort(printed.begin(), printed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(printed, expected);
}

TEST_F(PrintQtTest, PrintedTextHasThePointSizeOfTheScreenOrTheOneChosen)
{
    // The Perl document's own font: a stand-in face that the screen shows at the desktop's
    // fixed-font size, whatever small height it asks for.
    ShowPrintLines(20);
    LOGFONT lf;
    lf.SetFaceName("Courier");
    lf.lfHeight = 10;
    CQtViewHost host(&view);
    host.resize(600, 400);
    host.show();
    view.SetBaseFont(lf);
    // Lets the window be shown and laid out before the font and row height are read from it.
    QCoreApplication::processEvents();
    const double screenPoints = view.GetFontVariant(false, false)->GetPointSize();
    ASSERT_GE(screenPoints, 10.0) << "the desktop's fixed font at its usual size";
    // Pixels become points through the screen's resolution: a row of 16 pixels at 96 dots per inch
    // is 12 points high.
    const double screenRowPoints =
        view.GetRowHeight() * 72.0 / QGuiApplication::primaryScreen()->logicalDotsPerInchY();

    // The height pdftotext gives a word of the printed lines, and their pitch, in points.
    auto printed = [&](const char* name, double& wordHeight, double& rowPitch)
    {
        const QString pdf = QDir(dir.path()).filePath(QString::fromLatin1(name));
        printSystem->SelectPdfFile(pdf);
        view.OnFilePrint(ID_FILE_PRINT_DIRECT);
        const std::vector<PdfPage> pages = ReadPdf(pdf.toStdString());
        // A failed assertion leaves only the lambda, which must therefore return void; the test
        // goes on with the heights as they were.
        ASSERT_EQ(pages.size(), 1u);
        std::vector<double> lineTops;
        for (const PdfWord& word : pages[0].words)
            if (word.text == "print")
            {
                lineTops.push_back(word.yMin);
                wordHeight = word.yMax - word.yMin;
            }
        ASSERT_EQ(lineTops.size(), 20u);
        // Twenty lines have 19 gaps between the first top and the last. Averaging over them evens
        // out rounding of single rows.
        rowPitch = (lineTops.back() - lineTops.front()) / 19;
    };
    double height = 0;
    double pitch = 0;
    printed("screen.pdf", height, pitch);
    // As tall as on the screen, not half of it: a word's box is a little more than its
    // point size, the rows as far apart as the screen's.
    EXPECT_NEAR(pitch, screenRowPoints, screenRowPoints * 0.1);
    EXPECT_GT(height, screenPoints * 0.95);
    EXPECT_LT(height, screenPoints * 1.4);

    // A size of its own from Page Setup, remembered for the next printouts.
    WhenModal<QDialog>(
        [](QDialog* dlg)
        {
            auto* size = dlg->findChild<QSpinBox*>(QStringLiteral("fontSize"));
            ASSERT_NE(size, nullptr);
            // Zero is the special value for no size of its own, which the box shows as words
            // instead of a number.
            EXPECT_EQ(size->value(), 0);
            EXPECT_TRUE(size->text().startsWith("As on the screen")) << size->text().toStdString();
            size->setValue(20);
            dlg->accept();
        });
    view.OnFilePageSetup();
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "FontSize", -1), 20);
    double height20 = 0;
    double pitch20 = 0;
    printed("twenty.pdf", height20, pitch20);
    // The ratio cancels what a word's box adds to the point size. With a screen font of 10 points
    // the expected ratio is 2, give or take 0.1.
    EXPECT_NEAR(height20 / height, 20 / screenPoints, 0.05 * 20 / screenPoints);
    EXPECT_GT(height20, 20 * 0.95);
    // The host is local and goes at the end of this body, before TearDown runs, so the buffer is
    // detached here while the view still has its host.
    view.DetachBuffer();
}

TEST_F(PrintQtTest, ThePrintDialogOffersAPdfFile)
{
    buffer.CreateEmpty(CrlfUnix);
    view.AttachBuffer(&buffer);
    const QString pdf = QDir(dir.path()).filePath("chosen.pdf");
    WhenModal<QDialog>(
        [&](QDialog* dlg)
        {
            auto* file = dlg->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr);
            file->setText(pdf);
            dlg->accept();
        });
    view.OnFilePrint(ID_FILE_PRINT);
    const std::vector<PdfPage> pages = ReadPdf(pdf.toStdString());
    ASSERT_EQ(pages.size(), 1u);
    // An empty document still prints one page, and its only words are the footer's "Page" and
    // "1/1".
    ASSERT_EQ(pages[0].words.size(), 2u);
    EXPECT_EQ(pages[0].words[1].text, "1/1");
    EXPECT_EQ(printSystem->GetCurrentPrinterName(), pdf.toStdString()) << "kept for the next jobs";
}

TEST_F(PrintQtTest, CancellingWhilePrintingLeavesNoFile)
{
    ShowPrintLines(3000); // some 25 pages: the job is still running when Cancel is pressed
    const QString pdf = QDir(dir.path()).filePath("cancelled.pdf");
    printSystem->SelectPdfFile(pdf);
    bool shown = false;
    WhenModal<QDialog>(
        [&](QDialog* progress)
        {
            shown = progress->windowTitle() == QStringLiteral("Printing");
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            cancel->click();
        });
    view.OnFilePrint(ID_FILE_PRINT_DIRECT);
    // Stays false if the progress dialog never came up or had another title, so the checks below
    // cannot pass just because nothing was printed.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(view.GetPrintPageCount(), 0);
}

TEST_F(PrintQtTest, PageSetupDialogEditsTheMargins)
{
    WhenModal<QDialog>(
        [](QDialog* dlg)
        {
            auto* bottom = dlg->findChild<QDoubleSpinBox*>(QStringLiteral("bottomMargin"));
            ASSERT_NE(bottom, nullptr);
            // With nothing in the profile the dialog starts from a default of 10 mm.
            EXPECT_DOUBLE_EQ(bottom->value(), 10.0);
            bottom->setValue(3.0);
            dlg->reject();
        });
    view.OnFilePageSetup();
    EXPECT_TRUE(profile.Values().empty()) << "a cancelled dialog writes nothing";

    WriteProfileInt("Editor\\PageSetup", "TopMargin", 1250);
    WhenModal<QDialog>(
        [](QDialog* dlg)
        {
            auto* top = dlg->findChild<QDoubleSpinBox*>(QStringLiteral("topMargin"));
            auto* left = dlg->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
            ASSERT_TRUE(top && left);
            EXPECT_DOUBLE_EQ(top->value(), 12.5);
            EXPECT_DOUBLE_EQ(left->value(), 10.0);
            left->setValue(25.4);
            dlg->accept();
        });
    view.OnFilePageSetup();
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "LeftMargin", -1), 2540);
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "TopMargin", -1), 1250);
    // Accepting writes the untouched margins as well: the right one was never set, and its default
    // of 10 mm is stored as 1000.
    EXPECT_EQ(GetProfileInt("Editor\\PageSetup", "RightMargin", -1), 1000);
}

TEST_F(PrintQtTest, PreviewPagesThroughTheDocument)
{
    ShowPrintLines(400);

    int pagesSeen = 0;
    WhenModal<CQtPrintPreviewDialog>(
        [&](CQtPrintPreviewDialog* dlg)
        {
            dlg->grab(); // paints the first page, which paginates
            // On the last page NextPage changes nothing, which ends the loop. Pages are counted
            // before the step, so the last one is included: four pages take four rounds, the
            // fourth without a move.
            while (true)
            {
                ++pagesSeen;
                const int before = dlg->GetFirstPage();
                dlg->NextPage();
                dlg->grab();
                if (dlg->GetFirstPage() == before)
                    break;
            }
            EXPECT_EQ(view.GetPrintPageCount(), pagesSeen);
            dlg->ZoomIn();
            EXPECT_EQ(dlg->GetZoom(), 1);
            dlg->reject();
        });
    view.OnFilePrintPreview();
    EXPECT_GE(pagesSeen, 3);
    EXPECT_EQ(view.GetPrintPageCount(), 0) << "closing the preview ends the job";
}
} // namespace

TEST_F(PrintQtTest, APdfFileIsProposedBesideTheDocument)
{
    const QString folder = QDir(dir.path()).filePath("scripts");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the path matters here; the document itself is never created.
    const std::string docPath = QDir(folder).filePath("tool.pl").toStdString();
    // Whether the last printout went to another folder or to a printer.
    for (const bool bPdfBefore : {true, false})
    {
        SCOPED_TRACE(bPdfBefore ? "after a PDF file elsewhere" : "a fresh printer");
        printSystem = std::make_unique<CQtPrintSystem>();
        // Starts from the services already in place, so profile and graphics stay the same and
        // only the print system is a new one without a remembered file.
        PlatformServices services = Services();
        services.pPrintSystem = printSystem.get();
        const CServicesScope fresh(services);
        if (bPdfBefore)
            printSystem->SelectPdfFile(QDir(dir.path()).filePath("other.pdf"));
        QString proposed;
        WhenModal<QDialog>(
            [&](QDialog* dlg)
            {
                // If the dialog has no such field, the proposal stays empty and the comparison
                // below fails.
                if (auto* file = dlg->findChild<QLineEdit*>(QStringLiteral("filename")))
                    proposed = file->text();
                dlg->reject();
            });
        PrintDialogRequest request;
        request.docName = "tool.pl";
        request.docPath = docPath;
        EXPECT_FALSE(printSystem->RunPrintDialog(request));
        // The proposal takes the document's folder and name with .pl replaced by .pdf, even when
        // the last file, other.pdf, went to the folder above.
        EXPECT_EQ(proposed.toStdString(), QDir(folder).filePath("tool.pdf").toStdString());
    }
}
