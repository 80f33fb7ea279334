/*
 * Makes a dialog's label look and act like a link. ShowAsLink finds the QLabel behind a control
 * id, dresses it and installs an event filter that turns a left click, Enter or Space into a call
 * of onFollow. The filter is a child of the label and goes with it; finding one there tells a
 * later call that the label is already dressed.
 */
#include "platform/qt/QtHyperLink.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "platform/qt/CodePage1252.h"

namespace
{
// CLinkFilter has no Q_OBJECT, so its type alone does not tell it from other child objects in
// findChild; this name does.
const char kFilterName[] = "tarnel_link";

class CLinkFilter final : public QObject
{
public:
    CLinkFilter(QLabel* label, std::function<void()> onFollow)
        : QObject(label), m_onFollow(std::move(onFollow))
    {
        setObjectName(QString::fromLatin1(kFilterName));
    }
    void SetFollow(std::function<void()> onFollow) { m_onFollow = std::move(onFollow); }

protected:
    // Returning true keeps an event from the label and from the dialog around it, so Enter on a
    // link does not also press a default button.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = static_cast<QLabel*>(watched);
        switch (event->type())
        {
        case QEvent::MouseButtonPress:
            // The press is taken but follows nothing; only the release acts.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonRelease:
        {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Letting go outside the label cancels the click.
            if (mouse->button() == Qt::LeftButton &&
                label->rect().contains(mouse->position().toPoint()))
                Follow();
            return mouse->button() == Qt::LeftButton;
        }
        case QEvent::KeyPress:
        {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
            {
                Follow();
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    void Follow()
    {
        const std::function<void()> follow = m_onFollow; // it may re-dress this label
        if (follow)
            follow();
    }

    std::function<void()> m_onFollow;
};

// The label of control id in the dialog behind host: found by giving the control a text no
// other label has, through the host, then putting its text back.
QLabel* FindLabel(IDialogHost& host, int id)
{
    // The counter gives each search its own marker, so text left from an earlier one cannot match.
    static unsigned s_nMarker = 0;
    const std::string original = host.GetControlText(id);
    const std::string marker = "tarnel-link-marker-" + std::to_string(++s_nMarker);
    host.SetControlText(id, marker);
    const QString wanted = BytesToQString(marker.data(), static_cast<int>(marker.size()));
    const QString name = QStringLiteral("control_%1").arg(id);
    QLabel* found = nullptr;
    // Several open dialogs may hold a control with the same id and so the same object name; only
    // the one behind host shows the marker.
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        for (QLabel* label : top->findChildren<QLabel*>(name))
            if (label->text() == wanted)
                found = label;
        if (found)
            break;
    }
    // The text is put back whether or not a label was found.
    host.SetControlText(id, original);
    return found;
}
} // namespace

void CQtHyperLinks::ShowAsLink(IDialogHost& host, int id, const std::string& url,
                               std::function<void()> onFollow)
{
    QLabel* label = FindLabel(host, id);
    if (!label)
        return;
    label->setToolTip(QString::fromUtf8(url.c_str()));
    // A second call for the same label replaces only the tooltip and the action. Installing
    // another filter would leave the old action in place as well.
    if (auto* filter = label->findChild<CLinkFilter*>(QString::fromLatin1(kFilterName)))
    {
        filter->SetFollow(std::move(onFollow));
        return;
    }
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // A label draws its text in WindowText, so that role takes the palette's own link colour.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    // A QLabel takes no focus by default, and without it the filter would see no key presses.
    label->setFocusPolicy(Qt::StrongFocus);
    // The focus shows as a dotted frame; the same room is kept without it, so nothing moves.
    label->setStyleSheet(QStringLiteral(
        "QLabel { border: 1px solid transparent; } QLabel:focus { border: 1px dotted; }"));
    // That room comes out of the control's height: it grows so the underlined text shows
    // whole.
    label->resize(label->width(), std::max(label->height(), label->sizeHint().height()));
    label->installEventFilter(new CLinkFilter(label, std::move(onFollow)));
}
