// The main window's bars: the menu bar built from the frame's menu, the toolbars with their
// docking and saved places, and the status bar's panes.

#include "platform/qt/QtMainFrame.h"

#include <functional>

#include <QAction>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>

#include "framework/Frame.h"
#include "platform/qt/QtMainFrameInternal.h"

namespace
{
// A status pane that a click sends as its command (the problems' count opens their list).
class CQtPaneLabel final : public QLabel
{
public:
    CQtPaneLabel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), m_onClick(std::move(onClick))
    {
    }

protected:
    // Runs the callback on release instead of press, and only for the left button with the pointer
    // still inside the label, so pressing and then dragging off cancels the click.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onClick)
            m_onClick();
    }

private:
    // May be empty; mouseReleaseEvent tests it before calling.
    std::function<void()> m_onClick;
};

// Any id other than left, right or bottom falls to the top area, so an unknown dock bar still
// gives a usable place.
Qt::ToolBarArea AreaOfDockBar(UINT dockBarId)
{
    switch (dockBarId)
    {
    case AFX_IDW_DOCKBAR_LEFT:
        return Qt::LeftToolBarArea;
    case AFX_IDW_DOCKBAR_RIGHT:
        return Qt::RightToolBarArea;
    case AFX_IDW_DOCKBAR_BOTTOM:
        return Qt::BottomToolBarArea;
    default:
        return Qt::TopToolBarArea;
    }
}

// Each alignment bit adds its own area: CBRS_ALIGN_TOP | CBRS_ALIGN_LEFT gives the top and left
// areas. A style with none of the four bits gives an empty set.
Qt::ToolBarAreas AreasOfStyle(DWORD style)
{
    Qt::ToolBarAreas areas;
    if (style & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (style & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (style & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    return areas;
}
} // namespace

QToolBar* CQtMainWindow::FindToolBar(UINT barId) const
{
    // Uses find, as operator[] would add an empty entry for an unknown id. Callers take null to
    // mean that no such toolbar has been created.
    auto it = m_toolBars.find(barId);
    return it == m_toolBars.end() ? nullptr : it->second;
}

// Returns null for an unknown bar, a negative index or one past the end: with three panes, 0 to 2
// are accepted. The index is the pane's position in the list given to SetStatusPanes.
QLabel* CQtMainWindow::FindPane(UINT barId, int index) const
{
    auto it = m_panes.find(barId);
    if (it == m_panes.end() || index < 0 || index >= static_cast<int>(it->second.size()))
        return nullptr;
    return it->second[static_cast<std::size_t>(index)];
}

// Fills the menu recursively, taking each command's action from ActionFor, the same lookup that
// the toolbars and SetCommandState use. Every level makes its own connections, so a submenu has
// its states updated when it opens itself, not when its parent does.
void CQtMainWindow::BuildPopup(QMenu* menu, const CMenuItem& popup)
{
    for (const CMenuItem& item : popup.items)
    {
        switch (item.kind)
        {
        case MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case MenuItemKind::Popup:
        {
            QMenu* sub = menu->addMenu(QtFrameText(item.text));
            BuildPopup(sub, item);
            break;
        }
        case MenuItemKind::Command:
        {
            QAction* action = ActionFor(item.id);
            action->setText(QtFrameText(item.text));
            // Only a checked item is checkable: an unchecked one shows no empty box.
            action->setCheckable(item.nCheck != 0);
            action->setChecked(item.nCheck != 0);
            // The flag can only disable. Without it the action keeps the state it had, until the
            // update on opening decides.
            if (item.flags & MIF_GRAYED)
                action->setEnabled(false);
            menu->addAction(action);
            break;
        }
        }
    }
    // The states are decided when the menu opens.
    connect(menu, &QMenu::aboutToShow, this,
            [this, menu]
            {
                std::vector<UINT> ids;
                for (QAction* action : menu->actions())
                {
                    // Separators and submenu entries carry no command property, so they are
                    // skipped. The ids are read on each opening, from the actions the menu holds
                    // at that moment.
                    const QVariant id = action->property(kCommandProperty);
                    if (id.isValid())
                        ids.push_back(id.toUInt());
                }
                if (m_pFrame)
                    m_pFrame->UpdateMenuCommands(ids);
            });
    // A submenu sends 0 on closing too, even while its parent menu stays open.
    connect(menu, &QMenu::aboutToHide, this,
            [this]
            {
                if (m_pFrame)
                    m_pFrame->OnMenuSelect(0);
            });
}

// Rebuilds the whole bar from the menu; a null menu empties and hides it. Separators at the top
// level are passed over, popups become menus, and commands become direct entries on the bar.
void CQtMainWindow::SetMenuBar(const CMenu* menu)
{
    QMenuBar* bar = menuBar();
    // Clearing only takes the entries off the bar. The QMenu objects live on as its children,
    // which is why m_menus records them for deletion.
    bar->clear();
    // The old menus may be the ones whose action is being triggered now.
    for (auto& old : m_menus)
        if (old)
            old->deleteLater();
    m_menus.clear();
    if (!menu)
    {
        bar->hide();
        return;
    }
    for (const CMenuItem& item : menu->Items())
    {
        if (item.kind == MenuItemKind::Popup)
        {
            auto* popup = new QMenu(QtFrameText(item.text), bar);
            BuildPopup(popup, item);
            bar->addMenu(popup);
            m_menus.emplace_back(popup);
        }
        else if (item.kind == MenuItemKind::Command)
        {
            QAction* action = ActionFor(item.id);
            action->setText(QtFrameText(item.text));
            bar->addAction(action);
        }
    }
    bar->show();
}

// The enabled state is applied on every call, but the check mark and text only when the handler
// set them, so a handler that just enables a command leaves its mark and wording alone.
void CQtMainWindow::SetCommandState(UINT id, const CCmdUI& ui)
{
    QAction* action = ActionFor(id);
    action->setEnabled(ui.m_bEnabled);
    if (ui.m_bCheckChanged)
    {
        // Follows the rule in BuildPopup: an unchecked command is not checkable. Any non-zero
        // m_nCheck shows as a plain check.
        action->setCheckable(ui.m_nCheck != 0);
        action->setChecked(ui.m_nCheck != 0);
    }
    if (ui.m_bTextChanged)
        action->setText(QtFrameText(ui.m_strText));
}

// The first call for an id creates the toolbar; a later one refills the same bar, which stays
// where it is docked. An id of 0 in the buttons stands for a separator.
bool CQtMainWindow::CreateToolBar(UINT barId, DWORD style,
                                  const std::vector<ToolButtonInfo>& buttons,
                                  const std::string& imagePath, CSize imageSize)
{
    QToolBar* bar = FindToolBar(barId);
    if (!bar)
    {
        bar = new QToolBar(this);
        // Qt's saveState and restoreState recognise a toolbar by its object name, so this must
        // stay unique and the same between runs: id 100 gives "ToolBar100".
        bar->setObjectName(QStringLiteral("ToolBar%1").arg(barId));
        bar->setWindowTitle(QStringLiteral("Toolbar"));
        addToolBar((style & CBRS_ALIGN_BOTTOM) ? Qt::BottomToolBarArea : Qt::TopToolBarArea, bar);
        m_toolBars[barId] = bar;
    }
    bar->clear();
    bar->setIconSize(QSize(imageSize.cx, imageSize.cy));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The images lie side by side in one strip. If it can't be loaded the pixmap is null, and the
    // buttons are still made, without a new icon.
    const QPixmap strip(QString::fromStdString(imagePath));
    for (const ToolButtonInfo& info : buttons)
    {
        if (info.id == 0)
        {
            bar->addSeparator();
            continue;
        }
        QAction* action = ActionFor(info.id);
        // Cuts one image out by its index: with images 16 wide, index 2 starts at x = 32. A
        // negative index means that the button has no image.
        if (info.image >= 0 && !strip.isNull())
            action->setIcon(
                QIcon(strip.copy(info.image * imageSize.cx, 0, imageSize.cx, imageSize.cy)));
        action->setToolTip(QtFrameText(info.tooltip));
        // A text that a menu has already given the action is kept; the tooltip only fills an empty
        // one.
        if (action->text().isEmpty())
            action->setText(QtFrameText(info.tooltip));
        bar->addAction(action);
        // The button widget exists only once its action is on the bar, and clear() drops it, so
        // the filter is installed again on each refill.
        if (QWidget* button = bar->widgetForAction(action))
            button->installEventFilter(this);
    }
    bar->setVisible((style & WS_VISIBLE) != 0);
    return true;
}

// QMainWindow makes its status bar on the first statusBar() call, so barId is not needed here. The
// panes come later, through SetStatusPanes.
bool CQtMainWindow::CreateStatusBar(UINT barId, DWORD style)
{
    (void)barId;
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    bar->setVisible((style & WS_VISIBLE) != 0);
    return true;
}

// Replaces all of the bar's panes. Even an empty list leaves an entry in m_panes, which
// IsControlBarVisible takes as the sign that the status bar is in use.
void CQtMainWindow::SetStatusPanes(UINT barId, const std::vector<StatusPaneInfo>& panes)
{
    QStatusBar* bar = statusBar();
    for (QLabel* old : m_panes[barId])
    {
        // removeWidget only takes the label off the bar and hides it; deleting it is left to the
        // caller.
        bar->removeWidget(old);
        delete old;
    }
    std::vector<QLabel*>& labels = m_panes[barId];
    labels.clear();
    for (const StatusPaneInfo& pane : panes)
    {
        // Copied for the callback, which outlives the loop's pane.
        const UINT id = pane.id;
        auto* label = new CQtPaneLabel(bar,
                                       [this, id]
                                       {
                                           // A pane with id 0 has no command, so clicking it does
                                           // nothing.
                                           if (m_pFrame && id != 0)
                                               m_pFrame->OnCommand(id);
                                       });
        label->setObjectName(QStringLiteral("Pane%1").arg(pane.id));
        if (pane.bStretch)
            bar->addWidget(label, 1);
        else
        {
            label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            // widthText is only measured, never shown. If it is 60 pixels wide and the frame 1,
            // the pane becomes 60 + 2 + 8 = 70 wide.
            const int width = label->fontMetrics().horizontalAdvance(QtFrameText(pane.widthText));
            // Of a fixed size, so that a new text repaints the pane alone instead of laying
            // out and repainting the whole bar: its height the bar's, its width what
            // widthText needs (widened when a longer text comes).
            label->setFixedSize(width + 2 * label->frameWidth() + 8, label->sizeHint().height());
            bar->addPermanentWidget(label);
        }
        // Kept in the order of the panes given, as FindPane looks them up by position.
        labels.push_back(label);
    }
}

void CQtMainWindow::SetPaneText(UINT barId, int index, const std::string& text, bool bEnabled)
{
    if (QLabel* label = FindPane(barId, index))
    {
        const QString shown = QtFrameText(text);
        // Only fixed panes have a limited maximum width; a stretching pane takes its width from
        // the bar and is left alone.
        if (label->maximumWidth() != QWIDGETSIZE_MAX)
        {
            const int width =
                label->fontMetrics().horizontalAdvance(shown) + 2 * label->frameWidth() + 8;
            // A pane only grows. At 70 pixels, a text needing 90 widens it to 90, and a shorter
            // one later leaves it there, so the neighbouring panes don't shift back and forth.
            if (width > label->width())
                label->setFixedWidth(width);
        }
        // Compared before the label is set, since afterwards both would match. An unchanged pane
        // is not repainted.
        const bool changed = label->text() != shown || label->isEnabled() != bEnabled;
        label->setText(shown);
        label->setEnabled(bEnabled);
        // Shown at once: the panes follow a key in the pass that painted its text, before
        // any background work of that pass.
        if (changed && label->isVisible())
            label->repaint();
    }
}

void CQtMainWindow::SetBarStyle(UINT barId, DWORD style)
{
    (void)style;
    (void)barId; // tooltips and prompts are always on; the bars size themselves
}

// The id is tried as a dock pane, then as a toolbar, then as the status bar; an unknown id is
// ignored.
void CQtMainWindow::ShowControlBar(UINT barId, bool bShow)
{
    if (QDockWidget* pane = FindDockPane(barId))
        pane->setVisible(bShow);
    else if (QToolBar* bar = FindToolBar(barId))
        bar->setVisible(bShow);
    else if (barId == AFX_IDW_STATUS_BAR)
        statusBar()->setVisible(bShow);
}

bool CQtMainWindow::IsControlBarVisible(UINT barId) const
{
    // isHidden tells whether the bar itself was hidden, so the answer also holds while the main
    // window is not on screen, when isVisible would be false.
    if (const QDockWidget* pane = FindDockPane(barId))
        return !pane->isHidden();
    if (QToolBar* bar = FindToolBar(barId))
        return !bar->isHidden();
    // The panes are checked first because statusBar() would create a bar just for being asked.
    if (barId == AFX_IDW_STATUS_BAR && m_panes.count(barId))
        return !const_cast<CQtMainWindow*>(this)->statusBar()->isHidden();
    return false;
}

// Sides add up over calls and are never taken away: top first and left later allows both. Only
// toolbars that exist now are changed; one created afterwards gets its areas in DockControlBar.
void CQtMainWindow::EnableDocking(DWORD dockStyle)
{
    m_dwDocking |= dockStyle & CBRS_ALIGN_ANY;
    for (auto& [id, bar] : m_toolBars)
    {
        bar->setAllowedAreas(AreasOfStyle(m_dwDocking));
        bar->setMovable(m_dwDocking != 0);
    }
}

void CQtMainWindow::DockControlBar(UINT barId, UINT dockBarId)
{
    if (QToolBar* bar = FindToolBar(barId))
    {
        bar->setMovable(true);
        // With no side enabled yet, the bar keeps the areas it already allows.
        if (m_dwDocking)
            bar->setAllowedAreas(AreasOfStyle(m_dwDocking));
        // For a bar already in the window, addToolBar moves it to the new area.
        addToolBar(AreaOfDockBar(dockBarId), bar);
    }
}

std::string CQtMainWindow::SaveBarState() const
{
    // saveState gives binary data; base64 turns it into plain text that a string setting can hold.
    return saveState().toBase64().toStdString();
}

// Call this after the bars have been created, as Qt places only those it finds by object name.
// Returns false when Qt does not accept the state.
bool CQtMainWindow::LoadBarState(const std::string& state)
{
    return restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
}
