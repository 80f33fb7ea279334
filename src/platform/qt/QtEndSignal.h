#pragma once
// The end-of-session signals on Qt: the handler writes the signal's number to a pipe of its
// own (all a handler may safely do), and a socket notifier on the other end hands it to the
// program from the event loop. One watch per process; dropping it restores the defaults.

#include <memory>

#include "platform/EndSignal.h"

class QSocketNotifier;

class CQtEndSignalWatch final : public IEndSignalWatch
{
public:
    CQtEndSignalWatch();
    ~CQtEndSignalWatch() override;
    bool Watch(EndSignalHandler handler) override;

private:
    void Deliver();

    EndSignalHandler m_handler;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    bool m_bInstalled = false;
};
