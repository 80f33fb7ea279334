#pragma once
// Where a Perl name is defined: which name the caret is on (a sub, a method, a package or a
// variable), read as the accurate lexer reads the line so that strings, comments and POD give
// none, and where in a text that name is declared.

#include <string>
#include <string_view>
#include <vector>

#include "perl/PerlOutline.h"
#include "textview/ColorScheme.h"

// A text line by line, with the accurate lexer's state at the start of each line.
class IPerlLines
{
public:
    IPerlLines() = default;
    IPerlLines(const IPerlLines&) = delete;
    IPerlLines& operator=(const IPerlLines&) = delete;
    virtual ~IPerlLines() = default;

    virtual int GetLineCount() = 0;
    // Empty past the end.
    virtual std::string_view GetLine(int line) = 0;
    virtual ParseCookie GetStartState(int line) = 0;
};

// A whole text held as one string (a file read from disk). The lexer's states are read on
// first use, from the first line down to the one asked for.
class CPerlTextLines : public IPerlLines
{
public:
    explicit CPerlTextLines(std::string text);

    int GetLineCount() override { return static_cast<int>(m_starts.size()); }
    std::string_view GetLine(int line) override;
    ParseCookie GetStartState(int line) override;
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    std::vector<std::size_t> m_starts; // where each line starts
    std::vector<ParseCookie> m_states; // the states known so far, from line 0
};

enum class PerlNameKind
{
    None,
    Sub,      // a call, &name, ->name or a qualified name
    Package,  // after package, use, no or require, or before ->
    Variable, // with the sigil of its declaration: $x[0] is @x, $x{k} and @x{...} are %x
};

struct PerlName
{
    PerlNameKind kind = PerlNameKind::None;
    // As written (without the sigil for subs); for a variable with the declared sigil.
    std::string name;
    // Subs: the package of Pkg::name or of Pkg->name, else empty; name is then the last part.
    std::string package;
    bool bMethod = false;
    // Pkg::Name that may be a package as well as a sub in Pkg.
    bool bAlsoPackage = false;
    // The name's place in its line (bytes).
    int start = 0;
    int end = 0;

    // What messages call it: the name as written at the caret.
    std::string Display() const;
};

// The name at byte `column` of `line` (on it or just after its last character). Kind None
// where there is no name, or where the caret is in a string, a comment, POD or a hash key;
// `name` then still holds the word when there is one.
PerlName ReadPerlNameAt(IPerlLines& text, int line, int column);

// codeMask[i] nonzero where character i of the line is code, as the lexer reads it from
// `start`.
void ReadCodeMask(ParseCookie start, std::string_view line, std::vector<unsigned char>& codeMask);

// The packages and named subs of a whole text, as CPerlView::GetOutline lists them.
void ReadPerlOutline(IPerlLines& text, std::vector<OutlineEntry>& outline);

// The lines of `outline` that define `name` (a sub or a package): subs are matched by their
// last part and, when the name has a package, by the package they are declared in.
void FindOutlineDefinitions(const std::vector<OutlineEntry>& outline, const PerlName& name,
                            std::vector<int>& lines);

// The line of the nearest my, our, local or state declaring the variable above the name, in
// the name's block or one enclosing it; -1 when there is none.
int FindVariableDeclaration(IPerlLines& text, const PerlName& name, int line);
// Perl's own variables ($_, @ARGV, %ENV, $1 ...), which no declaration in a file names.
bool IsPerlsOwnVariable(const std::string& name);

// Whether `text` may define the name at all: its last part occurs in it. A file that does not
// is never lexed.
bool MayDefineName(std::string_view text, const PerlName& name);

// Foo::Bar -> Foo/Bar.pm; empty for what is no module name.
std::string ModuleFileName(const std::string& module);

// The module Open Module opens for the caret: Foo::Bar where the caret is on it, in a use,
// no or require, before ->, in a parent or base list (quoted there), or the class of
// Foo::Bar->method with the caret on the method. Empty when there is none.
std::string ModuleNameAt(IPerlLines& text, int line, int column);

// What Perl's documentation says about the word at a place: a function ('f', perldoc -f), a
// special variable ('v', perldoc -v), a module or a page ('m', its POD) or a section of a
// page ('s', topic "page/heading": the keywords of perlsyn, the operators of perlop).
struct PerlDocTopic
{
    char kind = 0; // 0: nothing to look up
    std::string topic;
    std::string word; // as messages name it

    bool operator==(const PerlDocTopic&) const = default;
};
PerlDocTopic PerlDocTopicAt(IPerlLines& text, int line, int column);
