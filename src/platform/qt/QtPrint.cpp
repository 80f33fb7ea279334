/*
 * Prints through one QPrinter that the dialogs, the preview and the jobs of a CQtPrintSystem
 * share. A printer or PDF file is chosen by RunPrintDialog or SelectPdfFile, or the system's
 * default printer serves; StartJob then hands out a job that borrows that QPrinter. The caller
 * brackets each page with StartPage and EndPage and finishes with EndDoc or AbortDoc, while the
 * job's DC asks Activate for the painter when something is drawn. ShowProgress supplies the window
 * through which the user can cancel.
 */
#include "platform/qt/QtPrint.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/OffscreenPrinting.h"
#include "platform/qt/QtDC.h"
#include "platform/qt/QtModal.h"
#include "platform/qt/QtPrintPreview.h"

namespace
{
QString FromBytes(const std::string& s)
{
    return BytesToQString(s.data(), static_cast<int>(s.size()));
}

// A PDF job has no printer name, so its output file stands in, in the encoding the system uses for
// file names.
std::string PrinterName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QFile::encodeName(printer.outputFileName()).toStdString();
    return QStringToBytes(printer.printerName());
}

// One job on the current printer. The painter begins on the first drawing, and each later
// page starts with its first drawing: a page that draws nothing adds no sheet, and a job
// that draws nothing writes no file.
class CQtPrintJob final : public IPrintJob
{
public:
    // The job keeps a reference to the printer, so the print system must outlive it. The margins
    // are set before the page is measured, because paintRectPixels depends on them: a printable
    // width of 8 inches at 600 dpi gives 4800 pixels. The page rectangle starts at 0,0 since the
    // painter's origin is the corner of the printable area, not of the sheet.
    CQtPrintJob(QPrinter& printer, const std::string& docName) : m_printer(printer), m_dc(nullptr)
    {
        m_printer.setDocName(FromBytes(docName));
        UsePrintableArea(m_printer);
        const int dpi = m_printer.resolution();
        const QRect area = m_printer.pageLayout().paintRectPixels(dpi);
        m_rcPage = CRect(0, 0, area.width(), area.height());
        m_dc.SetPrinterMetrics(dpi, dpi, CSize(area.width(), area.height()));
        m_dc.SetActivation([this] { return Activate(); });
    }
    ~CQtPrintJob() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }

    CDC* GetDC() override { return &m_dc; }
    CRect GetPageRect() const override { return m_rcPage; }
    std::string GetPrinterName() const override { return PrinterName(m_printer); }
    // Only marks the page as wanted. The first drawing turns the mark into a sheet, and EndPage
    // drops it if nothing was drawn.
    bool StartPage() override
    {
        m_bPagePending = true;
        return !m_bFailed;
    }
    bool EndPage() override
    {
        m_bPagePending = false;
        return !m_bFailed;
    }
    // Ending the painter is what completes the output, so a failure there fails the whole job. A
    // job that never drew has no active painter and ends successfully.
    bool EndDoc(std::string& error) override
    {
        if (!m_bFailed && m_painter.isActive() && !m_painter.end())
            m_bFailed = true;
        if (m_bFailed)
            error = Reason();
        return !m_bFailed;
    }
    void AbortDoc() override
    {
        // Nothing drawn means no output was begun. Leaving here also keeps an earlier PDF file of
        // the same name, which the removal below would otherwise delete.
        if (!m_painter.isActive())
            return;
        // The abort comes before end(), which would otherwise finish the job as a normal one. The
        // PDF file is removed only after end() has let go of it.
        m_printer.abort();
        m_painter.end();
        // A PDF file cannot be taken back page by page: a cancelled one is not left half done.
        if (m_printer.outputFormat() == QPrinter::PdfFormat)
            QFile::remove(m_printer.outputFileName());
    }

private:
    // Gives the DC its painter, opening a sheet first if one is pending. With three pages of which
    // the second is blank, page 1 calls begin, page 2 only sets and clears the mark, and page 3
    // calls newPage, which makes two sheets. Null is the answer before the first page and after a
    // failure.
    QPainter* Activate()
    {
        if (m_bFailed)
            return nullptr;
        if (m_bPagePending)
        {
            const bool started =
                m_painter.isActive() ? m_printer.newPage() : m_painter.begin(&m_printer);
            if (!started)
            {
                m_bFailed = true;
                return nullptr;
            }
            m_bPagePending = false;
        }
        return m_painter.isActive() ? &m_painter : nullptr;
    }
    std::string Reason() const
    {
        if (m_printer.outputFormat() == QPrinter::PdfFormat)
            return "The file " + QFile::encodeName(m_printer.outputFileName()).toStdString() +
                   " cannot be written.";
        return "The printer " + QStringToBytes(m_printer.printerName()) +
               " does not accept the job.";
    }

    QPrinter& m_printer;
    QPainter m_painter;
    CQtDC m_dc;
    CRect m_rcPage;
    bool m_bPagePending = false;
    // Once set it stays set: Activate gives no more painters, and StartPage, EndPage and EndDoc
    // answer false.
    bool m_bFailed = false;
};

// The small window of a running job: which page, and Cancel.
class CQtPrintProgress final : public IPrintProgress
{
public:
    // The dialog is shown with show() and not exec(), so the caller's print loop keeps running
    // while the other windows take no input. Cancel only sets the flag; the loop has to ask
    // IsCancelled and stop by itself. Closing the dialog or pressing Escape arrives as rejected
    // and counts as Cancel too.
    CQtPrintProgress(const std::string& docName, const std::string& printerName)
        : m_dialog(QApplication::activeWindow())
    {
        m_dialog.setWindowTitle(QStringLiteral("Printing"));
        m_dialog.setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(&m_dialog);
        layout->addWidget(new QLabel(FromBytes(docName), &m_dialog));
        layout->addWidget(new QLabel(QStringLiteral("on ") + FromBytes(printerName), &m_dialog));
        m_pPage = new QLabel(&m_dialog);
        layout->addWidget(m_pPage);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), &m_dialog);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        QObject::connect(cancel, &QPushButton::clicked, [this] { m_bCancelled = true; });
        QObject::connect(&m_dialog, &QDialog::rejected, [this] { m_bCancelled = true; });
        m_dialog.show();
    }
    void SetPage(UINT page) override
    {
        m_pPage->setText(QStringLiteral("Page %1").arg(page));
        // The print loop holds up the event loop, so without this call the new page number would
        // not be painted.
        QCoreApplication::processEvents();
    }
    bool IsCancelled() override
    {
        // A click on Cancel waits in the queue until events are processed, so this comes before
        // the flag is read.
        QCoreApplication::processEvents();
        return m_bCancelled;
    }

private:
    QDialog m_dialog;
    QLabel* m_pPage = nullptr;
    bool m_bCancelled = false;
};

// The value comes in hundredths of a millimetre: 2540 shows as 25.4 mm. Decimals and range are set
// before the value, because the box rounds and clamps on setValue and its default maximum is
// 99.99.
QDoubleSpinBox* MarginBox(QWidget* parent, int himetric, double maxMm)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(1);
    box->setRange(0.0, maxMm);
    box->setSingleStep(1.0);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(himetric / 100.0);
    return box;
}
} // namespace

// Sets the margins to the smallest the printer allows, so that the paint rectangle is all it can
// reach. The job and the preview both call this and therefore work with the same page. The margins
// the user sets in Page Setup are not applied here.
void UsePrintableArea(QPrinter& printer)
{
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(layout.minimumMargins());
    printer.setPageLayout(layout);
}

CQtPrintSystem::CQtPrintSystem() : m_pPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
}

CQtPrintSystem::~CQtPrintSystem() = default;

// A choice made in the dialog or by SelectPdfFile counts without further checks. Otherwise only a
// valid, named system printer does; a QPrinter that is set to PDF without a choice does not.
bool CQtPrintSystem::HasCurrentPrinter()
{
    if (m_bChosen)
        return true;
    return m_pPrinter->outputFormat() == QPrinter::NativeFormat && m_pPrinter->isValid() &&
           !m_pPrinter->printerName().isEmpty();
}

std::string CQtPrintSystem::GetCurrentPrinterName()
{
    return HasCurrentPrinter() ? PrinterName(*m_pPrinter) : std::string();
}

void CQtPrintSystem::SelectPdfFile(const QString& path)
{
    // With the format set explicitly, a file name that does not end in .pdf still gets a PDF.
    m_pPrinter->setOutputFormat(QPrinter::PdfFormat);
    m_pPrinter->setOutputFileName(path);
    m_bChosen = true;
}

bool CQtPrintSystem::RunPrintDialog(PrintDialogRequest& request)
{
    QPrinter& printer = *m_pPrinter;
    // A PDF file is named after the document and proposed beside its file; one never saved
    // gets the folder of the last PDF file, or the home folder. Another document's printout is
    // not proposed for overwriting.
    const QString docName = FromBytes(request.docName);
    // Read before the output name is replaced below, as it supplies the folder for a document
    // without a path. For a document report.txt in /docs the proposal is /docs/report.pdf.
    const QString last = printer.outputFileName();
    const QString name = QFileInfo(docName).completeBaseName();
    const QDir folder = !request.docPath.empty()
                            ? QFileInfo(FromBytes(request.docPath)).absoluteDir()
                        : last.isEmpty() ? QDir::home()
                                         : QFileInfo(last).absoluteDir();
    const QString proposal =
        folder.filePath((name.isEmpty() ? QStringLiteral("print") : name) + QStringLiteral(".pdf"));
    const bool bPdf = printer.outputFormat() == QPrinter::PdfFormat;
    // The same document keeps the file name used last time; another one gets the new proposal. The
    // comparison needs the previous document's name, so it comes before setDocName.
    if (bPdf && (last.isEmpty() || docName != printer.docName()))
        printer.setOutputFileName(proposal);
    printer.setDocName(docName);
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile |
                                                       QAbstractPrintDialog::PrintShowPageSize |
                                                       QAbstractPrintDialog::PrintCollateCopies;
    if (request.bSetupOnly)
        dlg.setWindowTitle(QStringLiteral("Print Setup"));
    else
    {
        options |= QAbstractPrintDialog::PrintPageRange;
        dlg.setMinMax(static_cast<int>(request.nMinPage), static_cast<int>(request.nMaxPage));
        dlg.setFromTo(0, 0);
        dlg.setWindowTitle(QStringLiteral("Print"));
    }
    dlg.setOptions(options);
    // With a printer chosen the dialog would propose its own file (in the home folder); naming
    // one here would choose the PDF file instead, so the proposal goes into its field.
    if (!bPdf)
        if (auto* file = dlg.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(proposal);
    // Cancelling leaves the request untouched and does not count as choosing a printer.
    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    m_bChosen = true;
    request.bPageRange = !request.bSetupOnly && dlg.printRange() == QAbstractPrintDialog::PageRange;
    if (request.bPageRange)
    {
        // Pages count from 1, and the end is not allowed before the start: 5 to 3 becomes 5 to 5.
        request.nFromPage = static_cast<UINT>(std::max(1, printer.fromPage()));
        request.nToPage = static_cast<UINT>(std::max(printer.fromPage(), printer.toPage()));
    }
    // The range belongs to this job; our own loop prints it, Qt must not filter again.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    return true;
}

std::unique_ptr<IPrintJob> CQtPrintSystem::StartJob(const std::string& docName, std::string& error)
{
    if (!HasCurrentPrinter())
    {
        error = "No printer is chosen.";
        return nullptr;
    }
    // A chosen printer passes HasCurrentPrinter unchecked, so one that is no longer valid is
    // caught here. A PDF file that cannot be written shows up later, when the first drawing begins
    // the painter.
    if (!m_pPrinter->isValid())
    {
        error = "The printer " + QStringToBytes(m_pPrinter->printerName()) + " is not available.";
        return nullptr;
    }
    return std::make_unique<CQtPrintJob>(*m_pPrinter, docName);
}

bool CQtPrintSystem::RunPageSetupDialog(PageSetupRequest& request)
{
    // The margins only: paper and orientation are shown but stay as the printer has them.
    QPrinter& printer = *m_pPrinter;
    const QPageLayout layout = printer.pageLayout();
    // The full rectangle follows the orientation: A4 in landscape gives 297 by 210 mm. These sizes
    // are also the upper limits of the margin boxes.
    const QSizeF paper = layout.fullRect(QPageLayout::Millimeter).size();

    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Page Setup"));
    auto* main = new QVBoxLayout(&dlg);

    auto* paperGroup = new QGroupBox(QStringLiteral("Paper"), &dlg);
    auto* paperForm = new QFormLayout(paperGroup);
    paperForm->addRow(QStringLiteral("Size:"), new QLabel(QStringLiteral("%1 (%2 × %3 mm)")
                                                              .arg(layout.pageSize().name())
                                                              .arg(paper.width(), 0, 'f', 0)
                                                              .arg(paper.height(), 0, 'f', 0),
                                                          paperGroup));
    paperForm->addRow(QStringLiteral("Orientation:"),
                      new QLabel(layout.orientation() == QPageLayout::Landscape
                                     ? QStringLiteral("Landscape")
                                     : QStringLiteral("Portrait"),
                                 paperGroup));
    // Greyed only when both size and orientation are fixed; one of them alone leaves the group as
    // it is.
    paperGroup->setEnabled(!(request.bPaperFixed && request.bOrientationFixed));
    main->addWidget(paperGroup);

    auto* marginGroup = new QGroupBox(QStringLiteral("Margins"), &dlg);
    auto* marginForm = new QFormLayout(marginGroup);
    const CRect& m = request.margins;
    QDoubleSpinBox* left = MarginBox(marginGroup, m.left, paper.width());
    QDoubleSpinBox* right = MarginBox(marginGroup, m.right, paper.width());
    QDoubleSpinBox* top = MarginBox(marginGroup, m.top, paper.height());
    QDoubleSpinBox* bottom = MarginBox(marginGroup, m.bottom, paper.height());
    left->setObjectName(QStringLiteral("leftMargin"));
    right->setObjectName(QStringLiteral("rightMargin"));
    top->setObjectName(QStringLiteral("topMargin"));
    bottom->setObjectName(QStringLiteral("bottomMargin"));
    marginForm->addRow(QStringLiteral("&Left:"), left);
    marginForm->addRow(QStringLiteral("&Right:"), right);
    marginForm->addRow(QStringLiteral("&Top:"), top);
    marginForm->addRow(QStringLiteral("&Bottom:"), bottom);
    main->addWidget(marginGroup);

    // The size of the printed text; its lowest value stands for the size on the screen.
    QSpinBox* fontSize = nullptr;
    // A negative size means the caller has no text size to offer. The group is then left out and
    // fontSize stays null, which is checked again when the result is read.
    if (request.nFontSize >= 0)
    {
        auto* textGroup = new QGroupBox(QStringLiteral("Text"), &dlg);
        auto* textForm = new QFormLayout(textGroup);
        fontSize = new QSpinBox(textGroup);
        fontSize->setObjectName(QStringLiteral("fontSize"));
        // The lowest value, 0, is shown as the special text below, so nFontSize 0 stands for the
        // screen's size. The range comes before setValue, as the default maximum of 99 would cut a
        // larger size.
        fontSize->setRange(0, 144);
        fontSize->setSuffix(QStringLiteral(" pt"));
        fontSize->setSpecialValueText(
            request.nScreenFontSize > 0
                ? QStringLiteral("As on the screen (%1 pt)").arg(request.nScreenFontSize)
                : QStringLiteral("As on the screen"));
        fontSize->setValue(request.nFontSize);
        textForm->addRow(QStringLiteral("Font si&ze:"), fontSize);
        main->addWidget(textGroup);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    main->addWidget(buttons);

    if (ExecModal(dlg) != QDialog::Accepted)
        return false;
    // Rounds because the product can fall just short: 4.1 * 100.0 is slightly below 410, and
    // truncating would give 409.
    auto himetric = [](const QDoubleSpinBox* box) { return qRound(box->value() * 100.0); };
    // The CRect holds four separate margins in the order left, top, right, bottom, not the corners
    // of a rectangle. The request is written only after OK, so Cancel leaves it unchanged.
    request.margins = CRect(himetric(left), himetric(top), himetric(right), himetric(bottom));
    if (fontSize)
        request.nFontSize = fontSize->value();
    return true;
}

void CQtPrintSystem::RunPreview(CPrintPreview& preview)
{
    // Without a printer the preview shows the page a PDF file would get.
    QPrinter& printer = *m_pPrinter;
    // Done before the dialog is built, so that the preview lays out its pages on the same area a
    // job would use.
    UsePrintableArea(printer);
    CQtPrintPreviewDialog dlg(preview, printer, QApplication::activeWindow());
    ExecModal(dlg);
}

// The window stays until the caller destroys the returned object, unless the user closes it
// earlier.
std::unique_ptr<IPrintProgress> CQtPrintSystem::ShowProgress(const std::string& docName,
                                                             const std::string& printerName)
{
    return std::make_unique<CQtPrintProgress>(docName, printerName);
}

// Gives a print system that can start a job without a dialog, because selecting the file counts as
// choosing a printer. The path is taken in the system's file name encoding, the same that
// PrinterName uses to give it back.
std::unique_ptr<IPrintSystem> CreatePdfPrintSystem(const std::string& path)
{
    auto system = std::make_unique<CQtPrintSystem>();
    system->SelectPdfFile(QFile::decodeName(QByteArray::fromStdString(path)));
    return system;
}
