#pragma once
// COutputPane: the pane under the documents that holds what the Perl tools reported, one row
// per message. A message naming "line N" takes the user there on a double-click or Enter.

#include <functional>
#include <string>
#include <vector>

#include "framework/DockPane.h"

class CDocument;

// The line a tool's message names ("... at FILE line 12, near ..."), from 1; 0 for none.
int MessageLineNumber(const std::string& message);

class COutputPane : public CDockPane
{
public:
    struct Message
    {
        std::string text;
        int line = 0; // from 1; 0: the message names no line
    };

    // Starts over, for messages about `doc` (null: about no document).
    void Clear(CDocument* doc);
    // One message per line of `text`; empty lines are left out.
    void AddText(const std::string& text);
    void AddMessage(const std::string& text);
    const std::vector<Message>& GetMessages() const { return m_messages; }
    CDocument* GetTarget() const { return m_pTarget; }

    // Called with the document and the line (from 1) when the user opens a message.
    std::function<void(CDocument*, int)> m_onJump;

    void OnRowActivated(int row, bool bActivate) override;

private:
    void Show();

    std::vector<Message> m_messages;
    CDocument* m_pTarget = nullptr;
};
