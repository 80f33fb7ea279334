/*
 * Builds a QMenu tree from a popup's items, runs it and answers with the id of the command picked.
 * AddItems stores a command's id as a property of its action, and TrackPopupMenu reads it back
 * from the action that exec returns. ClientWidget finds the widget that the given point is
 * relative to.
 */
#include "platform/qt/QtPopupMenu.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "framework/Wnd.h"
#include "platform/qt/CodePage1252.h"

namespace
{
constexpr const char* kIdProperty = "tarnelCommandId";

void AddItems(QMenu* menu, const CMenuItem& popup)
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
            const std::string& text = item.text;
            QMenu* sub = menu->addMenu(BytesToQString(text.data(), static_cast<int>(text.size())));
            AddItems(sub, item);
            break;
        }
        case MenuItemKind::Command:
        {
            // "&Goto...\tCtrl+G": Qt shows the text after the tab as the key hint as well.
            const std::string& text = item.text;
            QAction* action =
                menu->addAction(BytesToQString(text.data(), static_cast<int>(text.size())));
            action->setProperty(kIdProperty, item.id);
            action->setEnabled(!(item.flags & MIF_GRAYED));
            // Only a ticked item is made checkable. Qt flips such an action on a click, but the
            // menu is built anew for each call, so the flip does not last.
            if (item.nCheck)
            {
                action->setCheckable(true);
                action->setChecked(true);
            }
            break;
        }
        }
    }
}

// The widget whose client coordinates the program uses: a scroll area's viewport.
QWidget* ClientWidget(CWnd* owner)
{
    if (!owner || !owner->GetHost())
        return nullptr;
    auto* widget = dynamic_cast<QWidget*>(owner->GetHost());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        return area->viewport();
    return widget;
}
} // namespace

UINT CQtPopupMenus::TrackPopupMenu(const CMenuItem& popup, UINT flags, CPoint pt, CWnd* owner)
{
    (void)flags; // Qt menus take either button
    QWidget* client = ClientWidget(owner);
    QMenu menu(client);
    AddItems(&menu, popup);
    // Without a client widget there is nothing to map pt from, so the menu opens at the mouse
    // pointer.
    const QPoint global = client ? client->mapToGlobal(QPoint(pt.x, pt.y)) : QCursor::pos();
    QAction* chosen = menu.exec(global);
    if (!chosen)
        return 0;
    // The action dies with menu, so its id is read before returning.
    const QVariant id = chosen->property(kIdProperty);
    return id.isValid() ? id.toUInt() : 0;
}
