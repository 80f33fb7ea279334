/*
 * Shows a document as scaled sheets of paper in a dialog, drawing each page through the
 * CPrintPreview it was given. The constructor takes the paper's measures from the printer, builds
 * the controls and begins the preview that the destructor ends. Buttons and keys change the first
 * page, the one-or-two-page mode or the zoom step; Relayout then resizes and repaints the pages
 * widget, and UpdateControls matches the buttons to the new state. Painting comes back through
 * PaintPages, which lends its painter to m_dc just while a page draws.
 */
#include "platform/qt/QtPrintPreview.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/qt/CodePage1252.h"

namespace
{
constexpr int kGap = 16; // grey around and between the sheets, screen pixels

class CPreviewPages final : public QWidget
{
public:
    // Built without a parent: QScrollArea::setWidget adopts it, so it lives inside the dialog that
    // m_pOwner points to.
    explicit CPreviewPages(CQtPrintPreviewDialog* owner) : QWidget(nullptr), m_pOwner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pOwner->PaintPages(painter);
    }

private:
    CQtPrintPreviewDialog* m_pOwner;
};

QPushButton* Button(const QString& text, QWidget* parent, QHBoxLayout* row)
{
    auto* b = new QPushButton(text, parent);
    // Push buttons in a QDialog are auto-default, so Enter would press one of them; this turns
    // that off.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}
} // namespace

CQtPrintPreviewDialog::CQtPrintPreviewDialog(CPrintPreview& preview, const QPrinter& printer,
                                             QWidget* parent)
    : QDialog(parent), m_preview(preview), m_dc(nullptr)
{
    const std::string title = preview.GetTitle();
    setWindowTitle(BytesToQString(title.data(), static_cast<int>(title.size())) +
                   QStringLiteral(" - Print Preview"));

    m_nDpi = printer.resolution();
    const QPageLayout layout = printer.pageLayout();
    // Both rectangles are in printer pixels. With an unreachable margin of 150 pixels at the left
    // and top, m_offset becomes (150, 150).
    const QRect full = layout.fullRectPixels(m_nDpi);
    const QRect area = layout.paintRectPixels(m_nDpi);
    m_paper = full.size();
    m_offset = area.topLeft() - full.topLeft();
    m_dc.SetPrinterMetrics(m_nDpi, m_nDpi, CSize(area.width(), area.height()));
    // The context is made without a painter; this hands it the current one, which is null except
    // during the DrawPage call in PaintPages.
    m_dc.SetActivation([this] { return m_pPainting; });

    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    QPushButton* print = Button(QStringLiteral("&Print..."), this, bar);
    m_pNext = Button(QStringLiteral("&Next Page"), this, bar);
    m_pPrev = Button(QStringLiteral("Pre&v Page"), this, bar);
    m_pTwo = Button(QStringLiteral("&Two Page"), this, bar);
    m_pZoomIn = Button(QStringLiteral("Zoom &In"), this, bar);
    m_pZoomOut = Button(QStringLiteral("Zoom &Out"), this, bar);
    QPushButton* close = Button(QStringLiteral("&Close"), this, bar);
    bar->addStretch();
    m_pStatus = new QLabel(this);
    bar->addWidget(m_pStatus);
    main->addLayout(bar);

    m_pScroll = new QScrollArea(this);
    m_pScroll->setBackgroundRole(QPalette::Dark);
    m_pScroll->setAlignment(Qt::AlignCenter);
    m_pPages = new CPreviewPages(this);
    m_pScroll->setWidget(m_pPages);
    // Installed after m_pPages is set, since a resize goes through eventFilter to Relayout, which
    // uses it.
    m_pScroll->viewport()->installEventFilter(this);
    main->addWidget(m_pScroll, 1);

    connect(print, &QPushButton::clicked, this,
            [this]
            {
                m_preview.RequestPrint();
                accept();
            });
    connect(m_pNext, &QPushButton::clicked, this, &CQtPrintPreviewDialog::NextPage);
    connect(m_pPrev, &QPushButton::clicked, this, &CQtPrintPreviewDialog::PrevPage);
    connect(m_pTwo, &QPushButton::clicked, this, &CQtPrintPreviewDialog::ToggleTwoPages);
    connect(m_pZoomIn, &QPushButton::clicked, this, &CQtPrintPreviewDialog::ZoomIn);
    connect(m_pZoomOut, &QPushButton::clicked, this, &CQtPrintPreviewDialog::ZoomOut);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { NextPage(); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { PrevPage(); });
    new QShortcut(QKeySequence(Qt::Key_Plus), this, [this] { ZoomIn(); });
    new QShortcut(QKeySequence(Qt::Key_Minus), this, [this] { ZoomOut(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        const QRect avail = screen->availableGeometry();
        resize(std::min(avail.width(), 1000), avail.height() * 9 / 10);
    }
    else
        resize(800, 900);

    // The context has its metrics by now. The page rectangle starts at 0,0 of the drawable area,
    // and PaintPages adds m_offset. UpdateControls follows because it asks the preview which pages
    // exist.
    m_preview.Begin(&m_dc, CRect(0, 0, area.width(), area.height()));
    Relayout();
    UpdateControls();
}

CQtPrintPreviewDialog::~CQtPrintPreviewDialog()
{
    // The view lets go of our context while it still exists.
    m_preview.End();
}

int CQtPrintPreviewDialog::ShownPages() const
{
    return m_bTwoPages ? 2 : 1;
}

// Screen pixels per printer pixel. The gaps keep their size on screen, so they are taken off the
// viewport before dividing: a view 1000 pixels wide and one sheet of 10200 give (1000 - 32) /
// 10200, about 0.095. The max with 1 keeps the factor positive in a tiny window.
double CQtPrintPreviewDialog::Scale() const
{
    const QSize view = m_pScroll->viewport()->size();
    const int n = ShownPages();
    const double fitWidth = std::max(1, view.width() - (n + 1) * kGap) / (n * m_paper.width());
    const double fitPage =
        std::min(fitWidth, std::max(1, view.height() - 2 * kGap) / m_paper.height());
    switch (m_nZoom)
    {
    case 0:
        return fitPage;
    case 1:
        return std::max(fitPage, fitWidth);
    default:
    {
        // At 96 screen dpi and 1200 printer dpi this is 0.08, so a sheet of 10200 pixels (8.5
        // inches) is 816 wide.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double screenDpi = screen ? screen->logicalDotsPerInch() : 96.0;
        return screenDpi / m_nDpi;
    }
    }
}

// Must agree with the sheet positions in PaintPages. In two-page mode the second sheet's room is
// kept even when the document has no such page.
QSize CQtPrintPreviewDialog::PagesSize() const
{
    const double s = Scale();
    const int n = ShownPages();
    return QSize(qRound(n * m_paper.width() * s) + (n + 1) * kGap,
                 qRound(m_paper.height() * s) + 2 * kGap);
}

void CQtPrintPreviewDialog::Relayout()
{
    m_pPages->resize(PagesSize());
    // Turning a page often leaves the size as it was, and resize alone would then repaint nothing.
    m_pPages->update();
}

bool CQtPrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pScroll->viewport() && event->type() == QEvent::Resize)
        Relayout();
    return QDialog::eventFilter(watched, event);
}

void CQtPrintPreviewDialog::PaintPages(QPainter& painter)
{
    painter.fillRect(m_pPages->rect(), palette().color(QPalette::Dark));
    const double s = Scale();
    const QSizeF sheet = m_paper * s;
    for (int i = 0; i < ShownPages(); ++i)
    {
        const UINT page = static_cast<UINT>(m_nFirstPage + i);
        // The first sheet is drawn without asking; a missing second one leaves its place grey.
        if (i > 0 && !m_preview.HasPage(page))
            break;
        const QRectF paper(kGap + i * (sheet.width() + kGap), kGap, sheet.width(), sheet.height());
        painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 90));
        painter.fillRect(paper, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(paper);

        painter.save();
        painter.setClipRect(paper);
        // The order matters: the sheet's corner is in screen pixels, so it comes before the
        // scaling, and m_offset is in printer pixels, so it comes after.
        painter.translate(paper.topLeft());
        painter.scale(s, s);
        painter.translate(m_offset);
        m_pPainting = &painter;
        m_preview.DrawPage(page);
        m_pPainting = nullptr;
        painter.restore();
    }
    // The first drawing paginated: now the buttons know where the document ends.
    UpdateControls();
}

void CQtPrintPreviewDialog::UpdateControls()
{
    const int n = ShownPages();
    const bool second = n == 2 && m_preview.HasPage(static_cast<UINT>(m_nFirstPage + 1));
    // Next looks just past the last page shown: from pages 3-4 it asks for page 5.
    m_pNext->setEnabled(m_preview.HasPage(static_cast<UINT>(m_nFirstPage + n)));
    m_pPrev->setEnabled(m_nFirstPage > 1);
    m_pTwo->setText(m_bTwoPages ? QStringLiteral("&One Page") : QStringLiteral("&Two Page"));
    m_pZoomIn->setEnabled(m_nZoom < 2);
    m_pZoomOut->setEnabled(m_nZoom > 0);
    m_pStatus->setText(second
                           ? QStringLiteral("Pages %1-%2").arg(m_nFirstPage).arg(m_nFirstPage + 1)
                           : QStringLiteral("Page %1").arg(m_nFirstPage));
}

void CQtPrintPreviewDialog::NextPage()
{
    if (!m_preview.HasPage(static_cast<UINT>(m_nFirstPage + ShownPages())))
        return;
    m_nFirstPage += ShownPages();
    Relayout();
    UpdateControls();
}

void CQtPrintPreviewDialog::PrevPage()
{
    if (m_nFirstPage <= 1)
        return;
    // From pages 2-3, reached by switching to two pages on page 2, going back gives 2 - 2 = 0,
    // raised to 1.
    m_nFirstPage = std::max(1, m_nFirstPage - ShownPages());
    Relayout();
    UpdateControls();
}

void CQtPrintPreviewDialog::ToggleTwoPages()
{
    m_bTwoPages = !m_bTwoPages;
    Relayout();
    UpdateControls();
}

void CQtPrintPreviewDialog::ZoomIn()
{
    if (m_nZoom < 2)
        ++m_nZoom;
    Relayout();
    UpdateControls();
}

void CQtPrintPreviewDialog::ZoomOut()
{
    if (m_nZoom > 0)
        --m_nZoom;
    Relayout();
    UpdateControls();
}
