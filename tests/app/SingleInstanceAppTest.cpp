// The single instance: the instance name, the per-user lock and the hand-over of a later
// start's files to the running instance.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../ScopedEnvironment.h"
#include "app/SingleInstanceApp.h"
#include "framework/Frame.h"
#include "framework/MessageBoxBatch.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// Keeps what reaches it instead of opening documents.
class CRecordingApp : public CSingleInstanceApp
{
public:
    // Takes the place of the normal handling, so no file is opened and no text shown, and a test
    // sees messages just as they arrive.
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
    // Replaces the last step alone: messages still pass through the application's own checks and
    // queue before a path gets here. The null result stands for a file that gave no document.
    CDocument* OpenCommandLineFile(const char* path) override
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
        // Built from pointer and length, because the data may contain NUL bytes and need not end
        // with one.
        m_texts.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
        return false;
    }
    std::vector<std::string> m_texts;
};

// Makes the class registration step fail, to reach the error path of RegisterInstance.
class CFailingClassApp : public CSingleInstanceApp
{
protected:
    bool RegisterInstanceClass(const std::string&, HICON, HCURSOR) override { return false; }
};

// Fails every file with a notice, as a document that cannot be read does.
class CFailingOpenApp : public CSingleInstanceApp
{
public:
    // The notice is raised while the application is opening a message's files, which lets the
    // tests see how several such notices are gathered into one box.
    CDocument* OpenCommandLineFile(const char* path) override
    {
        m_opened.push_back(path);
        AfxMessageBox(std::string("The file ") + path + " could not be opened.",
                      MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    std::vector<std::string> m_opened;
};

// Pins the display to X display :0 with no Wayland, so the instance name does not depend on the
// desktop the tests run on. The services are made after the environment is set, and m_boxes refers
// into them, so the order of the members matters.
class SingleInstanceTest : public ::testing::Test
{
protected:
    CScopedEnvironment m_wayland{"WAYLAND_DISPLAY", nullptr};
    CScopedEnvironment m_display{"DISPLAY", ":0"};
    CHeadlessServicesScope m_services;
    CScriptedMessageBoxes& m_boxes = m_services.Boxes();
};

// The instance class name, an @ and the name of the display. The display part is "x11:" followed
// by ":0", hence the two colons.
const char* const kLockName = "Tarnel:400000:8:0:0@x11::0";
} // namespace

TEST(InstanceClassName, FiveFieldsWhenIconOrCursorExists)
{
    struct Case
    {
        HICON icon;
        HCURSOR cursor;
        const char* expected;
    };
    // The fields are the name, the instance in hexadecimal, the class style (CS_DBLCLKS is 8), the
    // cursor in hexadecimal and a 0. With neither icon nor cursor the last two are left out; an
    // icon alone brings them in with a cursor of 0.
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
    EXPECT_EQ(m_services.Instance().m_lockNames, std::vector<std::string>{kLockName});
    EXPECT_TRUE(m_services.Instance().IsHeld(kLockName));
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SingleInstanceTest, WithoutTheIconTheNameHasThreeFields)
{
    // Without resources icon 111 cannot be loaded, and there is no cursor either, so the short
    // form of the name is used.
    m_services.Process().m_resources.clear();
    CRecordingApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    EXPECT_EQ(app.GetInstanceClassName(), "Tarnel:400000:8");
}

TEST_F(SingleInstanceTest, LaterStartHandsItsFilesOverAsAbsolutePathsAndIsRefused)
{
    CRecordingApp first;
    ASSERT_TRUE(first.RegisterInstance(111));

    CRecordingApp second;
    // The switch is not passed on, and after "--" a word that begins with a dash is a file name.
    second.SetCommandLine({"--nologo", "script.pl", "/abs/../abs/lib.pm", "--", "-dash.pl"});
    // False tells the caller to end this start, because the running instance has taken over its
    // files.
    EXPECT_FALSE(second.RegisterInstance(111));

    // The running instance may have another current directory, so relative names are completed
    // with that of the later start, and "/abs/../abs" is reduced to "/abs".
    const std::string cwd = std::filesystem::current_path().string();
    ASSERT_EQ(first.m_received.size(), 1u);
    EXPECT_EQ(first.m_received[0].m_aFiles,
              (std::vector<std::string>{cwd + "/script.pl", "/abs/lib.pm", cwd + "/-dash.pl"}));
    EXPECT_EQ(first.m_received[0].m_strText, "");
    EXPECT_TRUE(second.m_received.empty());
    // The refused start holds nothing; the first keeps its lock.
    EXPECT_TRUE(m_services.Instance().IsHeld(kLockName));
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
        // The inner block ends the first application's life before the lock is looked at.
        CRecordingApp first;
        ASSERT_TRUE(first.RegisterInstance(111));
    }
    EXPECT_FALSE(m_services.Instance().IsHeld(kLockName));
    CRecordingApp next;
    EXPECT_TRUE(next.RegisterInstance(111));
}

TEST_F(SingleInstanceTest, LockThatCannotBeMadeDoesNotStopTheStart)
{
    m_services.Instance().m_bFailLocks = true;
    CRecordingApp app;
    // Without a lock the program cannot tell whether it is the first, and it starts anyway, with
    // no message.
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
    // The plain class is used so that its own message handling runs; m_pMainWnd is not set, which
    // sends the text to a message box.
    CSingleInstanceApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    InstanceMessage message;
    message.m_strText = "hello from a later start";
    ASSERT_TRUE(m_services.Instance().SendToInstance(kLockName, message));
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
    // Three letters, a NUL and five letters make 9 bytes; without the length the string would end
    // after "two".
    const std::string text("two\0parts", 9);
    ASSERT_TRUE(m_services.Instance().SendToInstance(
        kLockName, InstanceMessage{{"/a/x.pl", "/b/y.pm"}, text}));
    EXPECT_EQ(app.m_opened, (std::vector<std::string>{"/a/x.pl", "/b/y.pm"}));
    EXPECT_EQ(frame.m_texts, std::vector<std::string>{text}); // every byte, at its length
    EXPECT_TRUE(m_boxes.Shown().empty());
    // The frame was declared after the application and is destroyed before it, so the pointer is
    // cleared first.
    app.m_pMainWnd = nullptr;
}

TEST(InstanceDisplay, TheDisplayNamesTheInstance)
{
    struct Case
    {
        const char* wayland;
        const char* x;
        const char* expected;
    };
    // A non-empty Wayland display wins. Otherwise the X display counts, without its screen number
    // and with the host "unix" treated as local: "unix:3.0" gives "x11::3". With neither set the
    // name is empty.
    const Case cases[] = {
        {"wayland-1", ":0", "wayland:wayland-1"}, // X programs on Wayland share its display
        {nullptr, ":0", "x11::0"},
        {nullptr, ":0.1", "x11::0"}, // another screen of the same display
        {"", "unix:3.0", "x11::3"},
        {nullptr, "localhost:10.0", "x11:localhost:10"}, // ssh with X forwarding
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        CScopedEnvironment wayland("WAYLAND_DISPLAY", c.wayland);
        CScopedEnvironment x("DISPLAY", c.x);
        EXPECT_EQ(InstanceDisplayName(), c.expected) << (c.x ? c.x : "-");
    }
}

TEST_F(SingleInstanceTest, EachDisplayHasItsOwnInstance)
{
    CRecordingApp first;
    ASSERT_TRUE(first.RegisterInstance(111));
    {
        // Replaces the display for this block alone; the first instance keeps the lock it made
        // under :0.
        CScopedEnvironment other("DISPLAY", "localhost:11.0");
        CRecordingApp onOther;
        EXPECT_TRUE(onOther.RegisterInstance(111));
        EXPECT_TRUE(m_services.Instance().IsHeld("Tarnel:400000:8:0:0@x11:localhost:11"));
        // Display :0 again with a screen number, which is dropped, so this start meets the first
        // instance and hands its file over.
        CScopedEnvironment sameAsFirst("DISPLAY", ":0.0");
        CRecordingApp later;
        later.SetCommandLine({"/a.pl"});
        EXPECT_FALSE(later.RegisterInstance(111));
    }
    ASSERT_EQ(first.m_received.size(), 1u);
    EXPECT_EQ(first.m_received[0].m_aFiles, std::vector<std::string>{"/a.pl"});
}

TEST_F(SingleInstanceTest, LaterStartThatCannotHandOverOpensItsFilesItself)
{
    // The lock is held, but its channel takes nothing (a running instance that lost it).
    std::unique_ptr<IInstanceLock> held;
    // Taking the lock without listening on it makes a holder that no message can reach.
    ASSERT_EQ(m_services.Instance().CreateInstanceLock(kLockName, held),
              InstanceLockResult::Acquired);
    CRecordingApp later;
    later.SetCommandLine({"/a.pl"});
    // The start goes ahead after one failed attempt to send; otherwise its file would be opened by
    // nobody.
    EXPECT_TRUE(later.RegisterInstance(111));
    EXPECT_EQ(m_services.Instance().m_sent.size(), 1u);
}

TEST_F(SingleInstanceTest, ManyFilesAreHandedOverInSeveralMessages)
{
    CRecordingApp first;
    ASSERT_TRUE(first.RegisterInstance(111));
    std::vector<std::string> args;
    for (int i = 0; i < 600; ++i)
        args.push_back("/f/" + std::to_string(i) + ".pl");
    // One character over the longest path allowed, with its leading slash. Leaving it out must not
    // hold back the other files.
    args.push_back("/" + std::string(kMaxInstancePath, 'x')); // opens nowhere: not sent
    CRecordingApp later;
    later.SetCommandLine(args);
    EXPECT_FALSE(later.RegisterInstance(111));
    // At 256 files a message, 600 files make 256, 256 and 88.
    ASSERT_EQ(first.m_received.size(), 3u);
    EXPECT_EQ(first.m_received[0].m_aFiles.size(), 256u);
    EXPECT_EQ(first.m_received[2].m_aFiles.size(), 88u);
    EXPECT_EQ(first.m_received[2].m_aFiles.back(), "/f/599.pl");
}

TEST_F(SingleInstanceTest, FilesThatCannotBeOpenedAreReportedInOneBox)
{
    CFailingOpenApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    ASSERT_TRUE(m_services.Instance().SendToInstance(kLockName, {{"/d", "/e", "/d"}, ""}));
    // The repeated path is tried again, but its notice, being the same text, appears once in the
    // box.
    EXPECT_EQ(app.m_opened, (std::vector<std::string>{"/d", "/e", "/d"}));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              "The file /d could not be opened.\n\nThe file /e could not be opened.");
    EXPECT_EQ(m_boxes.Shown()[0].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(SingleInstanceTest, MessagesArrivingWhileABoxIsShownWaitTheirTurn)
{
    CFailingOpenApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    // Each box's event loop lets more later starts in: two during the first box, then one
    // during each further box, forty in all.
    int depth = 0;
    int deepest = 0;
    int sent = 0;
    // Runs while a box is up, as the event loop of a real one would. The depth would reach 2 if a
    // message delivered here opened another box before the first had closed.
    m_boxes.m_whileShown = [&](const std::string&)
    {
        ++depth;
        deepest = std::max(deepest, depth);
        for (int n = sent == 0 ? 2 : 1; n > 0 && sent < 40; --n, ++sent)
            m_services.Instance().SendToInstance(kLockName, {{"/f" + std::to_string(sent)}, ""});
        --depth;
    };
    ASSERT_TRUE(m_services.Instance().SendToInstance(kLockName, {{"/first"}, ""}));
    EXPECT_EQ(deepest, 1); // never a box inside a box
    // The first file and the forty sent from inside the boxes.
    ASSERT_EQ(app.m_opened.size(), 41u);
    EXPECT_EQ(app.m_opened.front(), "/first");
    EXPECT_EQ(app.m_opened.back(), "/f39");
    // The two that came during the first box share the second one.
    ASSERT_EQ(m_boxes.Shown().size(), 40u);
    // One box for /first, one for /f0 and /f1 together, then one for each of the 38 files /f2 to
    // /f39, which makes 40.
    EXPECT_EQ(m_boxes.Shown()[1].text,
              "The file /f0 could not be opened.\n\nThe file /f1 could not be opened.");
    // The hook refers to local variables of this test and must not outlive them.
    m_boxes.m_whileShown = nullptr;
}

TEST_F(SingleInstanceTest, MessagesBeyondWhatALaterStartSendsAreDroppedSilently)
{
    COpeningApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    // The slash and kMaxInstancePath - 1 letters make a path of exactly the longest length
    // allowed.
    const std::string longest = "/" + std::string(kMaxInstancePath - 1, 'p');
    std::vector<std::string> most(kMaxInstanceFiles, "/m.pl");
    // Each message breaks one rule: a relative path, an empty one, one a character too long, one
    // with a NUL inside, one file too many, and one byte of text too many.
    const InstanceMessage refused[] = {
        {{"relative.pl"}, ""},
        {{""}, ""},
        {{longest + "p"}, ""},
        {{std::string("/nul\0.pl", 8)}, ""},
        {std::vector<std::string>(kMaxInstanceFiles + 1, "/m.pl"), ""},
        {{}, std::string(kMaxInstanceText + 1, 't')},
    };
    for (const InstanceMessage& m : refused)
        m_services.Instance().SendToInstance(kLockName, m);
    EXPECT_TRUE(app.m_opened.empty());
    EXPECT_TRUE(m_boxes.Shown().empty());
    // At the limits everything is taken.
    most[0] = longest;
    // The longest path, the greatest number of files and the longest text go in a single message,
    // so the limits hold together and not just one at a time.
    ASSERT_TRUE(m_services.Instance().SendToInstance(kLockName,
                                                     {most, std::string(kMaxInstanceText, 't')}));
    EXPECT_EQ(app.m_opened.size(), kMaxInstanceFiles);
    EXPECT_EQ(app.m_opened[0], longest);
    EXPECT_EQ(m_boxes.Shown().size(), 1u); // the text, without a main window
}

TEST_F(SingleInstanceTest, AFullQueueRefusesFilesAndTheirSenderOpensThemItself)
{
    CFailingOpenApp app;
    ASSERT_TRUE(app.RegisterInstance(111));
    bool bFilled = false;
    std::vector<std::string> laterLines;
    bool bLaterRan = false;
    bool bBareRan = true;
    m_boxes.m_whileShown = [&](const std::string&)
    {
        // Boxes shown later, while the queue is worked off, must not fill it again.
        if (bFilled)
            return;
        bFilled = true;
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(
                m_services.Instance().SendToInstance(kLockName, {{"/q" + std::to_string(i)}, ""}));
        // Nothing more fits: a start naming files runs itself, without the files it handed over.
        std::vector<std::string> args{"--nologo"};
        for (int i = 0; i < 300; ++i)
            args.push_back("/late/" + std::to_string(i));
        CSingleInstanceApp later;
        later.SetCommandLine(args);
        // The application is still busy with its first box and its queue holds 256 messages, so
        // the first message of this start is refused and none of its 300 files is taken.
        bLaterRan = later.RegisterInstance(111);
        laterLines = later.GetCommandLine();
        // A bare start is dropped and counted: it has nothing to open.
        CSingleInstanceApp bare;
        bBareRan = bare.RegisterInstance(111);
    };
    ASSERT_TRUE(m_services.Instance().SendToInstance(kLockName, {{"/missing"}, ""}));
    m_boxes.m_whileShown = nullptr;
    EXPECT_TRUE(bLaterRan);
    EXPECT_FALSE(bBareRan);
    // The refused start with files is not counted, since it opens them itself; the bare one is
    // lost and so is counted.
    EXPECT_EQ(app.DroppedInstanceMessages(), 1u);
    // The switch and the 300 files, still in their order.
    ASSERT_EQ(laterLines.size(), 301u);
    EXPECT_EQ(laterLines[0], "--nologo");
    EXPECT_EQ(laterLines[1], "/late/0");
    // Every queued file opens in the running instance, and none of the later start's.
    ASSERT_EQ(app.m_opened.size(), 257u);
    EXPECT_EQ(app.m_opened.back(), "/q255");
}

TEST_F(SingleInstanceTest, ALaterStartPartlyTakenOpensOnlyTheRest)
{
    // A running instance with room for one more message.
    std::unique_ptr<IInstanceLock> held;
    ASSERT_EQ(m_services.Instance().CreateInstanceLock(kLockName, held), InstanceLockResult::Acquired);
    int answered = 0;
    // Replies yes to the first message and no to those after it, so the sender learns that its
    // first 256 files were taken and the other 44 were not.
    held->Listen([&](const InstanceMessage&, const InstanceReply& reply)
                 { reply(answered++ == 0); });
    std::vector<std::string> args;
    for (int i = 0; i < 300; ++i)
        args.push_back("/p/" + std::to_string(i));
    // Stands after the first file, so the files handed over lie on both sides of it.
    args.insert(args.begin() + 1, "--");
    CSingleInstanceApp later;
    later.SetCommandLine(args);
    EXPECT_TRUE(later.RegisterInstance(111));
    // The files taken are removed from the command line and the "--" stays, so what follows it is
    // still read as file names.
    std::vector<std::string> rest{"--"};
    for (int i = 256; i < 300; ++i)
        rest.push_back("/p/" + std::to_string(i));
    EXPECT_EQ(later.GetCommandLine(), rest);
}
