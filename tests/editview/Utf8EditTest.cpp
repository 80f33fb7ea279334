// UTF-8 documents through the keys: a character of several bytes, a wide character or one with
// marks is stepped over, deleted and selected whole; an invalid byte is a character of its own.
// Positions in the marked texts are bytes.

#include <gtest/gtest.h>

#include "MarkedEditHarness.h"
#include "resources/CommandIds.h"

namespace
{
class Utf8EditTest : public CMarkedEditFixture
{
};

// é (2 bytes), € (3), 😀 (4), 中 (3, wide), e + U+0301 (a mark), and invalid bytes.
#define E2 "\xC3\xA9"
#define EURO "\xE2\x82\xAC"
#define EMOJI "\xF0\x9F\x98\x80"
#define WIDE "\xE4\xB8\xAD"
#define MARKED "e\xCC\x81"

TEST_F(Utf8EditTest, MovementStepsOverWholeCharacters)
{
    ExpectRows({
        {"a|" E2 "b", Keys("Right"), "a" E2 "|b"},
        {"a" E2 "|b", Keys("Left"), "a|" E2 "b"},
        {"|" EURO EMOJI, Keys("Right Right"), EURO EMOJI "|"},
        {EURO EMOJI "|", Keys("Left"), EURO "|" EMOJI},
        {"x|" MARKED "y", Keys("Right"), "x" MARKED "|y"},
        {"x" MARKED "|y", Keys("Left"), "x|" MARKED "y"},
        {"|" WIDE "a", Keys("Shift+Right"), "[" WIDE "|]a"},
        {"a" E2 "|", Keys("Shift+Left Shift+Left"), "[|a" E2 "]"},
        // Up and Down keep the screen column: the wide character takes two.
        {"ab|c\n" WIDE "x", Keys("Down"), "abc\n" WIDE "|x"},
        {"abc\n" WIDE "|x", Keys("Up"), "ab|c\n" WIDE "x"},
    });
}

TEST_F(Utf8EditTest, DeleteAndBackspaceTakeWholeCharacters)
{
    ExpectRows({
        {"a|" EMOJI "b", Keys("Delete"), "a|b"},
        {"a" EMOJI "|b", Keys("Backspace"), "a|b"},
        {"x" MARKED "|", Keys("Backspace"), "x|"},
        {"|" WIDE WIDE, Keys("Delete"), "|" WIDE},
    });
}

TEST_F(Utf8EditTest, WordsHoldLettersOfEveryScript)
{
    ExpectRows({
        {"|caf" E2 " na\xC3\xAFve", Keys("Ctrl+Right"), "caf" E2 " |na\xC3\xAFve"},
        {"\xCE\xB1\xCE\xB2\xCE\xB3 x|", Keys("Ctrl+Left Ctrl+Left"), "|\xCE\xB1\xCE\xB2\xCE\xB3 x"},
        {"|" WIDE WIDE "+1", Keys("Ctrl+Right"), WIDE WIDE "|+1"},
    });
}

TEST_F(Utf8EditTest, TypingInsertsTheBytesOfOneCharacter)
{
    ExpectRows({
        {"a|b", {Type(EURO)}, "a" EURO "|b"},
        {"a|" EMOJI "b", {Key("Insert"), Type(E2)}, "a" E2 "|b"},
        // Several characters at once go in one by one, in one group.
        {"a|b", {Type(WIDE EMOJI E2)}, "a" WIDE EMOJI E2 "|b", {{"Typing", "a|b"}}},
        {"a|" WIDE EMOJI "bc", {Key("Insert"), Type(EMOJI WIDE)}, "a" EMOJI WIDE "|bc"},
        // A mark typed after its letter makes one character with it.
        {"x|", {Type("e"), Type("\xCC\x81"), Key("Left")}, "x|" MARKED},
        // A sequence broken off by a plain byte loses nothing; each stray byte is a character
        // of its own, so in overwrite mode it takes the place of one.
        {"a|b", {Type("\xE4\xB8z")}, "a\xE4\xB8z|b"},
        {"a|bcde", {Key("Insert"), Type("\xE4\xB8z")}, "a\xE4\xB8z|e"},
    });
}

TEST_F(Utf8EditTest, TheOverwriteBlockCoversAWideCharacterWhole)
{
    CPerlView* view = OpenMarked("a|" WIDE "b");
    ASSERT_NE(view, nullptr);
    CHeadlessWindowHost* host = ActiveViewHost();
    ASSERT_NE(host, nullptr);
    host->Focus(true);
    Apply(Keys("Insert"));
    EXPECT_EQ(host->m_caret.Size().cx, 2 * view->GetColumnWidth());
    Apply(Keys("Right"));
    EXPECT_EQ(host->m_caret.Size().cx, view->GetColumnWidth());
    CloseAll();
}

// A file that is not valid UTF-8 opens as Windows-1252; the menu item reads the same bytes as
// UTF-8, where each stray byte is one character between whole ones.
TEST_F(Utf8EditTest, InvalidBytesAreCharactersOfTheirOwn)
{
    const EditStep asUtf8 = Command(ID_VIEW_TOGGLE_ENCODING);
    ExpectRows({
        {"|\xE9" E2, {asUtf8, Key("Right"), Key("Right")}, "\xE9" E2 "|"},
        {E2 "\x80|x", {asUtf8, Key("Left"), Key("Left")}, "|" E2 "\x80x"},
        {"a\xE2\x82|", {asUtf8, Key("Backspace")}, "a\xE2|"},
        {"|\xF0\x9F\x98" E2, {asUtf8, Key("Shift+Right")}, "[\xF0|]\x9F\x98" E2},
    });
}

// Typed text arrives as UTF-8. In a Windows-1252 document a character the code page holds goes
// in as its byte; one it lacks goes in as "?", and the status bar says why.
#define SNOWMAN "\xE2\x98\x83"
TEST_F(Utf8EditTest, TypingInWindows1252TakesTheCodePageOrAQuestionMark)
{
    const std::string said = SNOWMAN " cannot be written in Windows-1252; inserted ?";
    struct Row
    {
        const char* typed;
        const char* after;
        bool told;
    } rows[] = {
        {E2 EURO, "\xE9\xE9\x80|", false},
        {SNOWMAN, "\xE9?|", true},
        {"a" EMOJI SNOWMAN "b",
         "\xE9"
         "a??b|",
         true},
        {"?", "\xE9?|", false},
        // A stray byte is a byte of the code page, as before.
        {"\xFC", "\xE9\xFC|", false},
    };
    for (const Row& row : rows)
    {
        ASSERT_NE(OpenMarked("\xE9|"), nullptr);
        m_pFrame->SetMessageText("Ready");
        Apply({Type(row.typed)});
        EXPECT_EQ(Marked(), row.after) << row.typed;
        EXPECT_EQ(m_pHost->PaneText(0), row.told ? said : "Ready") << row.typed;
        CloseAll();
    }
}

// Another program's text arrives as UTF-8 by paste, middle click or drop; a Windows-1252
// document takes it as typed text: its bytes where the code page has them, "?" for the rest,
// and the status bar names the first character it could not hold.
TEST_F(Utf8EditTest, PasteAndDropInWindows1252TakeTheCodePageOrAQuestionMark)
{
    const std::string said = SNOWMAN " cannot be written in Windows-1252; inserted ?";
    struct Row
    {
        const char* foreign;
        const char* inserted;
        bool told;
    } rows[] = {
        {E2 EURO, "\xE9\x80", false},
        {"a" SNOWMAN "b" EMOJI, "a?b?", true},
    };
    enum class How
    {
        Paste,
        Middle,
        Drop,
    };
    for (const How how : {How::Paste, How::Middle, How::Drop})
        for (const Row& row : rows)
        {
            CPerlView* view = OpenMarked("\xE9|");
            ASSERT_NE(view, nullptr);
            m_pFrame->SetMessageText("Ready");
            const CPoint at = view->TextPosToPoint(TextPos(1, 0));
            const CPoint end(at.x + 1, at.y + 1);
            if (how == How::Paste)
            {
                m_clipboard.SetForeignText(ClipboardTarget::Clipboard, row.foreign);
                Apply({Command(ID_EDIT_PASTE)});
            }
            else if (how == How::Middle)
            {
                m_clipboard.SetForeignText(ClipboardTarget::Primary, row.foreign);
                ActiveViewHost()->MouseDown(end, MouseButton::Middle);
                ActiveViewHost()->MouseUp(end, MouseButton::Middle);
            }
            else
            {
                CMemoryDataObject data(row.foreign);
                data.SetFromOtherProgram(true);
                m_dragDrop.DropOn(view, data, 0, end);
            }
            // A drop selects what it inserted.
            const std::string after = how == How::Drop ? "\xE9[" + std::string(row.inserted) + "|]"
                                                       : "\xE9" + std::string(row.inserted) + "|";
            EXPECT_EQ(Marked(), after) << int(how) << " " << row.foreign;
            EXPECT_EQ(m_pHost->PaneText(0), row.told ? said : "Ready")
                << int(how) << " " << row.foreign;
            CloseAll();
        }
}

TEST_F(Utf8EditTest, EncodingDecidedAtLoadAndSwitchedWithoutChangingBytes)
{
    CPerlView* view = OpenMarked("caf" E2 "|");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CommandText(ID_INDICATOR_ENCODING), "UTF-8");
    EXPECT_EQ(CommandText(ID_INDICATOR_POSITION), "Ln 1, Col 5");
    m_pHost->Click(ID_VIEW_TOGGLE_ENCODING);
    RunIdle();
    EXPECT_EQ(CommandText(ID_INDICATOR_ENCODING), "Windows-1252");
    EXPECT_EQ(CommandText(ID_INDICATOR_POSITION), "Ln 1, Col 6");
    EXPECT_EQ(Marked(), "caf" E2 "|");
    EXPECT_FALSE(ActiveDoc()->IsModified());
    CloseAll();

    ASSERT_NE(OpenMarked("caf\xE9|"), nullptr);
    EXPECT_EQ(CommandText(ID_INDICATOR_ENCODING), "Windows-1252");
    EXPECT_EQ(CommandText(ID_VIEW_TOGGLE_ENCODING), "&Reopen as UTF-8");
    CloseAll();
}
} // namespace
