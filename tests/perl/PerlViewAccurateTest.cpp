// The accurate colouring mode of the Perl view: the View menu item, the stored setting, every
// open view following it, and the view's cached colours after random edits and undo agreeing
// with colouring the text whole.

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "PerlDocViewHarness.h"
#include "perl/PerlLexer.h"
#include "perl/PerlParser.h"
#include "platform/headless/HeadlessWindowHost.h"

namespace
{

std::string Crlf(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// A line's colours as the view draws them, from its cached state of the line above.
std::string ViewColours(CTextView& view, int line)
{
    const int length = view.GetLineLength(line);
    std::vector<TextBlock> runs(3 * static_cast<std::size_t>(length) + 1);
    int count = 0;
    view.ColorizeLine(view.GetLineEndCookie(line - 1), line, length > 0 ? runs.data() : nullptr,
                      count);
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::to_string(runs[i].start) + ":" + std::to_string(runs[i].color) + " ";
    return out;
}

class PerlViewAccurateTest : public CPerlFixture
{
protected:
    CPerlDoc* NewDocWith(const std::string& text)
    {
        CPerlDoc* doc = NewDoc();
        if (!doc)
            return nullptr;
        int endLine = 0;
        int endChar = 0;
        doc->m_buffer.InsertTextNoUndo(nullptr, 0, 0, Crlf(text).c_str(), endLine, endChar);
        doc->SetModifiedFlag(false);
        return doc;
    }
    std::string Stored()
    {
        auto value = m_profile.ReadValue("Settings", "AccurateColouring");
        return value ? *value : "(none)";
    }
    bool Checked()
    {
        RunIdle();
        m_pHost->OpenMenu("View");
        return m_pHost->Command(ID_VIEW_ACCURATE_COLOURING).nCheck == 1;
    }
};

const char* const kSample = "print <<EOF;\nif 1\nEOF\n=pod\n\nmy $x;\n\n=cut\n$y = $z / 2;\n";

// Every line's colours from the given colourer, the lines taken in order.
template <class Lexer> std::vector<std::string> ColoursOf(const std::string& text, Lexer lex)
{
    std::vector<std::string> out;
    ParseCookie state = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        std::vector<TextBlock> runs(3 * line.size() + 1);
        int count = 0;
        state = lex(state, line.data(), static_cast<int>(line.size()),
                    line.empty() ? nullptr : runs.data(), count);
        std::string s;
        for (int i = 0; i < count; ++i)
            s += std::to_string(runs[i].start) + ":" + std::to_string(runs[i].color) + " ";
        out.push_back(s);
    }
    return out;
}

std::string ViewText(CTextView& view)
{
    std::string text;
    for (int line = 0; line + 1 < view.GetLineCount(); ++line)
        text += std::string(view.GetLineChars(line),
                            static_cast<std::size_t>(view.GetLineLength(line))) +
                "\n";
    return text;
}

std::vector<std::string> ViewColoursOf(CTextView& view)
{
    std::vector<std::string> out;
    for (int line = 0; line + 1 < view.GetLineCount(); ++line)
        out.push_back(ViewColours(view, line));
    return out;
}

TEST_F(PerlViewAccurateTest, MenuItemSwitchesEveryViewAndIsStored)
{
    // Each test starts with an empty profile; the first view takes the mode from it.
    ASSERT_NE(NewDocWith(kSample), nullptr);
    CPerlView* first = ActiveView();
    ASSERT_NE(NewDocWith(kSample), nullptr);
    CPerlView* second = ActiveView();
    ASSERT_NE(first, second);
    const auto lexical = ColoursOf(kSample, ParsePerlLine);
    const auto accurate = ColoursOf(kSample, LexPerlLine);
    ASSERT_NE(lexical, accurate);

    // On for a new settings store; nothing stored until the user chooses.
    EXPECT_TRUE(Checked());
    EXPECT_EQ(Stored(), "(none)");
    EXPECT_EQ(ViewColoursOf(*first), accurate);

    ASSERT_TRUE(Click(ID_VIEW_ACCURATE_COLOURING));
    EXPECT_FALSE(Checked());
    EXPECT_EQ(Stored(), "0");
    // The states cached in the other mode are gone in both views.
    EXPECT_EQ(ViewColoursOf(*first), lexical);
    EXPECT_EQ(ViewColoursOf(*second), lexical);

    // A view opened later starts in the stored mode.
    ASSERT_NE(NewDocWith(kSample), nullptr);
    EXPECT_EQ(ViewColoursOf(*ActiveView()), lexical);

    ASSERT_TRUE(Click(ID_VIEW_ACCURATE_COLOURING));
    EXPECT_TRUE(Checked());
    EXPECT_EQ(Stored(), "1");
    EXPECT_EQ(ViewColoursOf(*first), accurate);
    EXPECT_EQ(ViewColoursOf(*second), accurate);
}

TEST_F(PerlViewAccurateTest, StoredChoiceIsTakenAtTheNextStart)
{
    for (const char* stored : {"0", "1"})
    {
        m_profile.WriteValue("Settings", "AccurateColouring", stored);
        ASSERT_NE(NewDocWith(kSample), nullptr);
        EXPECT_EQ(Checked(), stored[0] == '1') << stored;
        EXPECT_EQ(ViewColoursOf(*ActiveView()),
                  ColoursOf(kSample, stored[0] == '1' ? LexPerlLine : ParsePerlLine))
            << stored;
    }
}

// In the accurate mode an edit is re-parsed only as far as the states change: colouring the
// edited line makes the unchanged states below it known again. The lexical mode keeps the
// framework's plain rule (everything below the edit is parsed again when needed).
TEST_F(PerlViewAccurateTest, AnEditReparsesOnlyAsFarAsTheStatesChange)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "my $x" + std::to_string(i) + " = q{a};\n";
    for (bool accurate : {true, false})
    {
        CPerlView::SetAccurateColouring(accurate);
        CPerlDoc* doc = NewDocWith(text);
        ASSERT_NE(doc, nullptr);
        CPerlView* view = ActiveView();
        view->GetLineEndCookie(99);
        int endLine = 0;
        int endChar = 0;
        // The edit parses its own line at once; its state comes back, and the kept old
        // states hold again.
        doc->m_buffer.InsertText(nullptr, 10, 0, "x", endLine, endChar);
        EXPECT_EQ(view->GetCookieEntry(90) != ParseCookieUnknown, accurate);
        // A change that does carry on (an opened string) is followed to where it ends.
        doc->m_buffer.InsertText(nullptr, 20, 0, "q{", endLine, endChar);
        view->GetLineEndCookie(20);
        EXPECT_EQ(view->GetCookieEntry(90), ParseCookieUnknown);
        EXPECT_EQ(ViewColoursOf(*view),
                  ColoursOf(ViewText(*view), accurate ? LexPerlLine : ParsePerlLine));
    }
}

// Edits made through the buffer and undone again, with the view asked for the colours of a
// few lines in between (as painting does): its cached states must always give what colouring
// the current text whole gives.
void EditAndUndoAgainstWhole(CPerlView& view, CTextBuffer& buffer, unsigned seed,
                             const std::string& name, int steps)
{
    static const char* const kSnippets[] = {
        "\"",         "'",
        "<<EOF;\r\n", "\r\nEOF\r\n",
        "=pod\r\n",   "\r\n=cut\r\n",
        "q{",         "}",
        "/",          "#",
        "\r\n",       "s{a}",
        "{b}",        "__END__",
        "$#x",        "<<~X\r\n  X\r\n",
        " / 2",       "qw(",
        ")",
    };
    std::mt19937 rng(seed);
    auto whole = [&]
    {
        std::vector<std::string> out;
        CPerlLexer lexer;
        for (int line = 0; line < view.GetLineCount(); ++line)
        {
            const int length = view.GetLineLength(line);
            std::vector<TextBlock> runs(3 * static_cast<std::size_t>(length) + 1);
            int count = 0;
            lexer.ColorizeLine(view.GetLineChars(line), length, length ? runs.data() : nullptr,
                               count);
            std::string s;
            for (int i = 0; i < count; ++i)
                s += std::to_string(runs[i].start) + ":" + std::to_string(runs[i].color) + " ";
            out.push_back(s);
        }
        return out;
    };
    auto compare = [&](const char* when, int step)
    {
        const std::vector<std::string> expected = whole();
        for (int line = 0; line < view.GetLineCount(); ++line)
            if (ViewColours(view, line) != expected[static_cast<std::size_t>(line)])
            {
                ADD_FAILURE() << name << " seed " << seed << ", " << when << " step " << step
                              << ": line " << line << " differs";
                return false;
            }
        return true;
    };
    std::string original;
    buffer.GetText(0, 0, buffer.GetLineCount() - 1, buffer.GetLineLength(buffer.GetLineCount() - 1),
                   original);
    for (int step = 0; step < steps; ++step)
    {
        const int lines = buffer.GetLineCount();
        const int line = static_cast<int>(rng() % static_cast<unsigned>(lines));
        const int pos =
            static_cast<int>(rng() % static_cast<unsigned>(buffer.GetLineLength(line) + 1));
        int endLine = 0;
        int endChar = 0;
        if (rng() % 3 == 0)
        {
            const int toLine = std::min(lines - 1, line + static_cast<int>(rng() % 3));
            const int toChar = std::min(buffer.GetLineLength(toLine),
                                        (toLine == line ? pos : 0) + static_cast<int>(rng() % 12));
            buffer.DeleteText(nullptr, line, pos, toLine, toChar);
        }
        else
            buffer.InsertText(nullptr, line, pos, kSnippets[rng() % std::size(kSnippets)], endLine,
                              endChar);
        // Painting asks for a few lines here and there, filling the cache partly.
        for (int i = 0; i < 3; ++i)
            view.GetLineEndCookie(
                static_cast<int>(rng() % static_cast<unsigned>(buffer.GetLineCount())));
        if (step % 8 == 7 && !compare("edit", step))
            return;
    }
    TextPos caret;
    while (buffer.CanUndo())
    {
        buffer.Undo(caret);
        view.GetLineEndCookie(
            static_cast<int>(rng() % static_cast<unsigned>(buffer.GetLineCount())));
    }
    std::string undone;
    buffer.GetText(0, 0, buffer.GetLineCount() - 1, buffer.GetLineLength(buffer.GetLineCount() - 1),
                   undone);
    EXPECT_EQ(undone, original) << name;
    compare("undo", steps);
}

TEST_F(PerlViewAccurateTest, CachedColoursMatchWholeTextAfterRandomEditsAndUndo)
{
    CPerlView::SetAccurateColouring(true);
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(
             "/usr/share/perl", fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".pm")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    // The examples stand in when the machine has no Perl library.
    for (const auto& entry :
         fs::directory_iterator(fs::path(TARNEL_TEST_DATA) / "perl/examples/accurate", ec))
        if (entry.path().extension() == ".pl")
            files.push_back(entry.path());
    ASSERT_FALSE(files.empty());
    unsigned seed = 1800;
    for (const fs::path& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        CPerlDoc* doc = NewDocWith(text);
        ASSERT_NE(doc, nullptr);
        CPerlView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        EditAndUndoAgainstWhole(*view, *doc->GetBuffer(), seed++, file.string(), 16);
        doc->SetModifiedFlag(false);
        doc->OnCloseDocument();
        if (HasFailure())
            break;
    }
    CPerlView::SetAccurateColouring(false);
}

} // namespace
