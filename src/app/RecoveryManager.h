#pragma once
// CRecoveryManager keeps a copy of every modified document in the recovery folder
// (RecoveryStore.h), written when the document has rested a few seconds after its last
// change, a piece per turn of the event loop so that even a large text never holds up
// typing; a save, an undo back to the saved text or a close that discards the changes
// removes it. At start-up it offers the copies that a crashed or killed run left.

#include <string>

#include "app/RecoveryStore.h"
#include "perl/PerlDoc.h"

class CWinApp;
class CWnd;

constexpr UINT kRecoveryTimerId = 0x5243;
constexpr int kRecoveryDelayMs = 3000;                 // rest after the last change
constexpr std::size_t kRecoveryPieceBytes = 256 << 10; // written per turn of the event loop

class CRecoveryManager final : public IDocumentRecovery
{
public:
    CRecoveryManager() = default;
    CRecoveryManager(const CRecoveryManager&) = delete;
    CRecoveryManager& operator=(const CRecoveryManager&) = delete;
    ~CRecoveryManager();

    // Opens this run's folder under root and starts hearing of documents; the timer runs on
    // timerWnd (the main frame, which hands kRecoveryTimerId to OnTimer). False when there
    // is no recovery folder: nothing is kept then.
    bool Start(const std::string& root, CWnd* timerWnd);
    // The end of the run: bClean removes this run's copies.
    void Stop(bool bClean);
    // Asks about each copy a crashed or killed run left: recover (Yes), discard (No) or
    // keep it for the next start (Cancel).
    void OfferRecovery(CWinApp* app);

    void OnTimer();
    // The timer's window goes (before the run ends): no more timers.
    void DetachTimerWindow()
    {
        m_pTimerWnd = nullptr;
        m_bArmed = false;
    }
    void OnDocumentChanged(CPerlDoc* doc) override;
    void OnDocumentClosed(CPerlDoc* doc) override;

    CRecoveryStore& Store() { return m_store; }
    int m_nDelayMs = kRecoveryDelayMs;
    std::size_t m_nPieceBytes = kRecoveryPieceBytes;

private:
    void Schedule();
    void Unwrite(CPerlDoc* doc);
    bool Recover(CWinApp* app, const RecoveryEntry& entry);

    CRecoveryStore m_store;
    CWnd* m_pTimerWnd = nullptr;
    bool m_bArmed = false;
    CPerlDoc* m_pWriting = nullptr; // the document whose copy is being written
    std::uint64_t m_nWritingVersion = 0;
};
