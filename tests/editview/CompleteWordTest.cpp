// Complete Word: the candidates from the open texts, Perl's keywords and the outline, by sigil;
// the list under the caret filtered as the user types; one candidate going in at once.

#include <chrono>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "MarkedEditHarness.h"
#include "editview/WordIndex.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessServices.h"
#include "resources/CommandIds.h"
#include "textbuffer/TextBuffer.h"

namespace
{
class CompleteWordTest : public CMarkedEditFixture
{
protected:
    std::vector<std::string> Items() { return ActiveView()->GetCompletionItems(); }
    CHeadlessPopupWindows& Popups() { return m_services.Popups(); }
};

TEST(WordIndex, KeepsWordsWithTheirSigilsAndMethodsAfterTheArrow)
{
    std::vector<std::string> words;
    const std::string line =
        "my ($x, @list, %h) = ($list[0], $h{k}, $obj->run(Foo::Bar->new), 42, 3x, _a);";
    ForEachCompletionWord(CCharStep(TextEncoding::Utf8), line.data(), static_cast<int>(line.size()),
                          [&](std::string_view w) { words.emplace_back(w); });
    EXPECT_EQ(words,
              (std::vector<std::string>{"my", "$x", "@list", "%h", "$list", "$list[", "$h", "$h{",
                                        "$obj", "->run", "run", "Foo::Bar", "->new", "new", "_a"}));
}

// A reading in slices cut by their deadline, started again on the way, ends with the words a
// reading at once finds.
TEST(WordIndex, AReadingCutByItsDeadlineFindsWhatAWholeReadingFinds)
{
    CTextBuffer text;
    text.CreateEmpty(CrlfDos);
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += "my $w" + std::to_string(i % 700) + " = f" + std::to_string(i) + "();\r\n";
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(text.InsertTextNoUndo(nullptr, 0, 0, lines.c_str(), endLine, endChar));
    const auto found = [](const CWordIndex& index, const char* prefix, int line)
    {
        std::vector<std::pair<std::string, int>> out;
        index.Find(prefix, line, out, [](const std::string&) { return true; });
        return out;
    };
    const auto past = CWordIndex::Clock::now() - std::chrono::seconds(1);
    CWordIndex sliced;
    // A step past its deadline still reads some lines: the reading always gets on.
    ASSERT_TRUE(text.InsertTextNoUndo(nullptr, 0, 0, "my $gone = 1;\r\n", endLine, endChar));
    const int first = sliced.Step(text, INT_MAX, past);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 3002);
    sliced.Step(text, INT_MAX, past);
    // The text changes; the restart reads it from the start, and the words read before that
    // it no longer holds are not offered.
    ASSERT_TRUE(text.DeleteTextNoUndo(nullptr, 0, 0, 1, 0));
    sliced.Restart();

    CWordIndex whole;
    EXPECT_EQ(whole.Step(text, INT_MAX), 3001);
    ASSERT_FALSE(whole.NeedsReading());
    int steps = 0;
    while (sliced.NeedsReading() && steps < 100)
    {
        sliced.Step(text, INT_MAX, past);
        ++steps;
    }
    EXPECT_FALSE(sliced.NeedsReading());
    EXPECT_GT(steps, 2);
    EXPECT_EQ(sliced.WordCount(), whole.WordCount());
    EXPECT_TRUE(found(sliced, "$go", 1500).empty());
    for (const char* prefix : {"$w1", "f29", "my"})
        EXPECT_EQ(found(sliced, prefix, 1500), found(whole, prefix, 1500)) << prefix;
}

TEST_F(CompleteWordTest, OneCandidateGoesInAtOnce)
{
    ExpectRows({
        {"my $counter = 1;\n$co|",
         Keys("Ctrl+Space"),
         "my $counter = 1;\n$counter|",
         {{"Complete Word", "my $counter = 1;\n$co|"}}},
        // Perl's keywords, and the menu item.
        {"wantar|", Keys("Ctrl+Space"), "wantarray|"},
        {"wantar|", {Command(ID_EDIT_COMPLETE_WORD)}, "wantarray|"},
        // After "->" the methods seen.
        {"$obj->render_page();\n$x->ren|", Keys("Ctrl+Space"),
         "$obj->render_page();\n$x->render_page|"},
        // After "@" arrays, after "%" hashes, though the same name is a scalar too.
        {"my (@items, %items_by_id, $items_left);\n@it|", Keys("Ctrl+Space"),
         "my (@items, %items_by_id, $items_left);\n@items|"},
        {"my (@items, %items_by_id, $items_left);\n%it|", Keys("Ctrl+Space"),
         "my (@items, %items_by_id, $items_left);\n%items_by_id|"},
        // UTF-8 words are words.
        {"my $gr\xC3\xBC\xC3\x9F_dich;\n$gr|", Keys("Ctrl+Space"),
         "my $gr\xC3\xBC\xC3\x9F_dich;\n$gr\xC3\xBC\xC3\x9F_dich|"},
    });
}

TEST_F(CompleteWordTest, SeveralShowInAListNearestFirstFilteredAsTheUserTypes)
{
    ASSERT_NE(OpenMarked("sub process_file {}\n\n\nsub process_line {}\nproc|\nsub process_all {}"),
              nullptr);
    Apply(Keys("Ctrl+Space"));
    ASSERT_TRUE(ActiveView()->IsCompletionShown());
    EXPECT_EQ(Items(), (std::vector<std::string>{"process_all", "process_line", "process_file"}));
    EXPECT_EQ(ActiveView()->GetCompletionSelection(), 0);
    // The list lies under the caret's row, where the word starts.
    auto live = Popups().Live();
    ASSERT_EQ(live.size(), 1u);
    const CPoint start = ActiveView()->TextPosToPoint(TextPos(0, 4));
    const CPoint origin = ActiveView()->GetHost()->ClientOrigin();
    EXPECT_EQ(live[0]->rcPlaced.left, origin.x + start.x);
    EXPECT_EQ(live[0]->rcPlaced.top, origin.y + start.y + ActiveView()->GetRowHeight());
    EXPECT_EQ(live[0]->rcPlaced.Height(), 3 * ActiveView()->GetRowHeight() + 2);

    // Typing narrows it; Backspace widens it again; the arrows choose; Enter takes.
    Apply({Type("ess_")});
    EXPECT_EQ(Items(), (std::vector<std::string>{"process_all", "process_line", "process_file"}));
    Apply({Type("l")});
    EXPECT_EQ(Items(), (std::vector<std::string>{"process_line"}));
    Apply(Keys("Backspace"));
    EXPECT_EQ(Items().size(), 3u);
    Apply(Keys("Down Down Down Up"));
    EXPECT_EQ(ActiveView()->GetCompletionSelection(), 1);
    Apply(Keys("Enter"));
    EXPECT_FALSE(ActiveView()->IsCompletionShown());
    EXPECT_TRUE(Popups().Live().empty());
    EXPECT_EQ(Marked(),
              "sub process_file {}\n\n\nsub process_line {}\nprocess_line|\nsub process_all {}");
    // Typing and completing are two undo steps.
    EXPECT_EQ(UndoDescription(), "Complete Word");
    CloseAll();

    // A click on an item takes it.
    ASSERT_NE(OpenMarked("$item_count $item_name\n$item|"), nullptr);
    Apply(Keys("Ctrl+Space"));
    live = Popups().Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(Items(), (std::vector<std::string>{"$item_count", "$item_name"}));
    const int row = ActiveView()->GetRowHeight();
    live[0]->host->MouseDown(CPoint(5, 1 + row + row / 2));
    live[0]->host->MouseUp(CPoint(5, 1 + row + row / 2));
    RunIdle();
    EXPECT_EQ(Marked(), "$item_count $item_name\n$item_name|");
    EXPECT_TRUE(Popups().Live().empty());
    CloseAll();

    // Tab takes the selection too; Escape closes and leaves the text; a key that moves the
    // caret closes the list and moves it; so does a word that matches nothing.
    const struct
    {
        std::vector<EditStep> steps;
        const char* after;
    } rows[] = {
        {Keys("Ctrl+Space Tab"), "$item_count $item_name\n$item_count|"},
        {Keys("Ctrl+Space Escape"), "$item_count $item_name\n$item|"},
        {Keys("Ctrl+Space Left"), "$item_count $item_name\n$ite|m"},
        {{Key("Ctrl+Space"), Type("x")}, "$item_count $item_name\n$itemx|"},
        {{Key("Ctrl+Space"), Type(" ")}, "$item_count $item_name\n$item |"},
    };
    for (const auto& row : rows)
    {
        ASSERT_NE(OpenMarked("$item_count $item_name\n$item|"), nullptr);
        Apply(row.steps);
        EXPECT_EQ(Marked(), row.after) << row.steps.back().name;
        EXPECT_FALSE(ActiveView()->IsCompletionShown()) << row.steps.back().name;
        EXPECT_TRUE(Popups().Live().empty()) << row.steps.back().name;
        CloseAll();
    }
}

TEST_F(CompleteWordTest, WordsComeFromEveryOpenTextAndTheOutline)
{
    ASSERT_NE(OpenDoc(WriteFile("other.pm", "package Other;\nsub fetch_remote_rows { }\n1;\n")),
              nullptr);
    ASSERT_NE(OpenMarked("my $x = fetch_|"), nullptr);
    EXPECT_EQ(Marked(), "my $x = fetch_|");
    Apply(Keys("Ctrl+Space"));
    EXPECT_EQ(Marked(), "my $x = fetch_remote_rows|");
    CloseAll();

    // The words of a closed text are not offered any more; an edit is read at the next idle
    // time.
    ASSERT_NE(OpenMarked("sub compute_total {}\ncomp|"), nullptr);
    Apply({Type("ute_t"), Key("Ctrl+Space")});
    EXPECT_EQ(Marked(), "sub compute_total {}\ncompute_total|");
    Apply({Type("\nmy $zebra_stripes;\n$zeb"), Key("Ctrl+Space")});
    EXPECT_EQ(Marked(), "sub compute_total {}\ncompute_total\nmy $zebra_stripes;\n$zebra_stripes|");
    CloseAll();
    ASSERT_NE(OpenMarked("fetch_remote|"), nullptr);
    m_pFrame->SetMessageText("Ready");
    Apply(Keys("Ctrl+Space"));
    EXPECT_EQ(Marked(), "fetch_remote|");
    EXPECT_EQ(m_pHost->PaneText(0), "No completion for \"fetch_remote\".");
    CloseAll();
}

TEST_F(CompleteWordTest, ReadOnlyTextIsNotCompleted)
{
    ASSERT_NE(OpenMarked("my $counter;\n$cou|"), nullptr);
    ActiveDoc()->GetBuffer()->SetReadOnly(true);
    Apply(Keys("Ctrl+Space"));
    EXPECT_EQ(Marked(), "my $counter;\n$cou|");
    EXPECT_FALSE(ActiveView()->IsCompletionShown());
    EXPECT_FALSE(CommandUI(ID_EDIT_COMPLETE_WORD).m_bEnabled);
    CloseAll();
}
} // namespace
