/*
 * Shows message boxes through the backend, or holds plain notices back while a batch lives.
 * s_pBatch points to the innermost live batch, and each batch remembers the one before it, forming
 * a stack. AfxMessageBox offers every box to that batch first; what it declines goes to the
 * backend. The batch's destructor joins the gathered texts and sends them through AfxMessageBox
 * again.
 */
#include "framework/MessageBoxBatch.h"

#include <algorithm>
#include <cstdio>

#include "framework/FrameworkIds.h"
#include "framework/FrameworkStrings.h"

namespace
{
CMessageBoxBatch* s_pBatch = nullptr;

// Stop, exclamation, information, none: the order in which icons win a gathered box.
int IconWeight(UINT icon)
{
    switch (icon)
    {
    case MB_ICONSTOP:
        return 4;
    case MB_ICONEXCLAMATION:
        return 3;
    case MB_ICONINFORMATION:
        return 2;
    case MB_ICONQUESTION:
        return 1;
    default:
        return 0;
    }
}
} // namespace

int AfxMessageBox(const std::string& text, UINT type)
{
    // Checked before gathering, so the batch sees the same button set that would be shown.
    type = MessageBoxCheckedType(type);
    // A gathered notice is answered at once, before the user has seen it.
    if (s_pBatch && s_pBatch->Gather(text, type))
        return IDOK;
    IMessageBoxes* boxes = MessageBoxes();
    if (!boxes)
        return MessageBoxCloseAnswer(type);
    const int answer = boxes->Show(text, type);
    return MessageBoxHasAnswer(type, answer) ? answer : MessageBoxCloseAnswer(type);
}

int AfxMessageBox(UINT idPrompt, UINT type)
{
    std::string text;
    if (!LoadResourceString(idPrompt, text))
        return MessageBoxCloseAnswer(type);
    return AfxMessageBox(text, type);
}

CMessageBoxBatch::CMessageBoxBatch() : m_pOuter(s_pBatch)
{
    // Batches must end in reverse order of their creation, since each destructor puts its own
    // outer batch back.
    s_pBatch = this;
}

CMessageBoxBatch::~CMessageBoxBatch()
{
    // Must come before the AfxMessageBox call below: otherwise this dying batch would gather its
    // own box and nothing would appear.
    s_pBatch = m_pOuter;
    if (m_texts.empty())
        return;
    std::string text;
    for (const std::string& t : m_texts)
        text += (text.empty() ? "" : "\n\n") + t;
    std::string format;
    if (m_nNotShown > 0 && LoadResourceString(IDS_MORE_NOTICES, format))
    {
        char more[128];
        std::snprintf(more, sizeof more, format.c_str(), m_nNotShown);
        text += std::string("\n\n") + more;
    }
    AfxMessageBox(text, MB_OK | m_nIcon);
}

bool CMessageBoxBatch::Gather(const std::string& text, UINT type)
{
    if ((type & MB_TYPEMASK) != MB_OK)
        return false;
    const UINT icon = type & MB_ICONMASK;
    // Runs before the duplicate and limit checks, so a notice whose text is not kept can still
    // raise the icon: information (2) followed by stop (4) ends as stop.
    if (IconWeight(icon) > IconWeight(m_nIcon))
        m_nIcon = icon;
    if (std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end())
        return true;
    if (static_cast<int>(m_texts.size()) < kMaxBatchedNotices)
        m_texts.push_back(text);
    else
        ++m_nNotShown;
    return true;
}
