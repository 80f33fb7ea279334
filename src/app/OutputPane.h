#pragma once
// COutputPane: the pane under the documents that holds what the Perl tools reported, one row
// per message. A message naming "line N" takes the user there on a double-click or Enter, in
// the checked document or in the other file the message names.

#include <functional>
#include <string>
#include <vector>

#include "framework/DockPane.h"
#include "platform/Types.h"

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

// A row's colour when it has none of its own.
constexpr COLORREF kDefaultRowColor = 0xFFFFFFFF;
// Standard error's rows, when the program gives them no colour.
constexpr COLORREF kErrorRowColor = RGB(0xC0, 0x00, 0x00);

// A program's colour escapes (ESC [ … m) in one line of its output: the text without any
// escape sequence, and the colour the line is shown in — the foreground in force where the
// first visible character stands (kDefaultRowColor for none). `color` carries the colour in
// force from one line to the next.
std::string StripAnsiEscapes(const std::string& line, COLORREF& color, COLORREF& rowColor);

class COutputPane : public CDockPane
{
public:
    struct Message
    {
        std::string text;
        int line = 0;     // from 1; 0: the message names no line
        std::string file; // the full path of another file it names; empty: the target's own
        COLORREF color = kDefaultRowColor;
    };

    // What a run keeps: the last 10 MB of its output, and of short lines at most 200 000.
    static constexpr std::size_t kRunOutputLimit = 10u << 20;
    static constexpr std::size_t kRunRowLimit = 200000;

    // Starts over, for messages about `doc` (null: about no document).
    void Clear(CDocument* doc);
    // The tool that reports next ran in `folder` and calls the target document `name`: a
    // message naming another file names it relative to that folder.
    void SetSource(const std::string& folder, const std::string& name);
    // One message per line of `text`; empty lines are left out.
    void AddText(const std::string& text);
    void AddMessage(const std::string& text);
    const std::vector<Message>& GetMessages() const { return m_messages; }

    // A running program's output, as it comes: whole lines become rows at once; the rest of a
    // line waits for its end, or for FlushPartialLines (the program waits for input, say).
    void AddOutput(const std::string& text, bool bError);
    void FlushPartialLines();
    // A row of the editor's own in a run's output (the command, the exit status, input sent).
    void AddRunRow(const std::string& text, COLORREF color = kDefaultRowColor);
    void SetOutputLimit(std::size_t bytes, std::size_t rows = kRunRowLimit)
    {
        m_nOutputLimit = bytes;
        m_nRowLimit = rows;
    }
    std::size_t OutputBytes() const { return m_nOutputBytes; }
    // Rows dropped from the front since Clear, to keep within the limit.
    std::size_t DroppedRows() const { return m_nDroppedRows; }

    // The line field under the rows sends a line to the running program, or the end of its
    // input; the Stop button stops it.
    std::function<void(const std::string&)> m_onInputLine;
    std::function<void()> m_onEndOfInput;
    std::function<void()> m_onStop;
    void ShowInput(bool bShow);
    void OnPaneInputLine(const std::string& line) override;
    void OnPaneEndOfInput() override;
    void OnPaneStop() override;
    CDocument* GetTarget() const { return m_pTarget; }

    // Called with the document and the line (from 1) when the user opens a message.
    std::function<void(CDocument*, int)> m_onJump;
    // Called with the full path and the line (from 1) of a message about another file.
    std::function<void(const std::string&, int)> m_onOpenFile;

    void OnRowActivated(int row, bool bActivate) override;

private:
    void Show();
    void AddOutputLine(std::string line, bool bError);
    // Sends the rows added since the last send, and drops the oldest over the limit.
    void SendNewRows();

    // The full path of the file a message names; empty for the target document's own name.
    std::string ResolveFile(const std::string& file) const;

    std::vector<Message> m_messages;
    CDocument* m_pTarget = nullptr;
    std::string m_strFolder;
    std::string m_strTargetName;
    // A run's output.
    std::string m_strPartial[2]; // standard output's and error's unfinished line
    COLORREF m_ansiColor[2] = {kDefaultRowColor, kDefaultRowColor};
    std::size_t m_nOutputBytes = 0;
    std::size_t m_nOutputLimit = kRunOutputLimit;
    std::size_t m_nRowLimit = kRunRowLimit;
    std::size_t m_nDroppedRows = 0;
    std::size_t m_nSentRows = 0; // rows the host has
};
