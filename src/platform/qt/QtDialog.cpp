/*
 * Builds a QDialog from a template and runs it modally, while the program's CDialog decides what
 * happens in it. RunModal takes pixel base units from the template's font, walks the control
 * entries in order to create and place their widgets, gives labels their buddies, then calls
 * HandleInitDialog and enters the modal loop. From there Qt signals reach the CDialog by control
 * id, and the CDialog reads, changes or ends the dialog through CQtDialogHost. The host keeps bare
 * pointers to widgets the QDialog owns, so it is of use only while that dialog lives.
 */
#include "platform/qt/QtDialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtModal.h"

namespace
{
// A null pointer gives an empty string, so template entries without a text need no check.
QString Text(const char* text)
{
    return text ? BytesToQString(text, int(std::strlen(text))) : QString();
}

// "&&" is a plain "&"; a single "&" marks the mnemonic, which a label without a buddy
// cannot offer.
QString WithoutMnemonic(const QString& text)
{
    // In "&Save && Quit&" the first '&' is skipped and 'S' copied, "&&" copies its second '&', and
    // the last one has nothing after it and is dropped: "Save & Quit".
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

// The kinds that can be a label's buddy. RunModal also applies DCS_TABSTOP to them, except to
// radio buttons.
bool TakesFocus(DialogControlKind kind)
{
    return kind == DialogControlKind::Edit || kind == DialogControlKind::Button ||
           kind == DialogControlKind::DefaultButton || kind == DialogControlKind::CheckBox ||
           kind == DialogControlKind::AutoRadio;
}

// Escape and the close box ask the program, which decides whether the dialog ends.
class CTemplateDialog final : public QDialog
{
public:
    CTemplateDialog(QWidget* parent, CDialog& dialog) : QDialog(parent), m_dialog(dialog) {}
    // QDialog sends both Escape and its close box through reject. The base is not called, so the
    // dialog stays open until EndDialog, which uses done and does not come back here.
    void reject() override { m_dialog.HandleClose(); }

private:
    CDialog& m_dialog;
};

// Answers the CDialog by control id. An id without a widget reads as empty, unchecked or disabled,
// and writes to it do nothing.
class CQtDialogHost final : public IDialogHost
{
public:
    explicit CQtDialogHost(QDialog* dialog) : m_pDialog(dialog) {}

    void Add(int id, QWidget* w)
    {
        // The first control with an id keeps it; a later duplicate is shown but cannot be reached
        // through the host.
        if (id != kDialogStaticId && !m_controls.count(id))
            m_controls[id] = w;
    }
    void AddGroup(int id, QButtonGroup* group) { m_groups[id] = group; }

    std::string GetControlText(int id) const override
    {
        QWidget* w = Find(id);
        QString text;
        // QAbstractButton covers push buttons, check boxes and radio buttons. A group box is none
        // of these and keeps its text as a title.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            text = edit->text();
        else if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            text = box->title();
        return QStringToUtf8Bytes(text);
    }

    void SetControlText(int id, const std::string& value) override
    {
        QWidget* w = Find(id);
        const QString text = Utf8BytesToQString(value.data(), static_cast<int>(value.size()));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text); // textEdited stays silent: the program's own change
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            box->setTitle(text);
    }

    int GetCheck(int id) const override
    {
        auto* button = qobject_cast<QAbstractButton*>(Find(id));
        return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    }

    void SetCheck(int id, int state) override
    {
        auto* button = qobject_cast<QAbstractButton*>(Find(id));
        if (!button || !button->isCheckable())
            return;
        // Setting one radio button leaves the others alone, and clearing the checked one
        // leaves the group empty; an exclusive group would refuse both.
        auto group = m_groups.find(id);
        if (group != m_groups.end())
            group->second->setExclusive(false);
        // setChecked emits no clicked signal, so the program gets no HandleControlClicked for its
        // own change.
        button->setChecked(state == BST_CHECKED);
        if (group != m_groups.end())
            group->second->setExclusive(true);
    }

    void EnableControl(int id, bool bEnable) override
    {
        if (QWidget* w = Find(id))
            w->setEnabled(bEnable);
    }

    bool IsControlEnabled(int id) const override
    {
        QWidget* w = Find(id);
        // Measured up to the dialog: a control on a disabled page counts as disabled, while the
        // state of the dialog itself does not matter.
        return w && w->isEnabledTo(m_pDialog);
    }

    void FocusControl(int id) override
    {
        QWidget* w = Find(id);
        if (!w)
            return;
        w->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }

    void EndDialog(int result) override
    {
        // EndDialog may come from within HandleInitDialog, before the modal loop exists. RunModal
        // reads this flag to skip the loop then, as running it would show the dialog after all.
        m_bEnded = true;
        m_nResult = result;
        m_pDialog->done(result);
    }

    bool Ended() const { return m_bEnded; }

private:
    QWidget* Find(int id) const
    {
        auto it = m_controls.find(id);
        return it == m_controls.end() ? nullptr : it->second;
    }

    QDialog* m_pDialog;
    std::map<int, QWidget*> m_controls;
    std::map<int, QButtonGroup*> m_groups; // radio button id -> its group
    bool m_bEnded = false;
    int m_nResult = 0;
};
} // namespace

QFont DialogFont(const DialogTemplate& tmpl)
{
    QString family = Text(tmpl.fontName);
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        family = QApplication::font().family();
    QFont font(family);
    font.setPointSize(tmpl.fontSize > 0 ? tmpl.fontSize : 8);
    return font;
}

QSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The text has 52 letters, so letters / 26 is twice the average, and adding 1 before halving
    // rounds it: 330 / 26 = 12 and (12 + 1) / 2 = 6. The lower bound of 1 keeps controls from
    // shrinking to nothing.
    return QSize(std::max(1, (letters / 26 + 1) / 2), std::max(1, fm.height()));
}

int DialogUnitsToPixelsX(int du, const QSize& base)
{
    // Adding half the divisor rounds to the nearest pixel: 7 units at base width 6 give (42 + 2) /
    // 4 = 11, for an exact 10.5.
    return (du * base.width() + 2) / 4;
}

int DialogUnitsToPixelsY(int du, const QSize& base)
{
    // Rounded likewise: 14 units at base height 13 give (182 + 4) / 8 = 23, for an exact 22.75.
    return (du * base.height() + 4) / 8;
}

// Returns true once the dialog has ended, whatever its result. The signal handlers hold `dialog`
// by reference, so it must live through this call.
bool CQtDialogs::RunModal(const DialogTemplate& tmpl, CDialog& dialog)
{
    CTemplateDialog dlg(ModalOwner(), dialog);
    dlg.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint);
    dlg.setWindowTitle(Text(tmpl.caption));
    const QFont font = DialogFont(tmpl);
    dlg.setFont(font);
    const QSize base = DialogBaseUnits(font);
    auto px = [&](int du) { return DialogUnitsToPixelsX(du, base); };
    auto py = [&](int du) { return DialogUnitsToPixelsY(du, base); };
    dlg.setFixedSize(px(tmpl.cx), py(tmpl.cy));

    CQtDialogHost host(&dlg);
    std::map<int, QButtonGroup*> groupOf;
    std::vector<QLabel*> labels; // labels with a mnemonic, and their template index
    std::vector<int> labelIndex;
    // One slot for each template entry, at its index; page entries leave theirs null.
    std::vector<QWidget*> widgets(static_cast<std::size_t>(tmpl.count), nullptr);
    // Where the controls go: the dialog, or the page of the tabs being filled.
    QWidget* parent = &dlg;
    QTabWidget* pages = nullptr;

    for (int i = 0; i < tmpl.count; ++i)
    {
        const DialogControlTemplate& c = tmpl.controls[i];
        const QString text = Text(c.text);
        QWidget* w = nullptr;
        if (c.kind == DialogControlKind::Page)
        {
            // The first Page entry creates and places the tab widget. Later ones add a tab to it,
            // and their own coordinates are not used.
            if (!pages)
            {
                pages = new QTabWidget(&dlg);
                pages->setObjectName(QStringLiteral("dialog_pages"));
                pages->setGeometry(px(c.x), py(c.y), px(c.cx), py(c.cy));
            }
            // The controls that follow get this page as parent, so their coordinates count from
            // the page's corner and not the dialog's.
            parent = new QWidget(pages);
            pages->addTab(parent, text);
            continue;
        }
        if (c.kind == DialogControlKind::PageEnd)
        {
            parent = &dlg;
            continue;
        }
        switch (c.kind)
        {
        case DialogControlKind::Static:
        {
            auto* label = new QLabel(parent);
            // Angle brackets in a label are shown as they stand and not read as markup.
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            Qt::Alignment align = Qt::AlignTop;
            align |= (c.style & DCS_RIGHT)    ? Qt::AlignRight
                     : (c.style & DCS_CENTER) ? Qt::AlignHCenter
                                              : Qt::AlignLeft;
            label->setAlignment(align);
            // Each label is collected, with or without a mnemonic; that is settled after the loop,
            // when the control following it exists.
            labels.push_back(label);
            labelIndex.push_back(i);
            w = label;
            break;
        }
        case DialogControlKind::Edit:
        {
            auto* edit = new QLineEdit(parent);
            // The pattern accepts an empty field too. A validator limits what the user types, not
            // what SetControlText puts in.
            if (c.style & DCS_NUMBER)
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[0-9]*")), edit));
            const int id = c.id;
            QObject::connect(edit, &QLineEdit::textEdited, &dlg,
                             [&dialog, id] { dialog.HandleEditChanged(id); });
            w = edit;
            break;
        }
        case DialogControlKind::Button:
        case DialogControlKind::DefaultButton:
        {
            auto* button = new QPushButton(text, parent);
            button->setDefault(c.kind == DialogControlKind::DefaultButton);
            w = button;
            break;
        }
        case DialogControlKind::CheckBox:
            w = new QCheckBox(text, parent);
            break;
        case DialogControlKind::AutoRadio:
        {
            auto* radio = new QRadioButton(text, parent);
            // Qt would otherwise treat the radio buttons of one parent as a single group; the
            // template's groups decide instead, through the QButtonGroup.
            radio->setAutoExclusive(false);
            auto found = groupOf.find(c.id);
            QButtonGroup* group = found == groupOf.end() ? nullptr : found->second;
            if (!group)
            {
                group = new QButtonGroup(&dlg);
                // The first button of a group enters the ids of all its members, so the later ones
                // find this group instead of making their own.
                for (int member : DialogRadioGroupOf(tmpl, c.id))
                    groupOf[member] = group;
            }
            group->addButton(radio);
            host.AddGroup(c.id, group);
            w = radio;
            break;
        }
        case DialogControlKind::GroupBox:
            w = new QGroupBox(text, parent);
            break;
        case DialogControlKind::Page:
        case DialogControlKind::PageEnd:
            break;
        case DialogControlKind::Bitmap:
        {
            auto* picture = new QLabel(parent);
            const QPixmap pixmap(QStringLiteral(":/images/bitmap_%1.png").arg(c.imageId));
            picture->setPixmap(pixmap);
            w = picture;
            break;
        }
        }
        if (!w)
            continue;
        w->setGeometry(px(c.x), py(c.y), px(c.cx), py(c.cy));
        // A picture keeps its own size, as the window system shows a bitmap control.
        if (auto* picture = qobject_cast<QLabel*>(w);
            picture && c.kind == DialogControlKind::Bitmap && !picture->pixmap().isNull())
            picture->resize(picture->pixmap().deviceIndependentSize().toSize());
        if (c.id != kDialogStaticId)
            w->setObjectName(QStringLiteral("control_%1").arg(c.id));
        if (c.style & DCS_DISABLED)
            w->setEnabled(false);
        // Without DCS_TABSTOP a control can still be clicked into, but Tab passes over it. Radio
        // buttons keep Qt's own policy.
        if (TakesFocus(c.kind) && !(c.style & DCS_TABSTOP) &&
            c.kind != DialogControlKind::AutoRadio)
            w->setFocusPolicy(Qt::ClickFocus);
        if (auto* button = qobject_cast<QAbstractButton*>(w))
        {
            const int id = c.id;
            QObject::connect(button, &QAbstractButton::clicked, &dlg,
                             [&dialog, id] { dialog.HandleControlClicked(id); });
        }
        if (c.kind == DialogControlKind::GroupBox)
            w->lower(); // behind the controls it frames, whatever the template order
        widgets[static_cast<std::size_t>(i)] = w;
        host.Add(c.id, w);
    }

    // A label's mnemonic moves the focus to the next control that takes it.
    for (std::size_t k = 0; k < labels.size(); ++k)
    {
        QWidget* buddy = nullptr;
        // Searches forward in template order: with labels at 3 and 4 and an edit field at 5, both
        // labels get the field.
        for (int j = labelIndex[k] + 1; j < tmpl.count && !buddy; ++j)
            if (TakesFocus(tmpl.controls[j].kind))
                buddy = widgets[static_cast<std::size_t>(j)];
        const QString text = labels[k]->text();
        // QLabel reads '&' as a mnemonic only when it has a buddy; without one the marks would
        // show, so they are taken out.
        if (buddy && text.contains(u'&'))
            labels[k]->setBuddy(buddy);
        else
            labels[k]->setText(WithoutMnemonic(text));
    }

    // Comes after all controls and buddies are set up, since the program may use any control
    // through the host here.
    dialog.HandleInitDialog(&host);
    if (!host.Ended())
        ExecModal(dlg);
    return true;
}
