/*
 * Drives perl's command-line debugger over a local socket and turns its text answers into events.
 * Public calls only queue commands; SendNext sends one at a time and keeps it in m_current,
 * because an answer carries no mark of the command it belongs to. Pump has to be called
 * repeatedly: it accepts the connection, collects text until a prompt ends it, and passes the
 * answer to OnReply, which parses it by the kind of command and sends the next. Finish closes the
 * session once, and the events wait in m_events for Pump to return them.
 */
#include "perl/PerlDebugger.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// The cast matters: isdigit is undefined for negative values, which a plain char above 0x7F can
// have.
bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The debugger's text without its terminal escapes (bold and underlined words in its help).
std::string Plain(const std::string& text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // An escape runs from ESC and "[" to its first byte between "@" and "~". The inner loop
        // stops on that final byte and the for loop steps over it, so "\x1b[1mNAME\x1b[0m" becomes
        // "NAME". An escape cut off at the end of the text takes the rest with it.
        if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[')
        {
            i += 2;
            while (i < text.size() && !(text[i] >= '@' && text[i] <= '~'))
                ++i;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// Only newlines are taken from the front, so the first line keeps its indentation.
std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r'))
        text.pop_back();
    while (!text.empty() && text.front() == '\n')
        text.erase(0, 1);
    return text;
}
} // namespace

std::size_t FindDebuggerPrompt(const std::string& text)
{
    // "  DB<12> " or, nested, "  DB<<12>> ", at the very end.
    if (text.size() < 7 || text.back() != ' ')
        return std::string::npos;
    // Walks backwards from the final space over ">", the digits, "<" and "DB". For "ok\n  DB<12> "
    // at goes from 11 to 10, 8, 7, 5 and, past the leading spaces, 3, so the answer is the first
    // three characters.
    std::size_t at = text.size() - 1;
    std::size_t closing = 0;
    while (at > 0 && text[at - 1] == '>')
    {
        --at;
        ++closing;
    }
    if (closing == 0)
        return std::string::npos;
    std::size_t digits = 0;
    while (at > 0 && IsDigit(text[at - 1]))
    {
        --at;
        ++digits;
    }
    std::size_t opening = 0;
    while (at > 0 && text[at - 1] == '<')
    {
        --at;
        ++opening;
    }
    // The brackets must balance, as the debugger adds a pair for each nesting level. Output that
    // merely ends in "> " is not taken for a prompt.
    if (digits == 0 || opening != closing || at < 2 || text.compare(at - 2, 2, "DB") != 0)
        return std::string::npos;
    at -= 2;
    while (at > 0 && text[at - 1] == ' ')
        --at;
    return at;
}

DebugPlace FindDebugPlace(const std::string& reply)
{
    // "main::(main.pl:4):\tcode" or "Helper::twice(lib/Helper.pm:3):\tcode"; the last such
    // line counts (a return value may come before it).
    DebugPlace place;
    std::size_t start = 0;
    while (start < reply.size())
    {
        std::size_t end = reply.find('\n', start);
        if (end == std::string::npos)
            end = reply.size();
        const std::string line = reply.substr(start, end - start);
        start = end + 1;
        const std::size_t close = line.find("):");
        if (close == std::string::npos)
            continue;
        const std::size_t colon = line.rfind(':', close);
        if (colon == std::string::npos || colon + 1 >= close)
            continue;
        bool bNumber = true;
        for (std::size_t i = colon + 1; i < close; ++i)
            bNumber = bNumber && IsDigit(line[i]);
        // The file stands inside the last "(" before the colon that is not part of the sub's
        // name (a CODE(0x…) sub has brackets of its own).
        const std::size_t open = line.rfind('(', colon);
        // A space before the bracket means ordinary text, not a sub's name, so such a line is
        // passed over.
        if (!bNumber || open == std::string::npos || open == 0 || line.find(' ') < open)
            continue;
        // Each match overwrites the one before it, which is how the last place line wins.
        place.sub = line.substr(0, open);
        place.file = line.substr(open + 1, colon - open - 1);
        place.line = std::atoi(line.substr(colon + 1, close - colon - 1).c_str());
    }
    return place;
}

std::vector<DebugFrame> ParseCallStack(const std::string& reply)
{
    std::vector<DebugFrame> frames;
    std::size_t start = 0;
    while (start < reply.size())
    {
        std::size_t end = reply.find('\n', start);
        if (end == std::string::npos)
            end = reply.size();
        const std::string line = reply.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find(" = ");
        const std::size_t from = line.rfind(" called from file '");
        const std::size_t tail = line.rfind("' line ");
        if (equals == std::string::npos || from == std::string::npos || tail == std::string::npos ||
            tail < from)
            continue;
        DebugFrame frame;
        frame.call = line.substr(equals + 3, from - equals - 3);
        // 19 is the length of " called from file '" and 7 below that of "' line "; they must
        // change together with the search texts.
        frame.file = line.substr(from + 19, tail - from - 19);
        frame.line = std::atoi(line.c_str() + tail + 7);
        // DB::DB is the debugger's own entry point, not a call of the user's program.
        if (frame.call != "DB::DB")
            frames.push_back(frame);
    }
    return frames;
}

namespace
{
// Perl's own variables and the debugger's, which a package listing would be full of.
bool IsSpecialVariable(const std::string& name)
{
    static const char* const kSpecial[] = {"ENV",    "INC",    "ARGV",   "ARGVOUT", "SIG",
                                           "STDIN",  "STDOUT", "STDERR", "_",       "a",
                                           "b",      "0",      "DB",     "stdin",   "stdout",
                                           "stderr", "Config", "EXPORT", "EXPORT_OK",
                                           "ISA",    "VERSION"};
    // Drops the sigil, so name must not be empty; ParseVariables calls this only for lines that
    // begin with "$", "@" or "%".
    const std::string bare = name.substr(1);
    for (const char* special : kSpecial)
        if (bare == special)
            return true;
    // Names that are not plain identifiers, such as the punctuation variables and the numbered
    // match groups, count as special too.
    if (bare.empty() || !(std::isalpha(static_cast<unsigned char>(bare[0])) || bare[0] == '_'))
        return true;
    for (char c : bare)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':'))
            return true;
    return bare.compare(0, 4, "DB::") == 0 || bare.compare(0, 2, "_<") == 0;
}
} // namespace

std::vector<DebugVariable> ParseVariables(const std::string& reply, bool bPackage)
{
    // "$x = 5", "%h = (" with the lines of its value indented below it, up to ")".
    constexpr std::size_t kValueLimit = 4096;
    std::vector<DebugVariable> variables;
    // True while indented lines belong to the variable added last, so variables is never empty
    // when back() is used below. A skipped variable leaves it false, and its value lines are
    // skipped with it.
    bool bTaking = false;
    std::size_t start = 0;
    while (start < reply.size())
    {
        std::size_t end = reply.find('\n', start);
        if (end == std::string::npos)
            end = reply.size();
        std::string line = reply.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const char first = line.empty() ? ' ' : line[0];
        if (first == '$' || first == '@' || first == '%')
        {
            const std::size_t equals = line.find(" = ");
            bTaking = equals != std::string::npos;
            if (!bTaking)
                continue;
            DebugVariable v{line.substr(0, equals), line.substr(equals + 3)};
            // Only a package listing is filtered; a lexical named like a special variable is the
            // user's own and stays.
            bTaking = !(bPackage && IsSpecialVariable(v.name));
            if (bTaking)
                variables.push_back(std::move(v));
            continue;
        }
        if (first != ' ' && first != ')')
        {
            bTaking = false; // "FileHandle(STDIN) => fileno(0)" and the like
            continue;
        }
        if (!bTaking)
            continue;
        std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos)
            continue;
        // Lines are joined with single spaces: "@a = (", "   0  1" and ")" give the value "( 0  1
        // )". The limit is tested before a line is added, so a value can pass 4096 by its last
        // line.
        std::string& value = variables.back().value;
        if (value.size() < kValueLimit)
            value += " " + line.substr(text);
        // Only a ")" in the first column ends the value; those of nested structures are indented.
        if (first == ')')
            bTaking = false;
    }
    return variables;
}

// Finish sets m_fd to -1 after closing it, so the socket is not closed twice.
CPerlDebugSession::~CPerlDebugSession()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Returns before the debugger has connected: the commands queued here go out later, from Pump. On
// failure error holds the reason and no program is kept.
bool CPerlDebugSession::Start(ProgramRunRequest request,
                              const std::vector<DebugBreakpoint>& breakpoints,
                              bool bStopAtFirstStatement, std::string& error)
{
    m_bStopAtStart = bStopAtFirstStatement;
    // Listening comes before the program starts, because its environment has to name the port.
    if (!m_listener.Listen(error))
        return false;
    // The switch must stand before the script's name, or perl would pass it on to the script.
    request.args.insert(request.args.begin(), "-d");
    // The debugger talks to the editor's port only (its escapes are taken out of its answers).
    request.environment.push_back("PERLDB_OPTS=RemotePort=127.0.0.1:" +
                                  std::to_string(m_listener.Port()));
    m_program = std::make_unique<CProgramRun>();
    if (!m_program->Start(request, error))
    {
        m_program.reset();
        return false;
    }
    m_started = std::chrono::steady_clock::now();
    // The greeting is treated as the answer to a command that was never sent. While it is awaited
    // SendNext holds everything back, so the breakpoints and "c" queue up in order.
    m_bWaiting = true; // for the greeting and the first place
    m_current = {"", Want::Greeting, {}, {}, 0};
    m_sentAt = m_started;
    m_bLimited = true;
    for (const DebugBreakpoint& b : breakpoints)
        SetBreakpoint(b);
    // Queued after the breakpoints, so they are set before the program runs.
    if (!bStopAtFirstStatement)
        Continue();
    return true;
}

// Commands given after the session is over are dropped without an event.
void CPerlDebugSession::Queue(Command command)
{
    if (m_bOver)
        return;
    m_queue.push_back(std::move(command));
    SendNext();
}

// Does nothing while an answer is outstanding or before the debugger has connected, so it can be
// called at any time; Queue and OnReply both rely on that.
void CPerlDebugSession::SendNext()
{
    if (m_bWaiting || m_queue.empty() || m_fd < 0 || m_bOver)
        return;
    m_current = std::move(m_queue.front());
    m_queue.pop_front();
    const std::string line = m_current.text + "\n";
    // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that would
    // end the editor. A partly sent line counts as failure too, since the debugger would wait for
    // its rest.
    if (::send(m_fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
    {
        Finish(DebugEventKind::Error, "The debugger's channel was closed.");
        return;
    }
    m_bWaiting = true;
    // These commands set the program running; the pause returns when OnReply finds the next place.
    if (m_current.want == Want::Place)
        m_bPaused = false;
    m_sentAt = std::chrono::steady_clock::now();
    // Running on has no limit: the program may run, or wait for its input, as long as it
    // likes. Every other command is answered at once by a debugger that is alive.
    m_bLimited = m_current.want != Want::Place;
}

bool CPerlDebugSession::IsPaused() const
{
    return !m_bOver && m_bPaused;
}

void CPerlDebugSession::Continue()
{
    Queue({"c", Want::Place, {}, {}, 0});
}

void CPerlDebugSession::RunToLine(const std::string& file, int line)
{
    // A one-time breakpoint in another file needs the file named first.
    Queue({"f " + file, Want::Quiet, {}, {}, 0});
    Queue({"c " + std::to_string(line), Want::Place, {}, {}, 0});
}

void CPerlDebugSession::StepOver()
{
    Queue({"n", Want::Place, {}, {}, 0});
}

void CPerlDebugSession::StepInto()
{
    Queue({"s", Want::Place, {}, {}, 0});
}

// "r" runs on until the current sub returns; the debugger may print the return value before the
// place, and OnReply reports that text as output.
void CPerlDebugSession::StepOut()
{
    Queue({"r", Want::Place, {}, {}, 0});
}

// The breakpoint travels with the command, so that OnReply can try later lines with the same
// condition and report the line first asked for.
void CPerlDebugSession::SetBreakpoint(const DebugBreakpoint& b)
{
    std::string text = "b " + b.file + ":" + std::to_string(b.line);
    if (!b.condition.empty())
        text += " " + b.condition;
    Queue({text, Want::Breakpoint, {}, b, 0});
}

// "B" takes a bare line number and acts on the file the debugger is viewing, so "f" has to come
// first.
void CPerlDebugSession::ClearBreakpoint(const std::string& file, int line)
{
    Queue({"f " + file, Want::Quiet, {}, {}, 0});
    Queue({"B " + std::to_string(line), Want::Quiet, {}, {}, 0});
}

// The event carries the expression as it was given, not the flattened line, so a caller can match
// answer and question.
void CPerlDebugSession::Evaluate(const std::string& expression)
{
    // One line: the debugger reads commands line by line.
    std::string line = expression;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    Queue({"x " + line, Want::Value, expression, {}, 0});
}

void CPerlDebugSession::RequestStack()
{
    Queue({"T", Want::Stack, {}, {}, 0});
}

// "y" lists the lexical variables and ignores the package, which is kept for the "V" command
// OnReply falls back to.
void CPerlDebugSession::RequestVariables(const std::string& package)
{
    Queue({"y", Want::Variables, package, {}, 0});
}

// The Ended event is only stored here; the next Pump returns it.
void CPerlDebugSession::Stop()
{
    if (m_bOver)
        return;
    if (m_program)
        m_program->Stop();
    Finish(DebugEventKind::Ended, {});
}

// The first call wins: m_bOver blocks later ones, so a session gives just one closing event, and
// its text and kind come from whatever ended it first. With bStopProgram false the program is left
// to exit by itself.
void CPerlDebugSession::Finish(DebugEventKind kind, const std::string& text, bool bStopProgram)
{
    if (m_bOver)
        return;
    m_bOver = true;
    m_bPaused = false;
    if (m_fd >= 0)
    {
        ::close(m_fd);
        m_fd = -1;
    }
    if (bStopProgram && m_program && !m_program->IsFinished())
        m_program->Stop();
    DebugEvent e;
    e.kind = kind;
    e.text = text;
    m_events.push_back(e);
}

void CPerlDebugSession::OnReply(const std::string& raw)
{
    const std::string reply = Plain(raw);
    // A copy, because SendNext replaces m_current.
    const Command done = m_current;
    m_bWaiting = false;
    // Tested before the kind of command, as the program may end during any of them.
    if (reply.find("Debugged program terminated.") != std::string::npos)
    {
        // Its last words (a return value, a warning) first; then the debugger is told to go.
        const std::string before = Trimmed(reply.substr(0, reply.find("Debugged program")));
        if (!before.empty())
            m_events.push_back({DebugEventKind::Output, {}, before, {}, 0, {}, {}});
        m_bEndedSeen = true;
        const std::string quit = "q\n";
        ::send(m_fd, quit.data(), quit.size(), MSG_NOSIGNAL);
        Finish(DebugEventKind::Ended, {}, false);
        return;
    }
    switch (done.want)
    {
    case Want::Greeting:
    case Want::Place:
    {
        const DebugPlace place = FindDebugPlace(reply);
        if (place.line > 0)
        {
            // Paused for the user once a step or a run has ended, or at the start when asked.
            m_bPaused = m_queue.empty() || done.want == Want::Place || m_bStopAtStart;
            // When the session is to run on, the first place is no pause: IsPaused stays false
            // while the queued breakpoints and "c" go out.
            if (done.want == Want::Greeting && !m_bStopAtStart)
                m_bPaused = false;
            // What came before the place line (a return value, say) is shown as it is.
            const std::size_t at = reply.find(place.sub + "(" + place.file + ":");
            const std::string before = Trimmed(reply.substr(0, at));
            // What precedes the first place is the debugger's banner, which is not shown.
            if (done.want == Want::Place && !before.empty())
                m_events.push_back({DebugEventKind::Output, {}, before, {}, 0, {}, {}});
            // Its first statement is a pause only when asked for; otherwise it runs on.
            if (done.want == Want::Place || m_bStopAtStart)
                m_events.push_back({DebugEventKind::Paused, place, {}, {}, 0, {}, {}});
        }
        else if (!Trimmed(reply).empty())
            m_events.push_back({DebugEventKind::Output, {}, Trimmed(reply), {}, 0, {}, {}});
        break;
    }
    case Want::Value:
        m_events.push_back({DebugEventKind::Value, {}, Trimmed(reply), done.expression, 0, {}, {}});
        break;
    case Want::Stack:
        m_events.push_back({DebugEventKind::Stack, {}, {}, {}, 0, ParseCallStack(reply), {}});
        break;
    case Want::Variables:
        // The missing module counts as the cause only if no variable was listed, since a listing
        // could mention its name. tries then marks the second attempt, which prevents a loop and
        // makes ParseVariables filter the package listing.
        if (done.tries == 0 && reply.find("PadWalker") != std::string::npos &&
            reply.find(" = ") == std::string::npos)
        {
            // No PadWalker for y: the package's variables, then.
            Command next = done;
            next.tries = 1;
            next.text = "V " + done.expression;
            m_queue.push_front(next);
            break;
        }
        {
            DebugEvent e;
            e.kind = DebugEventKind::Variables;
            e.variables = ParseVariables(reply, done.tries > 0);
            m_events.push_back(std::move(e));
        }
        break;
    case Want::Breakpoint:
        if (reply.find("not breakable") != std::string::npos && done.tries < 50)
        {
            // Perl cannot stop there (a blank line, a comment, POD): the next line is tried.
            Command next = done;
            ++next.tries;
            next.text = "b " + done.breakpoint.file + ":" +
                        std::to_string(done.breakpoint.line + next.tries);
            if (!done.breakpoint.condition.empty())
                next.text += " " + done.breakpoint.condition;
            // Put at the front, so the retry is answered before a waiting "c" can start the
            // program.
            m_queue.push_front(next);
        }
        else if (Trimmed(reply).empty())
        {
            // "b" prints nothing when it succeeds, so an empty answer means the breakpoint is set;
            // a move is the only thing to report.
            if (done.tries > 0)
            {
                DebugEvent e;
                e.kind = DebugEventKind::BreakpointMoved;
                e.place = {{}, done.breakpoint.file, done.breakpoint.line + done.tries};
                e.line = done.breakpoint.line;
                m_events.push_back(e);
            }
        }
        else
            m_events.push_back({DebugEventKind::BreakpointFailed,
                                {},
                                Trimmed(reply),
                                {},
                                done.breakpoint.line,
                                {},
                                {}});
        break;
    case Want::Quiet:
        if (!Trimmed(reply).empty() && reply.find("not breakable") == std::string::npos)
            m_events.push_back({DebugEventKind::Output, {}, Trimmed(reply), {}, 0, {}, {}});
        break;
    }
    // Comes last, so that a retry put at the front of the queue above is the next command sent.
    SendNext();
}

// Waits at most about waitMs, handles no more than one answer and returns the events gathered
// since the last call, including those stored by Stop or a failed send.
std::vector<DebugEvent> CPerlDebugSession::Pump(int waitMs)
{
    if (!m_bOver && m_fd < 0 && m_program)
    {
        m_fd = m_listener.Accept(m_program->ProcessGroup(), waitMs);
        // The wait was spent on accepting, so the poll below must not wait a second time.
        waitMs = 0;
    }
    if (!m_bOver && m_fd >= 0)
    {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) > 0)
        {
            char buffer[65536];
            // Reads until recv has nothing more to give, which needs a non-blocking socket: on a
            // blocking one the call after the last data would hang.
            for (;;)
            {
                const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
                if (n > 0)
                {
                    m_strIn.append(buffer, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0)
                {
                    // The debugger went without saying the program ended: it died.
                    if (!m_strIn.empty())
                        m_events.push_back(
                            {DebugEventKind::Output, {}, Trimmed(Plain(m_strIn)), {}, 0, {}, {}});
                    Finish(DebugEventKind::Ended, {}, false);
                }
                break;
            }
            // An answer may arrive in pieces; without a prompt at the end the text stays in
            // m_strIn for a later call.
            const std::size_t prompt = FindDebuggerPrompt(m_strIn);
            if (!m_bOver && prompt != std::string::npos)
            {
                const std::string reply = m_strIn.substr(0, prompt);
                m_strIn.clear();
                OnReply(reply);
            }
        }
    }
    // A program that ended before the debugger spoke, or a debugger that does not answer.
    if (!m_bOver && m_program && m_program->IsFinished() && m_fd < 0)
        Finish(DebugEventKind::Ended, {});
    // The time is measured from sending, or from Start for the greeting; commands that let the
    // program run are exempt through m_bLimited.
    if (!m_bOver && m_bWaiting && m_bLimited &&
        std::chrono::steady_clock::now() - m_sentAt > std::chrono::milliseconds(kAnswerLimitMs))
        Finish(DebugEventKind::Error, "The debugger did not answer within 10 seconds and was "
                                      "stopped.");
    std::vector<DebugEvent> events;
    // The swap empties m_events, so each event is handed out once.
    events.swap(m_events);
    return events;
}
