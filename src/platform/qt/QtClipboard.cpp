/*
 * Puts text on the system clipboard or the primary selection and reads it back, with
 * ClipboardTarget choosing the QClipboard mode. Ordinary text is handed over as bytes at once,
 * while the primary selection can instead be offered as a source whose text is fetched on demand.
 * m_pPrimary tracks that offer, and detaching it cuts its link to the source before the source or
 * this object goes away.
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace
{
QClipboard::Mode ModeOf(ClipboardTarget target)
{
    return target == ClipboardTarget::Primary ? QClipboard::Selection : QClipboard::Clipboard;
}
} // namespace

CQtClipboard::~CQtClipboard()
{
    // The text of a source that goes with us cannot be fetched any more.
    if (m_pPrimary)
        m_pPrimary->Detach();
}

bool CQtClipboard::SetText(ClipboardTarget target, std::string bytes, bool utf8)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (target == ClipboardTarget::Primary && !clipboard->supportsSelection()))
        return false;
    // The clipboard takes ownership of the object, so it must be newly allocated and is not
    // deleted here.
    clipboard->setMimeData(new CTarnelMimeData(std::move(bytes), utf8), ModeOf(target));
    return true;
}

bool CQtClipboard::GetText(ClipboardTarget target, std::string& out, bool* pFromOtherProgram)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    // Read into a local first, so out keeps its old value when there is no text.
    std::string text;
    if (!ReadMimeText(clipboard->mimeData(ModeOf(target)), text, pFromOtherProgram))
        return false;
    out = std::move(text);
    return true;
}

bool CQtClipboard::HasText(ClipboardTarget target)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && MimeHasText(clipboard->mimeData(ModeOf(target)));
}

bool CQtClipboard::SetColumnText(ClipboardTarget target, std::string bytes, bool utf8)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (target == ClipboardTarget::Primary && !clipboard->supportsSelection()))
        return false;
    // The third argument is the one difference from SetText: it marks the bytes as column text.
    clipboard->setMimeData(new CTarnelMimeData(std::move(bytes), utf8, true), ModeOf(target));
    return true;
}

bool CQtClipboard::HoldsColumnText(ClipboardTarget target)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData(ModeOf(target)) : nullptr;
    return mime && mime->hasFormat(QString::fromLatin1(kTarnelColumnsMime));
}

bool CQtClipboard::HasPrimarySelection() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && clipboard->supportsSelection();
}

void CQtClipboard::OfferPrimarySelection(IPrimarySelectionSource* source)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!source || !clipboard || !clipboard->supportsSelection())
        return;
    // The same source with the selection still ours needs no new offer, so repeated calls while a
    // selection grows are cheap.
    if (m_pPrimary && m_pPrimary->Source() == source && clipboard->ownsSelection())
        return;
    if (m_pPrimary)
        m_pPrimary->Detach();
    // The old offer is detached before this, since setMimeData below replaces it.
    m_pPrimary = new CTarnelMimeData(source);
    clipboard->setMimeData(m_pPrimary, QClipboard::Selection);
}

void CQtClipboard::WithdrawPrimarySelection(IPrimarySelectionSource* source)
{
    // A source can withdraw just its own offer; a late call from an earlier source leaves the
    // current one alone.
    if (!m_pPrimary || m_pPrimary->Source() != source)
        return;
    m_pPrimary->Detach();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Ownership is checked so that a selection since taken by another program is not cleared.
    if (clipboard && clipboard->ownsSelection())
        clipboard->clear(QClipboard::Selection);
    m_pPrimary = nullptr;
}
