// The whole program and the files of its documents on disk: coming back to the main window
// looks at every open file, whether or not a change was reported.

#include <cstdio>

#include "EditorAppHarness.h"
#include "perl/PerlDoc.h"

namespace
{
class FilesOnDiskAppTest : public CEditorAppFixture
{
protected:
    static std::string Text(CPerlDoc* doc)
    {
        std::string out;
        const int last = doc->m_buffer.GetLineCount() - 1;
        doc->m_buffer.GetText(0, 0, last, doc->m_buffer.GetLineLength(last), out, "\n");
        return out;
    }
};
} // namespace

TEST_F(FilesOnDiskAppTest, ActivatingTheMainWindowLooksAtEveryFile)
{
    const std::string a = WriteFile("a.pl", "a\n");
    const std::string b = WriteFile("b.pl", "b\n");
    ASSERT_TRUE(Start({a, b}));
    CPerlDoc* docA = PerlDocAt(a);
    CPerlDoc* docB = PerlDocAt(b);
    ASSERT_TRUE(docA && docB);
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(docB->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    const std::string temp = a + ".new";
    WriteFile("a.pl.new", "a changed\n");
    ASSERT_EQ(std::rename(temp.c_str(), a.c_str()), 0);
    ASSERT_EQ(std::remove(b.c_str()), 0);

    // Nothing was reported: the activation alone finds both.
    m_boxes.QueueAnswer(IDOK);
    Host()->ActivateByUser();
    EXPECT_EQ(Text(docA), "a changed\n");
    EXPECT_FALSE(docA->IsModified());
    EXPECT_NE(Host()->PaneText(0).find("a.pl was changed by another program"), std::string::npos);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.find(b + " was deleted or moved"), std::string::npos);
    EXPECT_EQ(Text(docB), "#b\n");
    EXPECT_TRUE(docB->IsModified());

    Host()->ActivateByUser(false);
    Host()->ActivateByUser();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}
