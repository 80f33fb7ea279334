#pragma once
// The find bar on Qt: a row below a view's window, with the field, three toggle buttons, the
// status text and a close button. Keys in the field: Enter and F3 step forward, with Shift
// backward, Escape closes, Alt+C, Alt+W and Alt+X flip the toggles.

#include <functional>

#include <QLineEdit>
#include <QWidget>

#include "platform/FindBar.h"

class QLabel;
class QToolButton;

class CQtFindBarField final : public QLineEdit
{
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
    // Returns true when the key is one of the bar's own.
    std::function<bool(QKeyEvent*)> m_onKey;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class CQtFindBar final : public QWidget, public IFindBarHost
{
    Q_OBJECT

public:
    CQtFindBar(IFindBarClient* client, QWidget* parent);

    void Show(const std::string& text, const FindBarOptions& options) override;
    void Hide() override;
    bool IsShown() const override { return isVisible(); }
    void SetStatus(const std::string& text, bool bFailed) override;

    QLineEdit* Field() const { return m_pField; }

private:
    FindBarOptions Options() const;
    bool OnKey(QKeyEvent* event);
    void OnToggled();

    IFindBarClient* m_pClient;
    CQtFindBarField* m_pField;
    QToolButton* m_pMatchCase;
    QToolButton* m_pWholeWord;
    QToolButton* m_pRegex;
    QLabel* m_pStatus;
};
