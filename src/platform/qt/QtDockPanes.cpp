// The main window's dock panes: a QDockWidget each, holding a QListWidget of plain rows in
// the fixed-pitch font, docked under or beside the documents.

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMainFrame.h"

namespace
{
Qt::DockWidgetArea DockAreaOf(UINT dockBarId)
{
    switch (dockBarId)
    {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftDockWidgetArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightDockWidgetArea;
    case AFX_IDW_DOCKBAR_TOP:
        return Qt::TopDockWidgetArea;
    default:
        return Qt::BottomDockWidgetArea;
    }
}

QListWidget* ListOf(QDockWidget* dock)
{
    return dock ? dock->widget()->findChild<QListWidget*>() : nullptr;
}

// The line field of a running program's input: Enter sends the line, Ctrl+D the end.
class CPaneInput final : public QLineEdit
{
public:
    CPaneInput(QWidget* parent, IDockPaneClient* client) : QLineEdit(parent), m_pClient(client)
    {
        setObjectName(QStringLiteral("PaneInput"));
        setPlaceholderText(QStringLiteral("Input to the program: Enter sends a line, Ctrl+D ends "
                                          "the input"));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier)
        {
            m_pClient->OnPaneEndOfInput();
            return;
        }
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        {
            const std::string line = text().toStdString();
            clear();
            m_pClient->OnPaneInputLine(line);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    IDockPaneClient* m_pClient;
};

QWidget* InputRowOf(QDockWidget* dock)
{
    return dock ? dock->widget()->findChild<QWidget*>(QStringLiteral("PaneInputRow")) : nullptr;
}

void ShowPaneFocus(QListWidget* list, bool bFocus)
{
    // The marked row is in the highlight colour only while the keyboard is in the list
    // (F6 shows where it went); otherwise it is shaded.
    QPalette palette = list->palette();
    const QPalette normal = QApplication::palette(list);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    {
        palette.setColor(group, QPalette::Highlight,
                         bFocus ? normal.color(group, QPalette::Highlight)
                                : normal.color(group, QPalette::Midlight));
        palette.setColor(group, QPalette::HighlightedText,
                         bFocus ? normal.color(group, QPalette::HighlightedText)
                                : normal.color(group, QPalette::Text));
    }
    list->setPalette(palette);
}
} // namespace

QDockWidget* CQtMainWindow::FindDockPane(UINT paneId) const
{
    auto it = m_dockPanes.find(paneId);
    return it == m_dockPanes.end() ? nullptr : it->second;
}

bool CQtMainWindow::CreateDockPane(UINT paneId, const std::string& title, UINT dockBarId,
                                   bool bVisible, IDockPaneClient* client)
{
    if (FindDockPane(paneId))
        return false;
    auto* dock = new QDockWidget(QtFrameText(title), this);
    dock->setObjectName(QStringLiteral("Pane%1").arg(paneId));
    auto* box = new QWidget(dock);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* list = new QListWidget(box);
    list->setObjectName(QStringLiteral("PaneList%1").arg(paneId));
    layout->addWidget(list);
    // Hidden until a running program may read it.
    auto* inputRow = new QWidget(box);
    inputRow->setObjectName(QStringLiteral("PaneInputRow"));
    auto* inputLayout = new QHBoxLayout(inputRow);
    inputLayout->setContentsMargins(2, 0, 2, 2);
    inputLayout->addWidget(new CPaneInput(inputRow, client), 1);
    auto* stop = new QPushButton(QStringLiteral("Stop"), inputRow);
    stop->setObjectName(QStringLiteral("PaneStop"));
    inputLayout->addWidget(stop);
    connect(stop, &QPushButton::clicked, this, [client] { client->OnPaneStop(); });
    inputRow->hide();
    layout->addWidget(inputRow);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowPaneFocus(list, false);
    dock->setWidget(box);
    // Where the user leaves the list's scroll bar says whether appended rows are followed.
    QScrollBar* bar = list->verticalScrollBar();
    connect(bar, &QAbstractSlider::actionTriggered, list,
            [list, bar](int)
            { list->setProperty("followEnd", bar->sliderPosition() >= bar->maximum()); });
    // itemActivated is a double-click or Enter (a single click where the desktop says so).
    connect(list, &QListWidget::itemClicked, this,
            [list, client](QListWidgetItem* item)
            { client->OnPaneRowActivated(list->row(item), false); });
    connect(list, &QListWidget::itemActivated, this,
            [list, client](QListWidgetItem* item)
            { client->OnPaneRowActivated(list->row(item), true); });
    // The menu key, Shift+F10 and the right button alike.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [list, client](const QPoint& pos)
            {
                // From the keyboard the point is no row's: the menu is the current row's.
                const bool bMouse = list->viewport()->mapFromGlobal(QCursor::pos()) == pos;
                QListWidgetItem* item = bMouse ? list->itemAt(pos) : list->currentItem();
                if (item)
                    list->setCurrentItem(item);
                client->OnPaneContextMenu(item ? list->row(item) : -1);
            });
    const Qt::DockWidgetArea area = DockAreaOf(dockBarId);
    addDockWidget(area, dock);
    // A second pane on a side becomes a tab beside the first one there.
    if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
        for (const auto& [otherId, other] : m_dockPanes)
            if (dockWidgetArea(other) == area && !other->isFloating())
            {
                tabifyDockWidget(other, dock);
                break;
            }
    dock->setVisible(bVisible);
    m_dockPanes[paneId] = dock;
    m_dockClients[paneId] = client;
    return true;
}

bool CQtMainWindow::FocusDockPane(UINT paneId)
{
    QDockWidget* dock = FindDockPane(paneId);
    QListWidget* list = ListOf(dock);
    if (!list || dock->isHidden())
        return false;
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    if (dock->isFloating())
        dock->activateWindow();
    dock->raise(); // its tab in front when it shares a side
    list->setFocus(Qt::OtherFocusReason);
    return true;
}

UINT CQtMainWindow::FocusedDockPane() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (const auto& [id, dock] : m_dockPanes)
        if (focus && focus == ListOf(dock))
            return id;
    return 0;
}

void CQtMainWindow::PaneFocusChanged(QObject* watched, bool bFocus)
{
    for (const auto& [id, dock] : m_dockPanes)
        if (watched == ListOf(dock))
            ShowPaneFocus(ListOf(dock), bFocus);
}

bool CQtMainWindow::PaneKey(QObject* watched, QKeyEvent* event)
{
    for (const auto& [id, dock] : m_dockPanes)
    {
        if (watched != ListOf(dock))
            continue;
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        {
            if (IDockPaneClient* client = m_dockClients[id])
                client->OnPaneEscape();
            return true;
        }
        // A floating pane is a window of its own: its keys would not reach this one.
        if (event->key() == Qt::Key_F6)
            return OfferFrameKey(event);
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            if (const int vk = VirtualKeyFromQt(event->key(), event->modifiers()))
                if (IDockPaneClient* client = m_dockClients[id])
                    return client->OnPaneKey(ListOf(dock)->currentRow(), vk);
        return false;
    }
    return false;
}

void CQtMainWindow::SetDockPaneRows(UINT paneId, const std::vector<std::string>& rows)
{
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list)
        return;
    list->setUpdatesEnabled(false);
    // Rows that stay are kept, so the list does not jump while the outline follows edits.
    int i = 0;
    for (const std::string& row : rows)
    {
        const QString text = QtFrameText(row);
        if (i < list->count())
        {
            if (list->item(i)->text() != text)
                list->item(i)->setText(text);
        }
        else
            list->addItem(text);
        ++i;
    }
    while (list->count() > i)
        delete list->takeItem(list->count() - 1);
    // Focused before it had rows, the list still shows where the keyboard is.
    if (list->hasFocus() && list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    list->setUpdatesEnabled(true);
}

void CQtMainWindow::SetDockPaneDimmedRows(UINT paneId, const std::vector<bool>& dimmed)
{
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list)
        return;
    const QBrush dim = list->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < list->count(); ++i)
    {
        const bool bDim =
            i < static_cast<int>(dimmed.size()) && dimmed[static_cast<std::size_t>(i)];
        QListWidgetItem* item = list->item(i);
        if (bDim != item->data(Qt::ForegroundRole).isValid())
            item->setData(Qt::ForegroundRole, bDim ? QVariant(dim) : QVariant());
    }
}

void CQtMainWindow::AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                       const std::vector<COLORREF>& colors)
{
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list || rows.empty())
        return;
    // The list follows the output unless the user scrolled away from its end.
    const QVariant follow = list->property("followEnd");
    const bool bAtEnd = !follow.isValid() || follow.toBool();
    list->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(rows[i].data(), static_cast<qsizetype>(rows[i].size())));
        const COLORREF c = i < colors.size() ? colors[i] : 0xFFFFFFFF;
        if (c != 0xFFFFFFFF)
            item->setForeground(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
        list->addItem(item);
    }
    list->setUpdatesEnabled(true);
    // After the list has laid out its new rows, or it scrolls to the end it had before.
    if (bAtEnd)
        QMetaObject::invokeMethod(list, &QListWidget::scrollToBottom, Qt::QueuedConnection);
}

void CQtMainWindow::RemoveDockPaneRows(UINT paneId, int count)
{
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list)
        return;
    count = std::min(count, list->count());
    if (count > 0)
        list->model()->removeRows(0, count); // one change, not one per row
}

void CQtMainWindow::ShowDockPaneInput(UINT paneId, bool bShow, const std::string& hint)
{
    QDockWidget* dock = FindDockPane(paneId);
    QWidget* row = InputRowOf(dock);
    if (!row || row->isHidden() == !bShow)
        return;
    row->setVisible(bShow);
    // The list changes height: one that followed its end still shows it.
    if (QListWidget* list = ListOf(dock))
    {
        const QVariant follow = list->property("followEnd");
        if (!follow.isValid() || follow.toBool())
            QTimer::singleShot(50, list, [list] { list->scrollToBottom(); });
    }
    if (auto* field = row->findChild<QLineEdit*>())
    {
        if (!hint.empty())
            field->setPlaceholderText(QString::fromStdString(hint));
        field->clear();
        field->setEnabled(bShow);
    }
}

void CQtMainWindow::SelectDockPaneRow(UINT paneId, int row)
{
    if (QListWidget* list = ListOf(FindDockPane(paneId)))
        if (row >= 0 && row < list->count())
        {
            list->setCurrentRow(row);
            list->scrollToItem(list->item(row));
        }
}

std::string CQtMainWindow::SaveDockPanePlace(UINT paneId) const
{
    QDockWidget* dock = FindDockPane(paneId);
    if (!dock)
        return {};
    const QRect g = dock->geometry();
    char text[96];
    std::snprintf(text, sizeof text, "%d:%d:%d:%d:%d:%d:%d", static_cast<int>(dockWidgetArea(dock)),
                  dock->isFloating() ? 1 : 0, dock->isHidden() ? 0 : 1, g.x(), g.y(), g.width(),
                  g.height());
    return text;
}

bool CQtMainWindow::RestoreDockPanePlace(UINT paneId, const std::string& place)
{
    QDockWidget* dock = FindDockPane(paneId);
    int area = 0, floating = 0, visible = 0, x = 0, y = 0, w = 0, h = 0;
    if (!dock || std::sscanf(place.c_str(), "%d:%d:%d:%d:%d:%d:%d", &area, &floating, &visible, &x,
                             &y, &w, &h) != 7)
        return false;
    const Qt::DockWidgetArea side = static_cast<Qt::DockWidgetArea>(area);
    // Already on that side, it stays where it is (a tab beside another pane, say).
    if ((side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea ||
         side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea) &&
        (dockWidgetArea(dock) != side || dock->isFloating()))
        addDockWidget(side, dock);
    dock->setFloating(floating != 0);
    if (w > 0 && h > 0)
    {
        if (floating)
            dock->setGeometry(x, y, w, h);
        else if (side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea)
            resizeDocks({dock}, {w}, Qt::Horizontal);
        else
            resizeDocks({dock}, {h}, Qt::Vertical);
    }
    dock->setVisible(visible != 0);
    return true;
}
