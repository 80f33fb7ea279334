/*
 * Stands in for the screen and the user of a modal dialog. The host holds the control states that
 * the dialog reads and writes, while the script is a list of steps that RunModal plays in order. A
 * step first acts on the host, and only if the host accepts it is the dialog told, as it would be
 * after real input. The dialog may end during any step, so this is checked before the next one.
 */
#include "platform/headless/HeadlessDialog.h"

#include <utility>

// Only a reference to the template is kept, so it must outlive the host.
CScriptedDialogHost::CScriptedDialogHost(const DialogTemplate& tmpl) : m_template(tmpl)
{
    for (int i = 0; i < tmpl.count; ++i)
    {
        const DialogControlTemplate& c = tmpl.controls[i];
        // Controls with the shared static id cannot be told apart and are left out; of two
        // controls with the same id the first one counts.
        if (c.id == kDialogStaticId || m_controls.count(c.id))
            continue;
        ScriptedControl control{c.kind, c.text ? c.text : "", BST_UNCHECKED,
                                (c.style & DCS_DISABLED) == 0};
        m_controls.emplace(c.id, std::move(control));
    }
}

const ScriptedControl* CScriptedDialogHost::Find(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

ScriptedControl* CScriptedDialogHost::Find(int id)
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

std::string CScriptedDialogHost::GetControlText(int id) const
{
    const ScriptedControl* c = Find(id);
    return c ? c->text : std::string();
}

void CScriptedDialogHost::SetControlText(int id, const std::string& text)
{
    if (ScriptedControl* c = Find(id))
        c->text = text;
}

int CScriptedDialogHost::GetCheck(int id) const
{
    const ScriptedControl* c = Find(id);
    return c ? c->check : BST_UNCHECKED;
}

void CScriptedDialogHost::SetCheck(int id, int state)
{
    ScriptedControl* c = Find(id);
    // Other kinds have no check state, so the request is dropped without a sign to the caller.
    if (!c || (c->kind != DialogControlKind::CheckBox && c->kind != DialogControlKind::AutoRadio))
        return;
    c->check = state;
}

void CScriptedDialogHost::EnableControl(int id, bool bEnable)
{
    if (ScriptedControl* c = Find(id))
        c->bEnabled = bEnable;
}

bool CScriptedDialogHost::IsControlEnabled(int id) const
{
    const ScriptedControl* c = Find(id);
    return c && c->bEnabled;
}

void CScriptedDialogHost::EndDialog(int result)
{
    m_bEnded = true;
    m_nResult = result;
}

bool CScriptedDialogHost::Type(int id, const std::string& text)
{
    ScriptedControl* c = Find(id);
    if (!c || !c->bEnabled || c->kind != DialogControlKind::Edit)
        return false;
    c->text = text;
    m_nFocus = id;
    return true;
}

bool CScriptedDialogHost::Click(int id)
{
    ScriptedControl* c = Find(id);
    if (!c || !c->bEnabled)
        return false;
    // Focus moves before the kind is examined, so an enabled control that cannot be clicked takes
    // the focus even though the result is false.
    m_nFocus = id; // pressing a control focuses it
    switch (c->kind)
    {
    case DialogControlKind::CheckBox:
        c->check = c->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        return true;
    case DialogControlKind::AutoRadio:
        // An automatic radio button checks itself and clears the rest of its group.
        for (int member : DialogRadioGroupOf(m_template, id))
            SetCheck(member, BST_UNCHECKED);
        // Set after the group is cleared, so the clicked button ends up checked even if the group
        // list includes it.
        c->check = BST_CHECKED;
        return true;
    case DialogControlKind::Button:
    case DialogControlKind::DefaultButton:
        return true;
    default:
        return false;
    }
}

CDialogScript& CDialogScript::Type(int id, const std::string& text)
{
    m_steps.push_back({Action::Type, id, text, false, nullptr});
    return *this;
}

CDialogScript& CDialogScript::Click(int id)
{
    m_steps.push_back({Action::Click, id, std::string(), false, nullptr});
    return *this;
}

CDialogScript& CDialogScript::Check(int id, bool bChecked)
{
    m_steps.push_back({Action::Check, id, std::string(), bChecked, nullptr});
    return *this;
}

CDialogScript& CDialogScript::Close()
{
    m_steps.push_back({Action::Close, 0, std::string(), false, nullptr});
    return *this;
}

CDialogScript& CDialogScript::Inspect(std::function<void(const CScriptedDialogHost&)> fn)
{
    m_steps.push_back({Action::Inspect, 0, std::string(), false, std::move(fn)});
    return *this;
}

bool CScriptedDialogs::RunModal(const DialogTemplate& tmpl, CDialog& dialog)
{
    CDialogScript script;
    bool expected = false;
    if (!m_scripts.empty())
    {
        // The script leaves the queue before the dialog starts, so a dialog opened from within
        // this one takes the next script.
        script = std::move(m_scripts.front());
        m_scripts.pop_front();
        // A script for another template is used up, not put back: one written for template 5 that
        // meets template 7 is lost, and the run is marked as not expected.
        expected = script.TemplateId() == 0 || script.TemplateId() == tmpl.id;
        if (!expected)
            script = CDialogScript(); // not ours: closed at once
    }

    CScriptedDialogHost host(tmpl);
    dialog.HandleInitDialog(&host);
    // The controls are copied after HandleInitDialog, so the initial state includes what the
    // dialog filled in.
    ScriptedDialogRun run{tmpl.id, expected, false, 0, host.Controls(), {}, host.Focus(), 0, 0};

    for (const CDialogScript::Step& step : script.m_steps)
    {
        // Steps left after the end are counted, not played: if the first of three steps ends the
        // dialog, nIgnoredSteps grows by 2.
        if (host.Ended())
        {
            ++run.nIgnoredSteps;
            continue;
        }
        switch (step.action)
        {
        case CDialogScript::Action::Type:
            if (host.Type(step.id, step.text))
                dialog.HandleEditChanged(step.id);
            else
                ++run.nIgnoredSteps;
            break;
        case CDialogScript::Action::Check:
            // A click toggles a check box, so one already in the wanted state must be left alone;
            // otherwise the step goes on as an ordinary click.
            if (host.GetCheck(step.id) == (step.bChecked ? BST_CHECKED : BST_UNCHECKED))
                break;
            [[fallthrough]];
        case CDialogScript::Action::Click:
            if (host.Click(step.id))
                dialog.HandleControlClicked(step.id);
            else
                ++run.nIgnoredSteps;
            break;
        case CDialogScript::Action::Close:
            dialog.HandleClose();
            break;
        case CDialogScript::Action::Inspect:
            step.inspect(host);
            break;
        }
    }
    // The dialog first gets the chance to close itself as it would for a user. Forcing the end is
    // the second resort, so that a test does not hang on a dialog that stays open.
    if (!host.Ended())
    {
        run.bRanOut = true;
        dialog.HandleClose();
        if (!host.Ended()) // a dialog that refuses to close is ended by force
            dialog.EndDialog(IDCANCEL);
    }
    // Copied here because the host and its controls are gone once this method returns.
    run.final = host.Controls();
    run.finalFocus = host.Focus();
    run.result = host.Result();
    // Added only at the end, so a dialog opened from within another one appears before it in
    // Runs().
    m_runs.push_back(std::move(run));
    return true;
}
