#pragma once
// CRecoveryManager keeps a copy of every modified document in the recovery folder
// (RecoveryStore.h), written when the document has rested a few seconds after its last
// change, a piece per turn of the event loop so that even a large text never holds up
// typing; a save, an undo back to the saved text or a close that discards the changes
// removes it. At start-up it offers the copies that a crashed or killed run left.

#include <chrono>
#include <cstdint>
#include <map>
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
    // is no recovery folder: nothing is kept then, and problem (when given) says why.
    bool Start(const std::string& root, CWnd* timerWnd, CFolderProblem* problem = nullptr);
    // Tells the user (a message box, the status bar) that no copies are kept, and why.
    static void ReportRefusedFolder(const CFolderProblem& problem);
    // The end of the run: bClean removes this run's copies.
    void Stop(bool bClean);
    // Asks about each copy a crashed or killed run left, and each in-place save it left
    // torn: recover (Yes), discard (No) or keep it for the next start (Cancel).
    void OfferRecovery(CWinApp* app);

    // Writes the copy of every modified document now, whole, without waiting for it to rest:
    // the run is about to end. False when one could not be written.
    bool WriteAllNow();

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
    // What is known of one document's copy; a document is its serial (and its copy's).
    struct CDocCopy
    {
        std::uint64_t m_nVersion = 0; // counts the changes
        std::chrono::steady_clock::time_point m_tLastChange;
        bool m_bWritten = false;             // a copy is in the recovery folder
        std::uint64_t m_nWrittenVersion = 0; // the version that copy holds
    };
    // Nothing heard of a document yet: as unchanged since long ago.
    CDocCopy CopyOf(const CPerlDoc& doc) const;
    // Whether the document's copy is missing or older than its text.
    bool IsDue(CPerlDoc& doc) const;
    void Schedule();
    void Unwrite(CPerlDoc* doc);
    bool Recover(CWinApp* app, const RecoveryEntry& entry);
    // Asks about each in-place save a crash or kill interrupted, leaving its file torn.
    void OfferInterruptedSaves(CWinApp* app);
    // The text at textPath in a document for path (its own window when it is open and
    // unchanged), modified; null when it cannot be read.
    CPerlDoc* RecoverInto(CWinApp* app, const std::string& textPath, CrlfStyle style,
                          const std::string& path);

    CRecoveryStore m_store;
    CWnd* m_pTimerWnd = nullptr;
    bool m_bArmed = false;
    std::map<int, CDocCopy> m_copies;
    int m_nWriting = 0; // the serial of the document whose copy is being written
    std::uint64_t m_nWritingVersion = 0;
};
