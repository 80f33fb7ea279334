#pragma once
// Dialogs built from templates (Resources.h). CDialog holds the behaviour: initialisation,
// data exchange with its range checks, OK and Cancel, and the handlers of its controls,
// which its message map names (ON_BN_CLICKED, ON_EN_CHANGE; OK and Cancel are the
// commands IDOK and IDCANCEL). The backend builds and shows the controls and reports what
// the user does to them; it decides nothing.

#include <map>
#include <string>
#include <vector>

#include "framework/MessageBoxBatch.h"
#include "framework/Resources.h"
#include "framework/Wnd.h"

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

class CDialog;

// The backend's side of one open dialog: its controls by id.
class IDialogHost
{
public:
    virtual ~IDialogHost() = default;
    // Texts are UTF-8 both ways; CDialog puts them in the dialog's code page.
    virtual std::string GetControlText(int id) const = 0;
    virtual void SetControlText(int id, const std::string& text) = 0;
    virtual int GetCheck(int id) const = 0; // BST_ state of a check box or radio button
    // Sets the state without telling the dialog; unchecking a radio button leaves its group
    // without a checked button.
    virtual void SetCheck(int id, int state) = 0;
    virtual void EnableControl(int id, bool bEnable) = 0;
    virtual bool IsControlEnabled(int id) const = 0;
    // Moves the keyboard focus to the control; an edit box's text is selected as well.
    virtual void FocusControl(int id) = 0;
    // Closes the dialog; the backend's RunModal then returns.
    virtual void EndDialog(int result) = 0;
};

class IDialogBackend
{
public:
    IDialogBackend() = default;
    IDialogBackend(const IDialogBackend&) = delete;
    IDialogBackend& operator=(const IDialogBackend&) = delete;
    virtual ~IDialogBackend() = default;
    // Builds the dialog of tmpl, calls dialog.HandleInitDialog(host) once its controls exist
    // and shows it modally. It reports what the user does: HandleControlClicked for buttons
    // (and for check boxes and radio buttons after they changed their state),
    // HandleEditChanged when the user changed an edit box's text, HandleClose for Escape and
    // the close box. Returns once the dialog called the host's EndDialog; false when it could
    // not show the dialog at all.
    virtual bool RunModal(const DialogTemplate& tmpl, CDialog& dialog) = 0;
};

// The installed backend, or null.
IDialogBackend* DialogBackend();

// The ids of the radio buttons in the group that starts at control firstId: the radio
// buttons from it up to the next control that starts a group (DCS_GROUP). Index 0 is
// firstId. Empty when the template has no such radio button.
std::vector<int> DialogRadioGroup(const DialogTemplate& tmpl, int firstId);
// All radio buttons of the group that holds radio button id: those between the group marks
// (DCS_GROUP) around it. What an automatic radio button clears when it is checked.
std::vector<int> DialogRadioGroupOf(const DialogTemplate& tmpl, int id);

// The state of one data exchange: its direction, and the control a failing check names.
class CDataExchange
{
public:
    CDataExchange(CDialog* pDlg, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlg)
    {
    }
    // Remembered as the control that a following check reports on.
    void PrepareCtrl(int id);
    void PrepareEditCtrl(int id);
    // Ends the exchange as failed and puts the focus on the last prepared control. Every
    // DDX_ and DDV_ call after a failure does nothing.
    void Fail();
    bool Failed() const { return m_bFailed; }

    bool m_bSaveAndValidate; // true: controls to members, with checks
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;

private:
    bool m_bFailed = false;
};

// Numbers in an edit box, as decimal text. Text that is no number (or does not fit) fails
// with "Please enter an integer." (int) or "Please enter a positive integer." (UINT).
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value);
// A check box's state: 0 unchecked, 1 checked.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, bool& value);
// The index of the checked radio button of the group starting at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// When saving: value must lie in minVal … maxVal, else "Please enter an integer between %u
// and %u." is shown and the exchange fails on the last prepared control.
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);

class CDialog : public CWnd
{
public:
    explicit CDialog(int nIDTemplate);
    explicit CDialog(const DialogTemplate* pTemplate);
    ~CDialog() override = default;

    // Runs the dialog: IDOK or IDCANCEL (whatever EndDialog was given), or -1 when the
    // template or the backend is missing or the dialog is already open.
    virtual int DoModal();
    void EndDialog(int nResult);

    // Fills the controls from the members (false) or reads and checks them (true); false
    // when a check failed (the user has been told) or the dialog is not open.
    bool UpdateData(bool bSaveAndValidate = true);

    // Control access while the dialog is open; without it reads answer empty values. Texts
    // are in the dialog's code page (see SetTextUtf8).
    std::string GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    // The first character (UTF-8) of control id's text, as GetDlgItemText last read it, that
    // Windows-1252 cannot hold and that was read as "?"; empty when there was none.
    std::string NotInCodePage(int id) const;
    int IsDlgButtonChecked(int id) const;
    void CheckDlgButton(int id, int state);
    void EnableControl(int id, bool bEnable);
    bool IsControlEnabled(int id) const;
    void GotoDlgCtrl(int id);

    // Whether the texts of the controls are exchanged as UTF-8 rather than as Windows-1252,
    // where a character the code page lacks reads as "?" (a dialog working on a document's
    // text takes the document's encoding).
    void SetTextUtf8(bool utf8) { m_bTextUtf8 = utf8; }
    bool IsTextUtf8() const override { return m_bTextUtf8; }

    const DialogTemplate* GetTemplate() const { return m_pTemplate; }
    IDialogHost* GetDialogHost() const { return m_pDialogHost; }

    // Called by the backend. HandleInitDialog binds the host, runs OnInitDialog and, when
    // that answers true, puts the focus on the first tab stop.
    void HandleInitDialog(IDialogHost* host);
    void HandleControlClicked(int id);
    void HandleEditChanged(int id);
    void HandleClose();

protected:
    // Fills the controls (UpdateData(false)); true lets the dialog choose the focus.
    virtual bool OnInitDialog();
    // Reads and checks the controls; closes with IDOK only when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }

private:
    void FocusFirstTabStop();

    const DialogTemplate* m_pTemplate;
    IDialogHost* m_pDialogHost = nullptr;
    bool m_bEnded = false;
    bool m_bTextUtf8 = false;
    mutable std::map<int, std::string> m_notInCodePage; // by control, from the last read
    int m_nModalResult = IDCANCEL;

    DECLARE_MESSAGE_MAP()
};
