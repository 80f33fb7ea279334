/*
 * Holds one slot of text per target, marked exact when SetText wrote it and plain when
 * SetForeignText did, and converts to the form a reader wants. The primary selection may belong to
 * a source instead, which is asked for its text at each read and goes before the slot; writing or
 * clearing that slot therefore drops the source.
 */
#include "platform/headless/HeadlessClipboard.h"

#include "os/File.h"

bool CHeadlessClipboard::SetText(ClipboardTarget target, std::string bytes, bool utf8)
{
    // Noted before the checks, so a refused call changes it too.
    m_bLastSetUtf8 = utf8;
    if (m_bBusy || (target == ClipboardTarget::Primary && !m_bHasPrimary))
        return false;
    if (target == ClipboardTarget::Primary)
        m_pPrimarySource = nullptr;
    // The whole slot is replaced, which also resets bColumns: ordinary text set after column text
    // is not taken for columns.
    SlotOf(target) = Slot{true, true, std::move(bytes)};
    ++m_nSets;
    return true;
}

bool CHeadlessClipboard::GetText(ClipboardTarget target, std::string& out, bool* pFromOtherProgram)
{
    if (m_bBusy)
        return false;
    if (target == ClipboardTarget::Primary && m_pPrimarySource)
        return m_pPrimarySource->GetPrimarySelectionText(out);
    const Slot& slot = SlotOf(target);
    if (!slot.bHas)
        return false;
    if (slot.bExact)
    {
        // A large text goes into memory that takes huge pages: most page faults are saved.
        ReserveLargeText(out, slot.bytes.size());
        out.assign(slot.bytes);
    }
    else
        out = PlainTextToExact(slot.bytes);
    if (pFromOtherProgram)
        *pFromOtherProgram = !slot.bExact;
    return true;
}

bool CHeadlessClipboard::SetColumnText(ClipboardTarget target, std::string bytes, bool utf8)
{
    if (!SetText(target, std::move(bytes), utf8))
        return false;
    // Marked only after SetText, which would have wiped an earlier mark. If SetText refuses, the
    // old slot keeps its own mark.
    SlotOf(target).bColumns = true;
    return true;
}

bool CHeadlessClipboard::HoldsColumnText(ClipboardTarget target)
{
    // False while a source owns the primary selection, because OfferPrimarySelection emptied the
    // slot.
    return !m_bBusy && SlotOf(target).bHas && SlotOf(target).bColumns;
}

bool CHeadlessClipboard::HasText(ClipboardTarget target)
{
    if (m_bBusy)
        return false;
    // The source is not asked here, so GetText can still fail afterwards.
    if (target == ClipboardTarget::Primary && m_pPrimarySource)
        return true;
    return SlotOf(target).bHas;
}

void CHeadlessClipboard::OfferPrimarySelection(IPrimarySelectionSource* source)
{
    if (!m_bHasPrimary || source == m_pPrimarySource)
        return;
    m_pPrimarySource = source;
    // Emptied so that the old text does not reappear when the source withdraws.
    m_primary = Slot();
    ++m_nPrimaryOffers;
}

void CHeadlessClipboard::WithdrawPrimarySelection(IPrimarySelectionSource* source)
{
    // A source that has already lost the selection may still call this without ending its
    // successor's ownership.
    if (source == m_pPrimarySource)
        m_pPrimarySource = nullptr;
}

void CHeadlessClipboard::SetForeignText(ClipboardTarget target, const std::string& plain)
{
    if (target == ClipboardTarget::Primary)
        m_pPrimarySource = nullptr;
    SlotOf(target) = Slot{true, false, plain};
}

void CHeadlessClipboard::Clear(ClipboardTarget target)
{
    if (target == ClipboardTarget::Primary)
        m_pPrimarySource = nullptr;
    SlotOf(target) = Slot();
}

std::string CHeadlessClipboard::ExactText(ClipboardTarget target)
{
    std::string out;
    GetText(target, out);
    return out;
}

std::string CHeadlessClipboard::PlainText(ClipboardTarget target)
{
    if (target == ClipboardTarget::Primary && m_pPrimarySource)
    {
        std::string bytes;
        return m_pPrimarySource->GetPrimarySelectionText(bytes) ? ExactTextToPlain(bytes) : "";
    }
    // Read directly rather than through GetText, so this answers even while m_bBusy is set.
    const Slot& slot = SlotOf(target);
    if (!slot.bHas)
        return std::string();
    return slot.bExact ? ExactTextToPlain(slot.bytes) : slot.bytes;
}
