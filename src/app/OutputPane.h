#pragma once
// COutputPane: the pane under the documents that holds what the Perl tools reported, one row
// per message. A message naming "line N" takes the user there on a double-click or Enter, in
// the checked document or in the other file the message names.

#include <functional>
#include <string>
#include <vector>

#include "framework/DockPane.h"

class CDocument;

// Where a tool's message points: the file as the message names it (empty: the message names
// none, so it is about the checked document) and the line, from 1; 0 for none. Understood are
// perl's "... at FILE line 12, near ...", perlcritic's "... at line 12, column 3" and
// perltidy's "FILE:12: ...". A file in parentheses ("(eval 3)") is no file: no place. The
// words before "line" are taken as they stand; the pane decides whether they name a file.
struct MessagePlace
{
    std::string file;
    int line = 0;
};
MessagePlace FindMessagePlace(const std::string& message);

class COutputPane : public CDockPane
{
public:
    struct Message
    {
        std::string text;
        int line = 0;     // from 1; 0: the message names no line
        std::string file; // the full path of another file it names; empty: the target's own
    };

    // Starts over, for messages about `doc` (null: about no document).
    void Clear(CDocument* doc);
    // The tool that reports next ran in `folder` and calls the target document `name`: a
    // message naming another file names it relative to that folder.
    void SetSource(const std::string& folder, const std::string& name);
    // One message per line of `text`; empty lines are left out.
    void AddText(const std::string& text);
    void AddMessage(const std::string& text);
    const std::vector<Message>& GetMessages() const { return m_messages; }
    CDocument* GetTarget() const { return m_pTarget; }

    // Called with the document and the line (from 1) when the user opens a message.
    std::function<void(CDocument*, int)> m_onJump;
    // Called with the full path and the line (from 1) of a message about another file.
    std::function<void(const std::string&, int)> m_onOpenFile;

    void OnRowActivated(int row, bool bActivate) override;

private:
    void Show();

    // The full path of the file a message names; empty for the target document's own name.
    std::string ResolveFile(const std::string& file) const;

    std::vector<Message> m_messages;
    CDocument* m_pTarget = nullptr;
    std::string m_strFolder;
    std::string m_strTargetName;
};
