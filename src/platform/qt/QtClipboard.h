#pragma once
// The clipboard and the primary selection on QClipboard.

#include <QPointer>

#include "platform/Clipboard.h"
#include "platform/qt/QtTransfer.h"

class CQtClipboard final : public IClipboard
{
public:
    CQtClipboard() = default;
    ~CQtClipboard() override;

    bool SetText(ClipboardTarget target, std::string bytes, bool utf8 = false) override;
    bool GetText(ClipboardTarget target, std::string& out,
                 bool* pFromOtherProgram = nullptr) override;
    bool HasText(ClipboardTarget target) override;
    bool SetColumnText(ClipboardTarget target, std::string bytes, bool utf8) override;
    bool HoldsColumnText(ClipboardTarget target) override;
    bool HasPrimarySelection() const override;
    void OfferPrimarySelection(IPrimarySelectionSource* source) override;
    void WithdrawPrimarySelection(IPrimarySelectionSource* source) override;

private:
    // The lazy primary selection while this process owns it; Qt deletes it when another
    // program takes the selection.
    QPointer<CTarnelMimeData> m_pPrimary;
};
