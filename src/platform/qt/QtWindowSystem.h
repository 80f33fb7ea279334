#pragma once
// The window system on Qt: top-level frames are CQtMainWindows, the event loop is the
// QApplication's, the profile is CQtProfile, and every key press and mouse click of every
// window is offered to the application's PreTranslateMessage first (an application-wide
// event filter), so that a filter such as the splash window's sees all of them.

#include <memory>

#include <QObject>
#include <QPointF>
#include <QPointer>

#include "platform/WindowSystem.h"

class IProfile;

class CQtWindowSystem final : public QObject, public IWindowSystem
{
public:
    // Needs the QApplication. Installs the input filter; the caller installs the object in
    // the services set.
    CQtWindowSystem();
    ~CQtWindowSystem() override;

    std::unique_ptr<IFrameHost> CreateFrameHost(CFrameWnd* frame, const CREATESTRUCT& cs) override;
    int RunMessageLoop() override;
    void Quit(int exitCode) override;
    void OpenProfile(const std::string& company, const std::string& appName) override;
    void SetWaitCursor(bool bWait) override;
    void ScheduleDeferred() override;
    bool IsInNestedLoop() const override;
    bool PostToFocusWindow(UINT message) override;
    bool PollEscape() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsFirstDelivery(QObject* watched, QEvent* event);

    std::unique_ptr<IProfile> m_pProfile;
    bool m_bWaitCursor = false;
    bool m_bPolling = false;       // PollEscape handles events: input is dropped
    bool m_bEscapePressed = false; // and Escape noted
    bool m_bDeferredPosted = false;
    bool m_bQuitPending = false; // Quit came before the loop ran
    int m_nQuitCode = 0;
    // The last key press or click offered: passed on to the parents, it is not offered again.
    int m_nLastInputType = 0;
    unsigned long long m_nLastInputTime = 0;
    int m_nLastDetail = 0;
    QPointF m_ptLastInput;
    QPointer<QObject> m_pLastInputTarget;
};
