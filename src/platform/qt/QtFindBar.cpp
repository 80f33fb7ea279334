/*
 * Builds the find bar and turns typing, clicks and keys into calls on its client. Keys come in
 * through the field: event claims them from the shortcuts, and keyPressEvent hands them to OnKey.
 * Toggling a button by key or by mouse ends in the same OnToggled, which sends all the options at
 * once. The client pointer is used unchecked, so it has to stay valid while the bar is in use.
 */
#include "platform/qt/QtFindBar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace
{
// Whether the key is one the bar takes before any shortcut or menu can.
bool IsBarKey(const QKeyEvent* key)
{
    const int k = key->key();
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // These match with any modifiers, so Shift+Enter reaches OnKey as well.
    if (k == Qt::Key_Escape || k == Qt::Key_F3 || k == Qt::Key_Return || k == Qt::Key_Enter)
        return true;
    // The modifiers must be exactly Alt: a plain C is typed as text, and Ctrl+Alt+C is left alone.
    return mods == Qt::AltModifier && (k == Qt::Key_C || k == Qt::Key_W || k == Qt::Key_X);
}

QToolButton* MakeToggle(const char* text, const char* tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // A click leaves the focus in the field, where the bar's keys are handled.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

bool CQtFindBarField::event(QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsBarKey(static_cast<QKeyEvent*>(event)))
    {
        // Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key
        // arrive as an ordinary key press.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CQtFindBarField::keyPressEvent(QKeyEvent* event)
{
    // m_onKey is empty until the bar's constructor sets it.
    if (m_onKey && IsBarKey(event) && m_onKey(event))
        return;
    QLineEdit::keyPressEvent(event);
}

CQtFindBar::CQtFindBar(IFindBarClient* client, QWidget* parent) : QWidget(parent), m_pClient(client)
{
    setObjectName("FindBar");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    layout->addWidget(new QLabel("Find:", this));
    m_pField = new CQtFindBarField(this);
    m_pField->setObjectName("FindBarField");
    m_pField->setMinimumWidth(220);
    layout->addWidget(m_pField, 1);
    m_pMatchCase = MakeToggle("Aa", "Match case (Alt+C)", this);
    m_pWholeWord = MakeToggle("W", "Match whole word only (Alt+W)", this);
    m_pRegex = MakeToggle(".*", "Regular expression (Alt+X)", this);
    for (QToolButton* b : {m_pMatchCase, m_pWholeWord, m_pRegex})
    {
        layout->addWidget(b);
        connect(b, &QToolButton::toggled, this, [this] { OnToggled(); });
    }
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName("FindBarStatus");
    m_pStatus->setMinimumWidth(120);
    layout->addWidget(m_pStatus);
    auto* close = new QToolButton(this);
    close->setText(QString::fromUtf8("\u00D7"));
    close->setToolTip("Close (Esc)");
    close->setAutoRaise(true);
    close->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(close);
    connect(close, &QToolButton::clicked, this,
            [this]
            {
                hide();
                m_pClient->OnFindBarClosed();
            });
    // textEdited fires for the user's edits and not for setText, so Show does not echo its text to
    // the client.
    connect(m_pField, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_pClient->OnFindBarEdited(text.toStdString()); });
    m_pField->m_onKey = [this](QKeyEvent* e) { return OnKey(e); };
    hide();
}

FindBarOptions CQtFindBar::Options() const
{
    FindBarOptions o;
    o.bMatchCase = m_pMatchCase->isChecked();
    o.bWholeWord = m_pWholeWord->isChecked();
    o.bRegex = m_pRegex->isChecked();
    return o;
}

void CQtFindBar::OnToggled()
{
    m_pClient->OnFindBarOptions(Options());
}

// Relies on IsBarKey having checked for Alt: the letter cases look at the key alone.
bool CQtFindBar::OnKey(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key())
    {
    case Qt::Key_Escape:
        hide();
        m_pClient->OnFindBarClosed();
        return true;
    case Qt::Key_F3:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_pClient->OnFindBarStep(shift);
        return true;
    case Qt::Key_C:
        // toggle emits toggled, so the client hears of the change through OnToggled.
        m_pMatchCase->toggle();
        return true;
    case Qt::Key_W:
        m_pWholeWord->toggle();
        return true;
    case Qt::Key_X:
        m_pRegex->toggle();
        return true;
    default:
        return false;
    }
}

void CQtFindBar::Show(const std::string& text, const FindBarOptions& options)
{
    // Unblocked, each setChecked that changes a button would send the client a set of options, the
    // first ones half updated.
    for (QToolButton* b : {m_pMatchCase, m_pWholeWord, m_pRegex})
        b->blockSignals(true);
    m_pMatchCase->setChecked(options.bMatchCase);
    m_pWholeWord->setChecked(options.bWholeWord);
    m_pRegex->setChecked(options.bRegex);
    for (QToolButton* b : {m_pMatchCase, m_pWholeWord, m_pRegex})
        b->blockSignals(false);
    m_pField->setText(QString::fromStdString(text));
    show();
    m_pField->setFocus(Qt::ShortcutFocusReason);
    m_pField->selectAll();
}

// Does not call OnFindBarClosed, unlike Escape and the close button.
void CQtFindBar::Hide()
{
    hide();
}

void CQtFindBar::SetStatus(const std::string& text, bool bFailed)
{
    m_pStatus->setText(QString::fromStdString(text));
    // The empty sheet takes the failure colour off again.
    m_pField->setStyleSheet(bFailed ? "QLineEdit { background: #ff9090; }" : QString());
}
