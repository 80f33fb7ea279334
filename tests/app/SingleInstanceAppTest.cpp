// The single instance: the instance name, the per-user lock and the hand-over of a later
// start's files to the running instance.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SingleInstanceApp.h"
#include "platform/Frame.h"
#include "platform/headless/HeadlessInstance.h"
#include "platform/headless/HeadlessMsgBox.h"
#include "platform/headless/HeadlessProcess.h"

namespace
{
// Keeps what reaches it instead of opening documents.
class CRecordingApp : public CSingleInstanceApp
{
public:
    void OnInstanceMessage(const InstanceMessage& message) override
    {
        m_received.push_back(message);
    }
    std::vector<InstanceMessage> m_received;
};

// Opens nothing, but keeps what it was asked to open.
class COpeningApp : public CSingleInstanceApp
{
public:
    CDocument* OpenDocumentFile(const char* path) override
    {
        m_opened.push_back(path);
        return nullptr;
    }
    std::vector<std::string> m_opened;
};

class CCopyDataFrame : public CFrameWnd
{
public:
    bool OnCopyData(CWnd* pWnd, const COPYDATASTRUCT* data) override
    {
        (void)pWnd;
        m_texts.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return false;
    }
    std::vector<std::string> m_texts;
};

class CFailingClassApp : public CSingleInstanceApp
{
protected:
    bool RegisterInstanceClass(const std::string&, HICON, HCURSOR) override { return false; }
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    SingleInstanceTest() { SetMessageBoxes(&m_boxes); }
    ~SingleInstanceTest() override { SetMessageBoxes(nullptr); }

    CHeadlessProcessScope m_process;
    CHeadlessInstanceScope m_instances;
    CScriptedMessageBoxes m_boxes;
};
} // namespace

TEST(InstanceClassName, FiveFieldsWhenIconOrCursorExists)
{
    struct Case
    {
        HICON icon;
        HCURSOR cursor;
        const char* expected;
    };
    const Case cases[] = {
        {0x1006F, 0, "Tarnel:400000:8:0:0"},     // the program: icon 111, no arrow of its own
        {0, 0x2ABCD, "Tarnel:400000:8:2abcd:0"}, // the cursor is in the name, the icon never
        {0x1006F, 0x2ABCD, "Tarnel:400000:8:2abcd:0"},
        {0, 0, "Tarnel:400000:8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeInstanceClassName("Tarnel", kProgramInstance, CS_DBLCLKS, c.icon, c.cursor),
                  c.expected);
}

TEST_F(SingleInstanceTest, FirstStartHoldsTheLockNamedByTheInstanceClass)
{
    CRecordingApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    EXPECT_EQ(app.GetInstanceClassName(), "Tarnel:400000:8:0:0");
    EXPECT_EQ(m_instances.Get().m_lockNames, std::vector<std::string>{"Tarnel:400000:8:0:0"});
    EXPECT_TRUE(m_instances.Get().IsHeld("Tarnel:400000:8:0:0"));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SingleInstanceTest, WithoutTheIconTheNameHasThreeFields)
{
    m_process.Get().m_resources.clear();
    CRecordingApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    EXPECT_EQ(app.GetInstanceClassName(), "Tarnel:400000:8");
}

TEST_F(SingleInstanceTest, LaterStartHandsItsFilesOverAsAbsolutePathsAndIsRefused)
{
    CRecordingApp first;
    ASSERT_TRUE(first.RegisterInstance(111));

    CRecordingApp second;
    second.SetCommandLine({"--nologo", "script.pl", "/abs/../abs/lib.pm", "--", "-dash.pl"});
    EXPECT_FALSE(second.RegisterInstance(111));

    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(first.m_received.size(), 1u);
    EXPECT_EQ(first.m_received[0].m_aFiles,
              (std::vector<std::string>{cwd + "/script.pl", "/abs/lib.pm", cwd + "/-dash.pl"}));
    EXPECT_EQ(first.m_received[0].m_strText, "");
    EXPECT_TRUE(second.m_received.empty());
    // The refused start holds nothing; the first keeps its lock.
    EXPECT_TRUE(m_instances.Get().IsHeld("Tarnel:400000:8:0:0"));
}

TEST_F(SingleInstanceTest, LaterStartWithoutFilesStillReachesTheRunningInstance)
{
    CRecordingApp first;
    ASSERT_TRUE(first.RegisterInstance(111));
    CRecordingApp second;
    EXPECT_FALSE(second.RegisterInstance(111));
    ASSERT_EQ(first.m_received.size(), 1u); // which brings its window forward
    EXPECT_TRUE(first.m_received[0].m_aFiles.empty());
}

TEST_F(SingleInstanceTest, DestroyingTheApplicationReleasesTheLock)
{
    {
        CRecordingApp first;
        ASSERT_TRUE(first.RegisterInstance(111));
    }
    EXPECT_FALSE(m_instances.Get().IsHeld("Tarnel:400000:8:0:0"));
    CRecordingApp next;
    EXPECT_TRUE(next.RegisterInstance(111));
}

TEST_F(SingleInstanceTest, LockThatCannotBeMadeDoesNotStopTheStart)
{
    m_instances.Get().m_bFailLocks = true;
    CRecordingApp app;
    EXPECT_TRUE(app.RegisterInstance(111));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SingleInstanceTest, FailedClassRegistrationIsReported)
{
    CFailingClassApp app;
    EXPECT_FALSE(app.RegisterInstance(111));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "Failed to register window class!");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(SingleInstanceTest, ReceivedTextIsShownWhenThereIsNoMainWindowYet)
{
    CSingleInstanceApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    InstanceMessage message;
    message.m_strText = "hello from a later start";
    ASSERT_TRUE(m_instances.Get().SendToInstance(app.GetInstanceClassName(), message));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "hello from a later start");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_TYPEMASK, MB_OK);
}

TEST_F(SingleInstanceTest, RunningInstanceOpensTheFilesAndGivesTheTextToItsMainFrame)
{
    COpeningApp app;
    CCopyDataFrame frame;
    app.m_pMainWnd = &frame;
    ASSERT_TRUE(app.RegisterInstance(111));
    const std::string text("two\0parts", 9);
    ASSERT_TRUE(m_instances.Get().SendToInstance(app.GetInstanceClassName(),
                                                 InstanceMessage{{"/a/x.pl", "/b/y.pm"}, text}));
    EXPECT_EQ(app.m_opened, (std::vector<std::string>{"/a/x.pl", "/b/y.pm"}));
    EXPECT_EQ(frame.m_texts, std::vector<std::string>{text}); // every byte, at its length
    EXPECT_TRUE(m_boxes.Shown().empty());
    app.m_pMainWnd = nullptr;
}
