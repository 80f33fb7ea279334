#pragma once
// Editing tests as data: one row is a marked text (MarkedText.h), the keys or commands the user
// gives, and the marked text expected afterwards. Each row runs on the Perl program on the
// headless backend: a document opened from a file holding the text (so the history is empty
// and the document unmodified), its CPerlView active with the caret and selection as marked,
// keys pressed through the main frame's key press (editor keys, frame keys, then the view), and
// commands routed as the frame routes a menu command.
//
//   const MarkedEditRow rows[] = {
//       {"ab[c|]d", Keys("Shift+Left"), "ab|cd"},
//       {"l1\nl|2", {Command(ID_GOTO_LINE)}, "|l1\nl2"},
//   };
//   TEST_F(MoveTest, Rows) { ExpectRows(rows); }

#include <cctype>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "../perl/PerlDocViewHarness.h"
#include "MarkedText.h"
#include "framework/Wnd.h"

namespace
{
// One thing the user does: a key with its modifiers, or a command id.
struct EditStep
{
    int vk = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    UINT command = 0;
    std::string typed; // bytes typed, as the keyboard's character messages
    std::string name;  // as written, for messages
};

// Text typed on the keyboard: each byte one character message; "\n" is Enter (13).
inline EditStep Type(const std::string& text)
{
    EditStep s;
    for (char c : text)
        s.typed += c == '\n' ? '\r' : c;
    s.name = "type \"" + text + "\"";
    return s;
}

inline EditStep Command(UINT id)
{
    EditStep s;
    s.command = id;
    s.name = "command " + std::to_string(id);
    return s;
}

// A key by name: modifiers "Ctrl+", "Shift+", "Alt+" in any order, then a letter or digit, or
// one of Left Right Up Down Home End PageUp PageDown Insert Delete Backspace Tab Enter Escape
// Space / - = F1 … F12. An unknown name fails the running test.
inline EditStep Key(const std::string& name)
{
    static const std::vector<std::pair<std::string, int>> kNames = {
        {"Left", VK_LEFT},     {"Right", VK_RIGHT},   {"Up", VK_UP},          {"Down", VK_DOWN},
        {"Home", VK_HOME},     {"End", VK_END},       {"PageUp", VK_PRIOR},   {"PageDown", VK_NEXT},
        {"Insert", VK_INSERT}, {"Delete", VK_DELETE}, {"Backspace", VK_BACK}, {"Tab", VK_TAB},
        {"Enter", VK_RETURN},  {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},    {"/", 0xBF},
        {"-", 0xBD},           {"=", 0xBB},
    };
    EditStep s;
    s.name = name;
    std::string rest = name;
    for (bool found = true; found;)
    {
        found = false;
        for (auto [prefix, flag] :
             {std::pair<const char*, bool EditStep::*>{"Ctrl+", &EditStep::ctrl},
              {"Shift+", &EditStep::shift},
              {"Alt+", &EditStep::alt}})
        {
            const std::string p = prefix;
            if (rest.size() > p.size() && rest.compare(0, p.size(), p) == 0)
            {
                s.*flag = true;
                rest.erase(0, p.size());
                found = true;
            }
        }
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        s.vk = std::toupper(static_cast<unsigned char>(rest[0]));
    else if (rest.size() >= 2 && rest[0] == 'F' &&
             std::isdigit(static_cast<unsigned char>(rest[1])))
    {
        const int n = std::stoi(rest.substr(1));
        if (n >= 1 && n <= 12)
            s.vk = VK_F1 + n - 1;
    }
    else
        for (const auto& [keyName, vk] : kNames)
            if (rest == keyName)
                s.vk = vk;
    if (s.vk == 0)
        ADD_FAILURE() << "unknown key \"" << name << "\"";
    return s;
}

// Keys separated by spaces: Keys("Shift+Right Shift+Right Ctrl+C").
inline std::vector<EditStep> Keys(const std::string& names)
{
    std::vector<EditStep> steps;
    std::istringstream in(names);
    std::string name;
    while (in >> name)
        steps.push_back(Key(name));
    return steps;
}

// One Undo: the description the Undo menu item shows before it, and the marked text after it.
struct UndoStep
{
    std::string action;
    std::string after;
};

// With undo steps given, the row also undoes step by step until nothing is left to undo.
struct MarkedEditRow
{
    std::string before;
    std::vector<EditStep> steps;
    std::string after;
    std::vector<UndoStep> undo = {};
};

class CMarkedEditFixture : public CPerlFixture
{
protected:
    // Opens a document holding the marked text and sets the active view's caret, anchor and
    // selection as marked. Null, with a test failure, when the text is malformed or no
    // document opened.
    CPerlView* OpenMarked(const std::string& marked)
    {
        MarkedText m;
        std::string error;
        if (!ParseMarkedText(marked, m, &error))
        {
            ADD_FAILURE() << error;
            return nullptr;
        }
        std::string text;
        for (std::size_t i = 0; i < m.lines.size(); ++i)
            text += (i ? "\r\n" : "") + m.lines[i];
        const std::string path = WriteFile("marked" + std::to_string(++m_nOpened) + ".pl", text);
        if (!OpenDoc(path) || !ActiveView())
        {
            ADD_FAILURE() << "no document for \"" << marked << "\"";
            return nullptr;
        }
        CPerlView* view = ActiveView();
        view->SetSelectionRange(m.selStart, m.selEnd);
        view->SetAnchorPos(m.anchor);
        view->MoveCaretTo(m.caret);
        RunIdle();
        return view;
    }

    // The active view's text and marks.
    std::string Marked()
    {
        CPerlView* view = ActiveView();
        if (!view)
            return "(no view)";
        MarkedText m;
        m.lines.clear();
        for (int i = 0; i < view->GetLineCount(); ++i)
        {
            const char* chars = view->GetLineChars(i);
            m.lines.emplace_back(chars ? chars : "",
                                 chars ? static_cast<std::size_t>(view->GetLineLength(i)) : 0u);
        }
        m.caret = view->GetCaretTextPos();
        m.anchor = view->GetAnchorPos();
        view->GetSelectionRange(m.selStart, m.selEnd);
        return FormatMarkedText(m);
    }

    // Plays the steps on the active view, each followed by the idle update.
    void Apply(const std::vector<EditStep>& steps)
    {
        for (const EditStep& s : steps)
        {
            if (s.command)
                m_pHost->Click(s.command);
            else if (!s.typed.empty())
                m_pHost->TypeText(s.typed);
            else
                m_pHost->PressKey(s.vk, s.ctrl, s.shift, s.alt);
            RunIdle();
        }
    }

    // Opens the marked text, plays the steps and returns the marked text afterwards; the
    // document is closed again without asking.
    std::string Run(const std::string& before, const std::vector<EditStep>& steps)
    {
        if (!OpenMarked(before))
            return "(not opened)";
        Apply(steps);
        const std::string after = Marked();
        CloseAll();
        return after;
    }

    // What the update handlers make of a command's item, as the frame routes them.
    CCmdUI CommandUI(UINT id)
    {
        CCmdUI ui(id);
        m_pFrame->UpdateCmdUI(ui);
        return ui;
    }
    std::string CommandText(UINT id) { return CommandUI(id).m_strText; }

    // The Undo menu item's description of what Undo would revert; "" when nothing can be
    // undone.
    std::string UndoDescription()
    {
        const std::string text = CommandText(ID_EDIT_UNDO);
        const std::string prefix = "&Undo ";
        const std::size_t tab = text.find('\t');
        if (text.rfind(prefix, 0) != 0 || tab == std::string::npos)
            return "";
        return text.substr(prefix.size(), tab - prefix.size());
    }

    // Undoes one group after another, each expected as listed; then nothing is left.
    void ExpectUndoSteps(const std::vector<UndoStep>& undo, const std::string& where)
    {
        for (std::size_t i = 0; i < undo.size(); ++i)
        {
            EXPECT_EQ(UndoDescription(), undo[i].action) << where << ", undo " << i + 1;
            m_pHost->Click(ID_EDIT_UNDO);
            RunIdle();
            EXPECT_EQ(Marked(), NormalizeMarkedText(undo[i].after)) << where << ", undo " << i + 1;
        }
        EXPECT_FALSE(ActiveDoc() && ActiveDoc()->GetBuffer()->CanUndo())
            << where << ": more to undo than listed";
    }

    // One expectation per row, each naming the row's text and steps when it fails. Takes a
    // C array, a vector, or rows in braces.
    void ExpectRows(std::initializer_list<MarkedEditRow> rows)
    {
        ExpectRows(std::span<const MarkedEditRow>(rows.begin(), rows.size()));
    }
    void ExpectRows(std::span<const MarkedEditRow> rows)
    {
        for (const MarkedEditRow& row : rows)
        {
            std::string steps;
            for (const EditStep& s : row.steps)
                steps += (steps.empty() ? "" : " ") + s.name;
            const std::string where = "\"" + row.before + "\" after " + steps;
            if (row.undo.empty())
            {
                EXPECT_EQ(Run(row.before, row.steps), NormalizeMarkedText(row.after)) << where;
                continue;
            }
            if (!OpenMarked(row.before))
                continue;
            Apply(row.steps);
            EXPECT_EQ(Marked(), NormalizeMarkedText(row.after)) << where;
            ExpectUndoSteps(row.undo, where);
            CloseAll();
        }
    }

    void CloseAll()
    {
        for (CDocument* doc : Template().GetDocuments())
            doc->SetModifiedFlag(false);
        m_pApp->CloseAllDocuments(false);
        RunIdle();
    }

    int m_nOpened = 0;
};
} // namespace
