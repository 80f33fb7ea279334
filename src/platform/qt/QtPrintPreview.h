#pragma once
// The print preview window: one or two pages on grey, paged with Next and Prev, zoomed in
// three steps (whole page, page width, actual size), with Print and Close. Pages are drawn
// when shown, through the framework's preview, on a context that measures like the printer.

#include <QDialog>
#include <QPrinter>

#include "framework/Print.h"
#include "platform/qt/QtDC.h"

class QLabel;
class QPushButton;
class QScrollArea;

class CQtPrintPreviewDialog final : public QDialog
{
    Q_OBJECT

public:
    CQtPrintPreviewDialog(CPrintPreview& preview, const QPrinter& printer, QWidget* parent);
    ~CQtPrintPreviewDialog() override;

    // The pages widget paints through this.
    void PaintPages(QPainter& painter);
    QSize PagesSize() const;
    int GetFirstPage() const { return m_nFirstPage; }
    bool IsTwoPages() const { return m_bTwoPages; }
    int GetZoom() const { return m_nZoom; }

    void NextPage();
    void PrevPage();
    void ToggleTwoPages();
    void ZoomIn();
    void ZoomOut();

protected:
    // The sheets follow the scroll area's size.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double Scale() const;
    int ShownPages() const;
    void Relayout();
    void UpdateControls();

    CPrintPreview& m_preview;
    CQtDC m_dc;
    QPainter* m_pPainting = nullptr; // while a page draws
    QSizeF m_paper;                  // the sheet, printer pixels
    QPointF m_offset;                // the drawable area's top-left on the sheet
    int m_nDpi = 1200;
    int m_nFirstPage = 1;
    bool m_bTwoPages = false;
    int m_nZoom = 0; // 0 whole page, 1 page width, 2 actual size
    QScrollArea* m_pScroll = nullptr;
    QWidget* m_pPages = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pPrev = nullptr;
    QPushButton* m_pTwo = nullptr;
    QPushButton* m_pZoomIn = nullptr;
    QPushButton* m_pZoomOut = nullptr;
};
