#pragma once
// The clipboard and primary selection for tests: kept in memory, every offer counted, the text
// of "another program" set by the test, and a busy clipboard on request.

#include <string>

#include "platform/Clipboard.h"

class CHeadlessClipboard final : public IClipboard
{
public:
    bool SetText(ClipboardTarget target, std::string bytes, bool utf8 = false) override;
    bool GetText(ClipboardTarget target, std::string& out,
                 bool* pFromOtherProgram = nullptr) override;
    bool HasText(ClipboardTarget target) override;
    bool SetColumnText(ClipboardTarget target, std::string bytes, bool utf8) override;
    bool HoldsColumnText(ClipboardTarget target) override;
    bool HasPrimarySelection() const override { return m_bHasPrimary; }
    void OfferPrimarySelection(IPrimarySelectionSource* source) override;
    void WithdrawPrimarySelection(IPrimarySelectionSource* source) override;

    // Another program put plain text there, as UTF-8.
    void SetForeignText(ClipboardTarget target, const std::string& plain);
    void Clear(ClipboardTarget target);
    // What a Tarnel window reads there byte for byte (empty without text), and what another
    // program reads as plain text.
    std::string ExactText(ClipboardTarget target);
    std::string PlainText(ClipboardTarget target);
    IPrimarySelectionSource* PrimaryOwner() const { return m_pPrimarySource; }

    bool m_bBusy = false;        // every call fails, as when another program holds it open
    bool m_bHasPrimary = true;   // the platform has a primary selection
    int m_nSets = 0;             // successful SetText calls
    bool m_bLastSetUtf8 = false; // what the last SetText said of its bytes
    int m_nPrimaryOffers = 0;    // offers that made a new owner

private:
    struct Slot
    {
        bool bHas = false;
        bool bExact = false;
        std::string bytes;
        bool bColumns = false;
    };
    Slot& SlotOf(ClipboardTarget target)
    {
        return target == ClipboardTarget::Primary ? m_primary : m_clipboard;
    }
    Slot m_clipboard;
    Slot m_primary;
    IPrimarySelectionSource* m_pPrimarySource = nullptr;
};
