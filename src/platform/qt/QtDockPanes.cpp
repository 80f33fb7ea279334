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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMainFrame.h"

namespace
{
// An id that is none of the three named sides gives the bottom.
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

// A pane's list sits in a box with the input row and perhaps a header, so it is searched for among
// the descendants. A null dock gives null, which lets callers pass on the result of FindDockPane
// unchecked.
QListWidget* ListOf(QDockWidget* dock)
{
    if (!dock || !dock->widget())
        return nullptr;
    if (auto* list = qobject_cast<QListWidget*>(dock->widget()))
        return list;
    return dock->widget()->findChild<QListWidget*>();
}

// A row's marked part, in the characters of its text, and its check box's last known state.
constexpr int kMarkStartRole = Qt::UserRole + 1;
// The end is exclusive: start 5 and end 7 mark two characters.
constexpr int kMarkEndRole = Qt::UserRole + 2;
// Lets the itemChanged handler tell a new check from other changes to a row.
constexpr int kCheckSeenRole = Qt::UserRole + 3;

// Draws a row whose text has a marked part: the part on the find colour.
class CMarkedRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Rows without a mark go to the base class. For the others the style draws everything but the
    // text, which is then drawn here in three parts: before, in and after the mark.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QVariant start = index.data(kMarkStartRole);
        if (!start.isValid())
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        QString text = opt.text;
        // One character for one, so the marked positions still fit.
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget)
                               .adjusted(2, 0, -2, 0);
        // Both positions are forced into the text, and the end never falls before the start. In
        // "find me now" 5 and 7 give "find ", "me" and " now"; a mark beyond the text gives an
        // empty middle part and no fill.
        const int from = std::clamp(start.toInt(), 0, static_cast<int>(text.size()));
        const int to =
            std::clamp(index.data(kMarkEndRole).toInt(), from, static_cast<int>(text.size()));
        const bool bSelected = (opt.state & QStyle::State_Selected) != 0;
        const QColor ink =
            opt.palette.color(bSelected ? QPalette::HighlightedText : QPalette::Text);
        const QFontMetrics metrics(opt.font);
        painter->save();
        painter->setFont(opt.font);
        painter->setClipRect(area);
        // Centres the line: with height 20, ascent 12 and descent 4 the baseline is 14 below the
        // top, and the text reaches from 2 to 18.
        const int baseline =
            area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
        int x = area.left();
        const QString parts[3] = {text.left(from), text.mid(from, to - from), text.mid(to)};
        for (int i = 0; i < 3 && x < area.right(); ++i)
        {
            const int width = metrics.horizontalAdvance(parts[i]);
            if (i == 1 && width > 0)
            {
                painter->fillRect(QRect(x, area.top() + 1, width, area.height() - 2),
                                  QColor(255, 214, 90));
                // The fill is a fixed colour, so its text is too; the palette's ink might not be
                // readable on it.
                painter->setPen(Qt::black);
            }
            else
                painter->setPen(ink);
            painter->drawText(x, baseline, parts[i]);
            x += width;
        }
        painter->restore();
    }
};

// Characters of a UTF-8 text up to byte `at`, as the list counts them.
int CharsBefore(const std::string& text, int at)
{
    // Decodes the bytes before `at` and counts QString units: in "é=1" byte 2 is character 1, as é
    // takes two bytes. A position outside the text is pulled to its nearer end.
    at = std::clamp(at, 0, static_cast<int>(text.size()));
    return static_cast<int>(QString::fromUtf8(text.data(), at).size());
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
    // Returning without the base class uses the key up, so Enter and Ctrl+D neither edit the line
    // nor reach the window around it.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier)
        {
            m_pClient->OnPaneEndOfInput();
            return;
        }
        // The number pad's Enter counts too, and Shift makes no difference.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        {
            // Copied before the field is cleared and sent last, so the client finds the field
            // already empty. An empty line is sent as well, and no newline is added.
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
    // Taken from the application, because the list's own palette may still hold the shaded colours
    // of an earlier call.
    const QPalette normal = QApplication::palette(list);
    // Both groups get the same colours, so the marking shows the keyboard focus and not whether
    // the window is active.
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

// Null for an id that CreateDockPane has not registered.
QDockWidget* CQtMainWindow::FindDockPane(UINT paneId) const
{
    auto it = m_dockPanes.find(paneId);
    return it == m_dockPanes.end() ? nullptr : it->second;
}

// Builds the pane, wires its signals to `client` and docks it. The client is not owned and the
// handlers keep its bare pointer, so it must outlive the pane. An id already in use is refused
// with false, and the existing pane stays as it is.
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
    // The list can take one row's height for all of them, which keeps long output cheap to lay
    // out.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowPaneFocus(list, false);
    list->setItemDelegate(new CMarkedRowDelegate(list));
    dock->setWidget(box);
    connect(list, &QListWidget::itemChanged, this,
            [list, client](QListWidgetItem* item)
            {
                // itemChanged also fires for a new text or colour. Only a check that differs from
                // the last one seen goes on to the client.
                if (!(item->flags() & Qt::ItemIsUserCheckable))
                    return;
                const bool bChecked = item->checkState() == Qt::Checked;
                const QVariant seen = item->data(kCheckSeenRole);
                if (seen.isValid() && seen.toBool() == bChecked)
                    return;
                // This write fires itemChanged once more; the nested call finds both states equal
                // and returns, so a click is reported once.
                item->setData(kCheckSeenRole, bChecked);
                client->OnPaneRowChecked(list->row(item), bChecked);
            });
    // Where the user leaves the list's scroll bar says whether appended rows are followed.
    QScrollBar* bar = list->verticalScrollBar();
    // actionTriggered comes from the user's scrolling and not from scrollToBottom. It is sent
    // before the bar's value changes, so sliderPosition is read, which already has the new place.
    connect(bar, &QAbstractSlider::actionTriggered, list,
            [list, bar](int)
            { list->setProperty("followEnd", bar->sliderPosition() >= bar->maximum()); });
    // itemActivated is a double-click or Enter (a single click where the desktop says so).
    connect(list, &QListWidget::itemClicked, this,
            [list, client](QListWidgetItem* item)
            { client->OnPaneRowActivated(list->row(item), false); });
    // A double-click sends itemClicked first, so the client gets the row with false and then again
    // with true.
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
                // The client gets -1 when there is no row, as for a click below the last one.
                client->OnPaneContextMenu(item ? list->row(item) : -1);
            });
    const Qt::DockWidgetArea area = DockAreaOf(dockBarId);
    addDockWidget(area, dock);
    // A second pane on a side becomes a tab beside the first one there.
    for (const auto& [otherId, other] : m_dockPanes)
        if (dockWidgetArea(other) == area && !other->isFloating())
        {
            tabifyDockWidget(other, dock);
            break;
        }
    dock->setVisible(bVisible);
    // Entered after the loop above, which would otherwise find the new pane itself as its
    // neighbour.
    m_dockPanes[paneId] = dock;
    m_dockClients[paneId] = client;
    return true;
}

// False when the pane is unknown or hidden; a hidden pane is not shown for the sake of the focus.
bool CQtMainWindow::FocusDockPane(UINT paneId)
{
    QDockWidget* dock = FindDockPane(paneId);
    QListWidget* list = ListOf(dock);
    if (!list || dock->isHidden())
        return false;
    // The arrow keys need a row to start from, and PaneKey hands the current row to the client.
    if (list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    if (dock->isFloating())
        dock->activateWindow();
    dock->raise(); // its tab in front when it shares a side
    list->setFocus(Qt::OtherFocusReason);
    return true;
}

// Only the lists count: with the focus in an input field or on a header button the answer is 0, as
// for no pane at all.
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

// Ctrl keys are offered to the client first, Escape is used up with or without a client, F6 goes
// to the frame, and the rest without Ctrl or Alt go to the client with the current row. False
// means that nobody took the key or that `watched` is no pane's list.
bool CQtMainWindow::PaneKey(QObject* watched, QKeyEvent* event)
{
    for (const auto& [id, dock] : m_dockPanes)
    {
        if (watched != ListOf(dock))
            continue;
        // Ctrl must be down and Alt up; Shift is not looked at. A key the client declines falls
        // through to the tests below.
        if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == Qt::ControlModifier)
            if (const int vk = VirtualKeyFromQt(event->key(), Qt::NoModifier))
                if (IDockPaneClient* client = m_dockClients[id];
                    client && client->OnPaneCtrlKey(vk))
                    return true;
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        {
            if (IDockPaneClient* client = m_dockClients[id])
                client->OnPaneEscape();
            return true;
        }
        // A floating pane is a window of its own: its keys would not reach this one.
        if (event->key() == Qt::Key_F6)
            return OfferFrameKey(event);
        // The row passed on is -1 when the list has no current row.
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            if (const int vk = VirtualKeyFromQt(event->key(), event->modifiers()))
                if (IDockPaneClient* client = m_dockClients[id])
                    return client->OnPaneKey(ListOf(dock)->currentRow(), vk);
        return false;
    }
    return false;
}

// Rewrites rows in place, then adds or cuts at the end: going from 5 rows to 3 changes those of
// the first three that differ and deletes two. A current row that survives therefore keeps its
// number, whatever its new text.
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
    // takeItem hands the item over without deleting it, so it is deleted here.
    while (list->count() > i)
        delete list->takeItem(list->count() - 1);
    // Focused before it had rows, the list still shows where the keyboard is.
    if (list->hasFocus() && list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    list->setUpdatesEnabled(true);
}

// `marks` goes with `rows` by index and may be shorter; rows beyond it are plain. Positions come
// in as bytes of the UTF-8 row and are stored as characters. A negative start means no marked
// part, a negative check no check box.
void CQtMainWindow::AppendDockPaneRows(UINT paneId, const std::vector<std::string>& rows,
                                       const std::vector<PaneRowMark>& marks)
{
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list)
        return;
    const QSignalBlocker quiet(list); // checks set here are no clicks
    list->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto* item = new QListWidgetItem(QtFrameText(rows[i]));
        if (i < marks.size())
        {
            const PaneRowMark& mark = marks[i];
            if (mark.start >= 0)
            {
                item->setData(kMarkStartRole, CharsBefore(rows[i], mark.start));
                item->setData(kMarkEndRole, CharsBefore(rows[i], mark.end));
            }
            if (mark.check >= 0)
            {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(mark.check ? Qt::Checked : Qt::Unchecked);
                // Stored along with the check, so the user's first click is compared with the
                // state set here.
                item->setData(kCheckSeenRole, mark.check != 0);
            }
        }
        list->addItem(item);
    }
    if (list->hasFocus() && list->currentRow() < 0 && list->count() > 0)
        list->setCurrentRow(0);
    list->setUpdatesEnabled(true);
}

void CQtMainWindow::SetDockPaneMultiSelect(UINT paneId, bool bMulti)
{
    if (QListWidget* list = ListOf(FindDockPane(paneId)))
        list->setSelectionMode(bMulti ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
}

void CQtMainWindow::SelectAllDockPaneRows(UINT paneId)
{
    if (QListWidget* list = ListOf(FindDockPane(paneId)))
        list->selectAll();
}

// The rows come in ascending order, which selectedIndexes does not promise. With nothing selected
// the current row stands in, so the result is empty only for an unknown pane or a list without a
// current row.
std::vector<int> CQtMainWindow::GetDockPaneSelectedRows(UINT paneId) const
{
    std::vector<int> rows;
    QListWidget* list = ListOf(FindDockPane(paneId));
    if (!list)
        return rows;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.empty() && list->currentRow() >= 0)
        rows.push_back(list->currentRow());
    return rows;
}

// Creates the header on the first call for a pane and afterwards just updates it. An empty button
// text hides the button; with both texts empty the label is hidden too.
void CQtMainWindow::SetDockPaneHeader(UINT paneId, const std::string& text,
                                      const std::string& buttonText, bool bButtonEnabled)
{
    QDockWidget* dock = FindDockPane(paneId);
    QListWidget* list = ListOf(dock);
    if (!list)
        return;
    // The header comes with its first use: the list moves into a box under it.
    auto* label = dock->widget()->findChild<QLabel*>(QStringLiteral("PaneHeaderText"));
    auto* button = dock->widget()->findChild<QToolButton*>(QStringLiteral("PaneHeaderButton"));
    if (!label)
    {
        // The pane's box (the list, and the line field under it) takes the header on top.
        QWidget* box = dock->widget();
        // The header goes into the vertical layout CreateDockPane gave the box; if the box has
        // another kind of layout, nothing is added.
        auto* layout = qobject_cast<QVBoxLayout*>(box->layout());
        if (!layout)
            return;
        auto* header = new QHBoxLayout;
        header->setContentsMargins(4, 2, 2, 0);
        label = new QLabel(box);
        label->setObjectName(QStringLiteral("PaneHeaderText"));
        label->setTextFormat(Qt::PlainText);
        button = new QToolButton(box);
        button->setObjectName(QStringLiteral("PaneHeaderButton"));
        header->addWidget(label, 1);
        header->addWidget(button);
        layout->insertLayout(0, header);
        // Looked up once, when the button is made; the handler keeps this pointer from then on.
        IDockPaneClient* client = m_dockClients[paneId];
        connect(button, &QToolButton::clicked, this,
                [client]
                {
                    if (client)
                        client->OnPaneButton();
                });
    }
    label->setText(QtFrameText(text));
    // An empty label stays visible beside a button, since its stretch is what keeps the button at
    // the right edge.
    label->setVisible(!text.empty() || !buttonText.empty());
    button->setText(QtFrameText(buttonText));
    button->setVisible(!buttonText.empty());
    button->setEnabled(bButtonEnabled);
}

// Rows past the end of `dimmed` are not dimmed.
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
        // Having a foreground at all counts as dimmed. A row is written only when that differs
        // from what is wanted, which spares unchanged rows a repaint and an itemChanged.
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
    // The property is unset until the user first scrolls, and until then the end is followed.
    const bool bAtEnd = !follow.isValid() || follow.toBool();
    list->setUpdatesEnabled(false);
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(rows[i].data(), static_cast<qsizetype>(rows[i].size())));
        // A row without an entry in `colors` gets the value that leaves it in the list's own text
        // colour.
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

// Takes rows from the top, while AppendDockPaneRows adds at the bottom, so the oldest go first. A
// count above the list's length empties it; zero or less does nothing.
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
    // isHidden tells the row's own setting, where isVisible would also be false while the pane
    // around it is hidden. When the row is already as wanted, a line being typed stays and `hint`
    // is not used.
    if (!row || row->isHidden() == !bShow)
        return;
    row->setVisible(bShow);
    // The list changes height: one that followed its end still shows it.
    if (QListWidget* list = ListOf(dock))
    {
        const QVariant follow = list->property("followEnd");
        // Delayed so that the layout can give the list its new height first. With `list` as its
        // context, the call is dropped if the list is deleted before that.
        if (!follow.isValid() || follow.toBool())
            QTimer::singleShot(50, list, [list] { list->scrollToBottom(); });
    }
    if (auto* field = row->findChild<QLineEdit*>())
    {
        if (!hint.empty())
            field->setPlaceholderText(QString::fromStdString(hint));
        // A half-typed line is dropped on showing and on hiding alike. An empty hint leaves the
        // earlier placeholder.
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

// Writes side, floating, shown, x, y, width and height. A pane docked at the bottom may give
// "8:0:1:0:600:1200:180", 8 being Qt's value for that side. RestoreDockPanePlace reads the same
// order, so the two formats must change together.
std::string CQtMainWindow::SaveDockPanePlace(UINT paneId) const
{
    QDockWidget* dock = FindDockPane(paneId);
    if (!dock)
        return {};
    const QRect g = dock->geometry();
    // Room for seven ints of at most 11 characters each, six colons and the closing zero: 84
    // bytes.
    char text[96];
    std::snprintf(text, sizeof text, "%d:%d:%d:%d:%d:%d:%d", static_cast<int>(dockWidgetArea(dock)),
                  dock->isFloating() ? 1 : 0, dock->isHidden() ? 0 : 1, g.x(), g.y(), g.width(),
                  g.height());
    return text;
}

// False, with nothing changed, when the pane is unknown or `place` does not give all seven
// numbers.
bool CQtMainWindow::RestoreDockPanePlace(UINT paneId, const std::string& place)
{
    QDockWidget* dock = FindDockPane(paneId);
    int area = 0, floating = 0, visible = 0, x = 0, y = 0, w = 0, h = 0;
    if (!dock || std::sscanf(place.c_str(), "%d:%d:%d:%d:%d:%d:%d", &area, &floating, &visible, &x,
                             &y, &w, &h) != 7)
        return false;
    // The number comes from saved text, so it is compared with the four sides before it is used
    // for docking.
    const Qt::DockWidgetArea side = static_cast<Qt::DockWidgetArea>(area);
    // Already on that side, it stays where it is (a tab beside another pane, say).
    if ((side == Qt::LeftDockWidgetArea || side == Qt::RightDockWidgetArea ||
         side == Qt::TopDockWidgetArea || side == Qt::BottomDockWidgetArea) &&
        (dockWidgetArea(dock) != side || dock->isFloating()))
        addDockWidget(side, dock);
    // Set after the side, so a floating pane still has a side to return to, and before the size,
    // which is applied differently to floating and docked panes.
    dock->setFloating(floating != 0);
    if (w > 0 && h > 0)
    {
        // x and y matter to a floating pane only. A docked one can be sized just across its side:
        // by width at the left or right, by height at the top or bottom.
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
