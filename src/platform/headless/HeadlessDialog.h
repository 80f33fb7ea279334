#pragma once
// Dialogs for tests. A test queues one script per dialog it expects: the user's actions in
// order (typing into an edit box, clicking a control, closing with Escape). The dialog itself
// runs exactly as on screen: CDialog initialises it, exchanges and checks the data and
// decides when it ends. Each run is recorded with the controls as the user first saw them
// and as they were at the end.

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Dialog.h"

struct ScriptedControl
{
    DialogControlKind kind;
    std::string text;
    int check = BST_UNCHECKED;
    bool bEnabled = true;
};

// The controls of one open scripted dialog; their texts are UTF-8, as a user types them.
class CScriptedDialogHost final : public IDialogHost
{
public:
    explicit CScriptedDialogHost(const DialogTemplate& tmpl);

    std::string GetControlText(int id) const override;
    void SetControlText(int id, const std::string& text) override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int state) override;
    void EnableControl(int id, bool bEnable) override;
    bool IsControlEnabled(int id) const override;
    void FocusControl(int id) override { m_nFocus = Find(id) ? id : m_nFocus; }
    void EndDialog(int result) override;

    // What a user can do; each focuses the control. A disabled control ignores them; false
    // then (or for an unknown id or a control of the wrong kind).
    bool Type(int id, const std::string& text); // replaces an edit box's text
    bool Click(int id); // presses a button, toggles a check box, selects a radio button

    const DialogTemplate& Template() const { return m_template; }
    const std::map<int, ScriptedControl>& Controls() const { return m_controls; }
    int Focus() const { return m_nFocus; }
    bool Ended() const { return m_bEnded; }
    int Result() const { return m_nResult; }

private:
    const ScriptedControl* Find(int id) const;
    ScriptedControl* Find(int id);

    const DialogTemplate& m_template;
    std::map<int, ScriptedControl> m_controls; // controls with an id (statics with -1 left out)
    int m_nFocus = 0;
    bool m_bEnded = false;
    int m_nResult = 0;
};

class CDialogScript
{
public:
    // templateId 0 accepts any dialog.
    explicit CDialogScript(int templateId = 0) : m_nTemplateId(templateId) {}

    CDialogScript& Type(int id, const std::string& text);
    CDialogScript& Click(int id);
    // Sets a check box to the state by clicking it when it differs.
    CDialogScript& Check(int id, bool bChecked);
    CDialogScript& Close(); // Escape or the close box
    // Lets the test look at the open dialog between actions.
    CDialogScript& Inspect(std::function<void(const CScriptedDialogHost&)> fn);

    int TemplateId() const { return m_nTemplateId; }

private:
    friend class CScriptedDialogs;
    enum class Action
    {
        Type,
        Click,
        Check,
        Close,
        Inspect,
    };
    struct Step
    {
        Action action;
        int id;
        std::string text;
        bool bChecked;
        std::function<void(const CScriptedDialogHost&)> inspect;
    };
    int m_nTemplateId;
    std::vector<Step> m_steps;
};

struct ScriptedDialogRun
{
    int templateId;
    bool bExpected;    // the script was written for this template
    bool bRanOut;      // the dialog was still open after the last step and was closed
    int nIgnoredSteps; // actions on disabled, unknown or wrong controls, and steps after the end
    std::map<int, ScriptedControl> initial; // after OnInitDialog
    std::map<int, ScriptedControl> final;   // when it ended
    int initialFocus;
    int finalFocus;
    int result;
};

class CScriptedDialogs final : public IDialogBackend
{
public:
    bool RunModal(const DialogTemplate& tmpl, CDialog& dialog) override;

    // A dialog without a queued script is closed at once (Escape).
    void Queue(CDialogScript script) { m_scripts.push_back(std::move(script)); }
    const std::vector<ScriptedDialogRun>& Runs() const { return m_runs; }
    int PendingScripts() const { return static_cast<int>(m_scripts.size()); }

private:
    std::deque<CDialogScript> m_scripts;
    std::vector<ScriptedDialogRun> m_runs;
};
