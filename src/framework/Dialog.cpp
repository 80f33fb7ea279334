/*
 * Runs template-based dialogs: it opens them through the backend, moves data between controls and
 * members, and turns reported user actions into message map commands. DoModal hands control to the
 * backend, which calls HandleInitDialog to bind the host; until then control reads answer empty
 * values and writes do nothing. UpdateData sends one CDataExchange through DoDataExchange, where
 * the first failing check stops the later DDX_ and DDV_ calls. OK closes the dialog only if that
 * exchange succeeds. EndDialog records the result and sets m_bEnded, after which further user
 * events are ignored.
 */
#include "framework/Dialog.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/CodePage.h"
#include "platform/PlatformServices.h"

namespace
{
bool StartsGroup(const DialogControlTemplate& c)
{
    return (c.style & DCS_GROUP) != 0;
}

bool TakesFocus(DialogControlKind kind)
{
    switch (kind)
    {
    case DialogControlKind::Edit:
    case DialogControlKind::Button:
    case DialogControlKind::DefaultButton:
    case DialogControlKind::AutoRadio:
    case DialogControlKind::CheckBox:
        return true;
    default:
        return false;
    }
}

// Decimal digits with an optional leading sign (only '-' when signed), surrounded by
// blanks at most. false when the text is no such number or the number does not fit.
bool ParseInteger(const std::string& text, bool bSigned, long long minVal, long long maxVal,
                  long long& out)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    // The character functions need the unsigned char cast: a byte above 127, such as an accented
    // letter in Windows-1252, could otherwise be a negative argument, which is undefined.
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
    {
        if (text[i] == '-' && !bSigned)
            return false;
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits = i;
    long long value = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
    {
        value = value * 10 + (text[i] - '0');
        // Stopping here also keeps value from overflowing on a long run of digits. For int,
        // "-2147483648" collects 2147483648, which is maxVal + 1 and passes, then becomes minVal
        // when negated; "2147483648" passes here too but fails the range check below.
        if (value > maxVal + 1) // one beyond, so that the most negative value still fits
            return false;
        ++i;
    }
    if (i == digits)
        return false;
    while (i < n && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i != n)
        return false;
    if (negative)
        value = -value;
    if (value < minVal || value > maxVal)
        return false;
    out = value;
    return true;
}

// Shows the message first and then fails the exchange, so the focus ends up on the control to
// correct once the box is closed.
void FailWith(CDataExchange* pDX, const std::string& text)
{
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}
} // namespace

IDialogBackend* DialogBackend()
{
    return Services().pDialogs;
}

std::vector<int> DialogRadioGroup(const DialogTemplate& tmpl, int firstId)
{
    std::vector<int> ids;
    int i = 0;
    while (i < tmpl.count && tmpl.controls[i].id != firstId)
        ++i;
    if (i == tmpl.count || tmpl.controls[i].kind != DialogControlKind::AutoRadio)
        return ids;
    ids.push_back(firstId);
    // The search starts behind the first button, so its own DCS_GROUP mark does not end the group.
    // Controls of other kinds in between are skipped without ending it either.
    for (++i; i < tmpl.count && !StartsGroup(tmpl.controls[i]); ++i)
        if (tmpl.controls[i].kind == DialogControlKind::AutoRadio)
            ids.push_back(tmpl.controls[i].id);
    return ids;
}

std::vector<int> DialogRadioGroupOf(const DialogTemplate& tmpl, int id)
{
    std::vector<int> ids;
    int i = 0;
    while (i < tmpl.count && tmpl.controls[i].id != id)
        ++i;
    if (i == tmpl.count || tmpl.controls[i].kind != DialogControlKind::AutoRadio)
        return ids;
    int start = i;
    // Walks back to the control that carries the group mark, or to the first control of the
    // template if none does. With marks on controls 2 and 6 and the button at 4, start becomes 2
    // and the loop below covers 2 to 5.
    while (start > 0 && !StartsGroup(tmpl.controls[start]))
        --start;
    for (int k = start; k < tmpl.count && (k == start || !StartsGroup(tmpl.controls[k])); ++k)
        if (tmpl.controls[k].kind == DialogControlKind::AutoRadio)
            ids.push_back(tmpl.controls[k].id);
    return ids;
}

// ---- Data exchange ----------------------------------------------------------------------

void CDataExchange::PrepareCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = false;
}

void CDataExchange::PrepareEditCtrl(int id)
{
    m_idLastControl = id;
    m_bEditLastControl = true;
}

void CDataExchange::Fail()
{
    m_bFailed = true;
    // An id of 0 means that no control was prepared, so the focus stays where it is.
    if (m_pDlgWnd && m_idLastControl != 0)
        m_pDlgWnd->GotoDlgCtrl(m_idLastControl);
}

namespace
{
// A number in an edit control, in the range of T; `failText` when the text is none.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, bool allowNegative,
                    const char* failText)
{
    if (pDX->Failed())
        return;
    // Must come before the parse, as Fail moves the focus to the control prepared last.
    pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate)
    {
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, std::to_string(value));
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(pDX->m_pDlgWnd->GetDlgItemText(nIDC), allowNegative,
                      std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), parsed))
    {
        FailWith(pDX, failText);
        return;
    }
    value = static_cast<T>(parsed);
}
} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeNumber(pDX, nIDC, value, true, "Please enter an integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeNumber(pDX, nIDC, value, false, "Please enter a positive integer.");
}

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value)
{
    if (pDX->Failed())
        return;
    pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(nIDC);
    else
        pDX->m_pDlgWnd->SetDlgItemText(nIDC, value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->Failed())
        return;
    pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->IsDlgButtonChecked(nIDC);
    else
        pDX->m_pDlgWnd->CheckDlgButton(nIDC, value ? BST_CHECKED : BST_UNCHECKED);
}

// Goes through the int version with a local state. The member is written only after a successful
// read, and only BST_CHECKED counts as true.
void DDX_Check(CDataExchange* pDX, int nIDC, bool& value)
{
    int state = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(pDX, nIDC, state);
    if (pDX->m_bSaveAndValidate && !pDX->Failed())
        value = state == BST_CHECKED;
}

// nIDC must be the first radio button of its group, because the value is an index counted from it.
// If the group is 10, 11, 12 and 11 is checked, saving gives 1; with no button checked it gives
// -1.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    if (pDX->Failed())
        return;
    pDX->PrepareCtrl(nIDC);
    const DialogTemplate* tmpl = pDX->m_pDlgWnd->GetTemplate();
    if (!tmpl)
        return;
    const std::vector<int> group = DialogRadioGroup(*tmpl, nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (pDX->m_pDlgWnd->IsDlgButtonChecked(group[i]) == BST_CHECKED)
            {
                value = static_cast<int>(i);
                break;
            }
        return;
    }
    // Sets each button of the group, so a value of -1, or one past the end, leaves none checked.
    for (std::size_t i = 0; i < group.size(); ++i)
        pDX->m_pDlgWnd->CheckDlgButton(group[i],
                                       static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED);
}

// Call it directly after the DDX_ call for the same control, since a failure is reported on the
// control prepared last. Nothing is checked while the controls are being filled.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->Failed() || !pDX->m_bSaveAndValidate)
        return;
    if (value >= minVal && value <= maxVal)
        return;
    // Two ten-digit bounds make a text of 58 characters, which fits with its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "Please enter an integer between %u and %u.", minVal, maxVal);
    FailWith(pDX, text);
}

// ---- CDialog ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(int nIDTemplate) : m_pTemplate(FindDialogTemplate(nIDTemplate)) {}

CDialog::CDialog(const DialogTemplate* pTemplate) : m_pTemplate(pTemplate) {}

// Can be called again after the dialog has closed, as the state of the former run is reset first.
// A bound host means the dialog is already open, and a second run is refused.
int CDialog::DoModal()
{
    if (!m_pTemplate || !DialogBackend() || m_pDialogHost)
        return -1;
    m_bEnded = false;
    m_nModalResult = IDCANCEL;
    const bool shown = DialogBackend()->RunModal(*m_pTemplate, *this);
    // Unbound as soon as the backend returns, so later control calls do not reach a host that may
    // be gone.
    m_pDialogHost = nullptr;
    if (!shown)
        return -1;
    return m_bEnded ? m_nModalResult : IDCANCEL;
}

void CDialog::EndDialog(int nResult)
{
    // The result is stored before the host is told, because closing makes RunModal return and
    // DoModal then reads it.
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_pDialogHost)
        m_pDialogHost->EndDialog(nResult);
}

// The exchange object lives for this one call only, so a failure does not carry over to the next
// attempt.
bool CDialog::UpdateData(bool bSaveAndValidate)
{
    if (!m_pDialogHost)
        return false;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.Failed();
}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialog::OnOK()
{
    if (!UpdateData(true))
        return; // the user has been told; the dialog stays open on the failing control
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

// Reads the control as UTF-8 and, unless the dialog works in UTF-8, converts it to Windows-1252.
// That conversion also notes what could not be held, for NotInCodePage, which is why the map is
// mutable.
std::string CDialog::GetDlgItemText(int id) const
{
    if (!m_pDialogHost)
        return std::string();
    const std::string text = m_pDialogHost->GetControlText(id);
    if (m_bTextUtf8)
        return text;
    std::string notHeld;
    std::string bytes = Utf8ToWindows1252(text, notHeld);
    // A text that now converts fully must drop the note of an earlier read, or NotInCodePage would
    // still report the old character.
    if (notHeld.empty())
        m_notInCodePage.erase(id);
    else
        m_notInCodePage[id] = notHeld;
    return bytes;
}

void CDialog::SetDlgItemText(int id, const std::string& text)
{
    if (m_pDialogHost)
        m_pDialogHost->SetControlText(id, m_bTextUtf8 ? text : Windows1252ToUtf8(text));
}

std::string CDialog::NotInCodePage(int id) const
{
    const auto it = m_notInCodePage.find(id);
    return it == m_notInCodePage.end() ? std::string() : it->second;
}

int CDialog::IsDlgButtonChecked(int id) const
{
    return m_pDialogHost ? m_pDialogHost->GetCheck(id) : BST_UNCHECKED;
}

void CDialog::CheckDlgButton(int id, int state)
{
    if (m_pDialogHost)
        m_pDialogHost->SetCheck(id, state);
}

void CDialog::EnableControl(int id, bool bEnable)
{
    if (m_pDialogHost)
        m_pDialogHost->EnableControl(id, bEnable);
}

bool CDialog::IsControlEnabled(int id) const
{
    return m_pDialogHost && m_pDialogHost->IsControlEnabled(id);
}

void CDialog::GotoDlgCtrl(int id)
{
    if (m_pDialogHost)
        m_pDialogHost->FocusControl(id);
}

// The host has to be bound before OnInitDialog, whose UpdateData(false) fills the controls through
// it. An override that sets the focus itself returns false to keep it.
void CDialog::HandleInitDialog(IDialogHost* host)
{
    m_pDialogHost = host;
    if (OnInitDialog())
        FocusFirstTabStop();
}

void CDialog::FocusFirstTabStop()
{
    if (!m_pTemplate)
        return;
    for (int i = 0; i < m_pTemplate->count; ++i)
    {
        const DialogControlTemplate& c = m_pTemplate->controls[i];
        // Disabled controls are passed over as well, so handlers run by OnInitDialog can affect
        // which control is chosen.
        if (!(c.style & DCS_TABSTOP) || !TakesFocus(c.kind) || c.id == kDialogStaticId ||
            !IsControlEnabled(c.id))
            continue;
        int target = c.id;
        // Into a radio group, the focus goes to its checked button.
        if (c.kind == DialogControlKind::AutoRadio)
            for (int id : DialogRadioGroup(*m_pTemplate, c.id))
                if (IsDlgButtonChecked(id) == BST_CHECKED)
                    target = id;
        GotoDlgCtrl(target);
        return;
    }
}

void CDialog::HandleControlClicked(int id)
{
    // A disabled control cannot be pressed, whatever a backend reports.
    if (!m_pDialogHost || m_bEnded || !IsControlEnabled(id))
        return;
    // BN_CLICKED and CN_COMMAND are both 0, so a click on the OK button finds the ON_COMMAND entry
    // for IDOK.
    OnCmdMsg(static_cast<UINT>(id), BN_CLICKED, nullptr, nullptr);
}

void CDialog::HandleEditChanged(int id)
{
    if (!m_pDialogHost || m_bEnded)
        return;
    OnCmdMsg(static_cast<UINT>(id), EN_CHANGE, nullptr, nullptr);
}

void CDialog::HandleClose()
{
    if (!m_pDialogHost || m_bEnded)
        return;
    // Sent as a command rather than by calling OnCancel, so a derived map that lists IDCANCEL
    // itself is respected. It needs no Cancel button in the template, and unlike a click it does
    // not check whether one is enabled.
    OnCmdMsg(static_cast<UINT>(IDCANCEL), CN_COMMAND, nullptr, nullptr);
}
