// Navigating the program: Go to Definition through the open documents, the project's files
// and @INC; Open Module through a project's lib and t/lib and Perl's own folders; Back and
// Forward across documents, a closed one among them; and the history's own rules.

#include <chrono>
#include <thread>

#include "EditorAppHarness.h"
#include "app/NavigationHistory.h"
#include "app/PerlDocPages.h"
#include "framework/Frame.h"
#include "perl/PerlView.h"
#include "platform/headless/HeadlessWindowHost.h"
#include "resources/CommandIds.h"

namespace
{
class NavigationTest : public CEditorAppFixture
{
protected:
    CPerlView* View() const
    {
        return Frame() ? dynamic_cast<CPerlView*>(Frame()->GetActiveView()) : nullptr;
    }
    std::string ActivePath() const
    {
        CPerlView* view = View();
        return view && view->GetDocument() ? view->GetDocument()->GetPathName() : std::string();
    }
    int CaretLine() const { return View() ? View()->GetCaretTextPos().y : -1; }
    // Puts the caret on the first `word` of the active document, after `skip` characters of it.
    void CaretOn(const std::string& word, int skip = 1)
    {
        CPerlView* view = View();
        ASSERT_NE(view, nullptr);
        for (int line = 0; line < view->GetLineCount(); ++line)
        {
            const std::string text(view->GetLineChars(line),
                                   static_cast<std::size_t>(view->GetLineLength(line)));
            const std::size_t at = text.find(word);
            if (at != std::string::npos)
            {
                view->MoveCaretTo(TextPos(static_cast<int>(at) + skip, line));
                return;
            }
        }
        FAIL() << word << " is not in " << ActivePath();
    }
    void Activate(const std::string& path)
    {
        CPerlDoc* doc = PerlDocAt(path);
        ASSERT_NE(doc, nullptr) << path;
        CPerlView* view = dynamic_cast<CPerlView*>(doc->GetViews().front());
        if (auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()))
            Frame()->MDIActivate(child);
        ASSERT_EQ(ActivePath(), path);
    }
    // Lets @INC's perl and the background search finish, as the event loop would.
    void FinishSearches()
    {
        for (int i = 0; i < 1000; ++i)
        {
            // A child that ends may start the search: the search is looked at after it.
            const bool children = m_services.Children().Pump(10);
            Host()->FireTimer(kDefinitionTimerId);
            if (!children && !Frame()->IsDefinitionSearchRunning())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        RunIdle();
    }
    std::string Status() const { return Host()->PaneText(0); }

    // A small distribution: a script, its modules in lib/ and t/lib.
    std::string MakeProject()
    {
        fs::create_directories(m_dir / "proj/lib/My");
        fs::create_directories(m_dir / "proj/t/lib/T");
        fs::create_directories(m_dir / "proj/bin");
        WriteFile("proj/Makefile.PL", "use ExtUtils::MakeMaker;\n");
        WriteFile("proj/lib/My/Util.pm",
                  "package My::Util;\nuse strict;\n\nsub helper {\n    return 1;\n}\n\n1;\n");
        WriteFile("proj/lib/My/Other.pm", "package My::Other;\n\nsub other { 2 }\n\n1;\n");
        WriteFile("proj/t/lib/T/Helper.pm", "package T::Helper;\n1;\n");
        return WriteFile("proj/bin/run.pl",
                         "use My::Util;\nuse T::Helper;\nuse File::Temp;\nuse No::Such::Module;\n"
                         "my $count = 0;\nhelper();\nother();\nprint \"helper\";\nmissing();\n"
                         "My::Util->helper;\n$count++;\n");
    }
};
} // namespace

TEST(NavigationHistory, WorksLikeABrowsersHistory)
{
    CNavigationHistory history;
    const auto open = [](int) { return true; };
    NavigationPlace to;
    EXPECT_FALSE(history.Back({1, 0, 0}, open, to));
    history.Record({1, 10, 0});
    history.Record({1, 10, 0}); // the same place twice is kept once
    history.Record({2, 5, 3});
    ASSERT_TRUE(history.Back({3, 1, 0}, open, to));
    EXPECT_EQ(to, (NavigationPlace{2, 5, 3}));
    ASSERT_TRUE(history.Back(to, open, to));
    EXPECT_EQ(to, (NavigationPlace{1, 10, 0}));
    EXPECT_FALSE(history.Back(to, open, to));
    ASSERT_TRUE(history.Forward({1, 10, 0}, open, to));
    EXPECT_EQ(to, (NavigationPlace{2, 5, 3}));
    ASSERT_TRUE(history.Forward(to, open, to));
    EXPECT_EQ(to, (NavigationPlace{3, 1, 0}));
    // A new jump after going back forgets the way forward.
    ASSERT_TRUE(history.Back({3, 1, 0}, open, to));
    history.Record({2, 9, 0});
    EXPECT_FALSE(history.CanGoForward());
}

TEST(NavigationHistory, KeepsTheLastHundredAndPassesOverClosedDocuments)
{
    CNavigationHistory history;
    for (int i = 0; i < 150; ++i)
        history.Record({1, i, 0});
    EXPECT_EQ(history.BackCount(), CNavigationHistory::MaxPlaces);
    NavigationPlace to;
    NavigationPlace at{1, 999, 0};
    int steps = 0;
    while (history.Back(at, nullptr, to))
    {
        at = to;
        ++steps;
    }
    EXPECT_EQ(steps, 100);
    EXPECT_EQ(at.line, 50);

    CNavigationHistory mixed;
    mixed.Record({1, 1, 0});
    mixed.Record({2, 2, 0});
    mixed.Record({2, 3, 0});
    ASSERT_TRUE(mixed.Back(
        {1, 7, 0}, [](int serial) { return serial != 2; }, to));
    EXPECT_EQ(to, (NavigationPlace{1, 1, 0}));
    mixed.Record({1, 5, 0});
    mixed.Record({2, 4, 0});
    mixed.DropDocument(2);
    EXPECT_EQ(mixed.BackCount(), 1U);
}

TEST_F(NavigationTest, GoToDefinitionThroughOpenDocumentsProjectFilesAndBack)
{
    const std::string script = MakeProject();
    const std::string other = (m_dir / "proj/lib/My/Other.pm").string();
    const std::string util = (m_dir / "proj/lib/My/Util.pm").string();
    ASSERT_TRUE(Start({"--nologo", other, script}));
    Activate(script);

    // In another open document: at once.
    CaretOn("other();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    EXPECT_EQ(ActivePath(), other);
    EXPECT_EQ(CaretLine(), 2);
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_BACK));
    EXPECT_EQ(ActivePath(), script);
    EXPECT_EQ(CaretLine(), 6);
    EXPECT_EQ(View()->GetCaretTextPos().x, 1);

    // In a file of the project that is not open: found in the background, then opened.
    CaretOn("helper();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    FinishSearches();
    EXPECT_EQ(ActivePath(), util);
    EXPECT_EQ(CaretLine(), 3);
    // A class method goes to the sub of that class.
    Activate(script);
    CaretOn("My::Util->helper", 11);
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    FinishSearches();
    EXPECT_EQ(ActivePath(), util);
    EXPECT_EQ(CaretLine(), 3);

    // A variable: its declaration in the same text.
    Activate(script);
    CaretOn("$count++");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    EXPECT_EQ(CaretLine(), 4);

    // Nothing defines it anywhere, or the caret is in a string.
    CaretOn("missing();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    FinishSearches();
    EXPECT_EQ(ActivePath(), script);
    EXPECT_EQ(Status(), "No definition of missing found");
    CaretOn("\"helper\"", 2);
    const int line = CaretLine();
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    FinishSearches();
    EXPECT_EQ(ActivePath(), script);
    EXPECT_EQ(CaretLine(), line);
}

TEST_F(NavigationTest, BackAndForwardAcrossDocumentsDropAClosedOne)
{
    const std::string script = MakeProject();
    const std::string other = (m_dir / "proj/lib/My/Other.pm").string();
    ASSERT_TRUE(Start({"--nologo", other, script}));
    Activate(script);
    Frame()->GetHistory() = CNavigationHistory();

    CaretOn("other();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION)); // script:6 -> other:2
    View()->JumpToLine(4);                          // other:2 -> other:4, within the document
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_BACK));
    EXPECT_EQ(ActivePath(), other);
    EXPECT_EQ(CaretLine(), 2);
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_BACK));
    EXPECT_EQ(ActivePath(), script);
    EXPECT_EQ(CaretLine(), 6);
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_FORWARD));
    EXPECT_EQ(ActivePath(), other);
    EXPECT_EQ(CaretLine(), 2);
    // The mouse's back and forward buttons do the same.
    auto* host = dynamic_cast<CHeadlessWindowHost*>(View()->GetHost());
    ASSERT_NE(host, nullptr);
    host->MouseDown(CPoint(60, 5), MouseButton::Back);
    host->MouseUp(CPoint(60, 5), MouseButton::Back);
    EXPECT_EQ(ActivePath(), script);
    host = dynamic_cast<CHeadlessWindowHost*>(View()->GetHost());
    ASSERT_NE(host, nullptr);
    host->MouseDown(CPoint(60, 5), MouseButton::Forward);
    host->MouseUp(CPoint(60, 5), MouseButton::Forward);
    EXPECT_EQ(ActivePath(), other);
    EXPECT_EQ(CaretLine(), 2);

    // Closed, its places are passed over.
    ASSERT_TRUE(Host()->Click(ID_FILE_CLOSE));
    RunIdle();
    ASSERT_EQ(PerlDocAt(other), nullptr);
    Activate(script);
    View()->JumpToLine(0);
    ASSERT_TRUE(Host()->Click(ID_NAVIGATE_BACK));
    EXPECT_EQ(ActivePath(), script);
    EXPECT_EQ(CaretLine(), 6);
}

TEST_F(NavigationTest, OpenModuleSearchesTheProjectThenPerlsOwnFolders)
{
    const std::string script = MakeProject();
    ASSERT_TRUE(Start({"--nologo", script}));
    struct Case
    {
        const char* at;
        std::string opens;
    };
    const Case cases[] = {
        {"My::Util;", (m_dir / "proj/lib/My/Util.pm").string()},
        {"T::Helper;", (m_dir / "proj/t/lib/T/Helper.pm").string()},
        {"File::Temp;", "/File/Temp.pm"},
    };
    for (const Case& c : cases)
    {
        Activate(script);
        CaretOn(c.at, 2);
        ASSERT_TRUE(Host()->Click(ID_OPEN_MODULE));
        FinishSearches();
        const std::string path = ActivePath();
        ASSERT_GE(path.size(), c.opens.size()) << c.at;
        EXPECT_EQ(path.substr(path.size() - c.opens.size()), c.opens) << c.at;
    }
    EXPECT_TRUE(m_boxes.Shown().empty());

    // Not found: the message names the folders searched, the project's first.
    Activate(script);
    CaretOn("No::Such::Module", 4);
    ASSERT_TRUE(Host()->Click(ID_OPEN_MODULE));
    FinishSearches();
    ASSERT_EQ(m_boxes.Shown().size(), 1U);
    const std::string& text = m_boxes.Shown()[0].text;
    EXPECT_NE(text.find("No::Such::Module"), std::string::npos) << text;
    const std::string lib = (m_dir / "proj/lib").string() + "\n";
    const std::string tlib = (m_dir / "proj/t/lib").string() + "\n";
    ASSERT_NE(text.find(lib), std::string::npos) << text;
    EXPECT_LT(text.find(lib), text.find(tlib)) << text;
    EXPECT_NE(text.find("/usr/share/perl"), std::string::npos) << text;

    // No module at the caret: the dialog asks; a whole name opens.
    Activate(script);
    CaretOn("$count", 0);
    m_dialogs.Queue(CDialogScript(38880).Type(1000, "File::Basename").Click(kDialogOkId));
    ASSERT_TRUE(Host()->Click(ID_OPEN_MODULE));
    FinishSearches();
    EXPECT_NE(ActivePath().find("/File/Basename.pm"), std::string::npos) << ActivePath();
}

TEST_F(NavigationTest, PerlDocumentationShowsPerlsOwnPagesWithTheirLinks)
{
    const std::string script =
        WriteFile("doc.pl", "my @f = split /,/, $s;\nfor (@ARGV) { print $_ }\nuse File::Temp;\n"
                            "frobnicate();\nif ($x eq 'y') { }\n");
    ASSERT_TRUE(Start({"--nologo", script}));
    const auto page = [&]
    {
        std::ifstream in(m_services.Help().m_pages.back());
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::pair<const char*, const char*> cases[] = {
        {"split", "Splits the string EXPR"}, {"$_", "default input and pattern-searching space"},
        {"ARGV)", "command-line arguments"}, {"File::Temp", "File::Temp"},
        {"eq", "Equality Operators"},
    };
    for (const auto& [word, says] : cases)
    {
        const std::size_t before = m_services.Help().m_pages.size();
        CaretOn(word);
        ASSERT_TRUE(Host()->Click(ID_PERL_DOCUMENTATION));
        FinishSearches();
        ASSERT_EQ(m_services.Help().m_pages.size(), before + 1) << word << ": " << Status();
        EXPECT_NE(page().find(says), std::string::npos) << word;
    }

    // A link to a page not made yet makes it and shows it in the same window.
    CaretOn("split");
    ASSERT_TRUE(Host()->Click(ID_PERL_DOCUMENTATION));
    FinishSearches();
    const std::string split = m_services.Help().m_pages.back();
    const std::string html = page();
    const std::size_t link = html.find("href=\"perldoc-m-");
    ASSERT_NE(link, std::string::npos);
    const std::string target =
        html.substr(link + 6, html.find_first_of("#\"", link + 6) - (link + 6));
    const std::string folder = split.substr(0, split.rfind('/') + 1);
    ASSERT_TRUE(m_services.Help().m_onMissingPage);
    m_services.Help().m_onMissingPage(folder + target);
    FinishSearches();
    EXPECT_EQ(m_services.Help().m_pages.back(), folder + target);
    EXPECT_TRUE(fs::is_regular_file(folder + target));
    // A link naming one of perldoc's options makes no page: a topic is a name.
    const std::string option = PerlDocPagePath(folder.substr(0, folder.size() - 1), 'm', "-qsplit");
    m_services.Help().m_onMissingPage(option);
    FinishSearches();
    EXPECT_FALSE(fs::exists(option));
    EXPECT_EQ(m_services.Help().m_pages.back(), folder + target);

    // Nothing known: the status bar says so.
    const std::size_t shown = m_services.Help().m_pages.size();
    CaretOn("frobnicate");
    ASSERT_TRUE(Host()->Click(ID_PERL_DOCUMENTATION));
    FinishSearches();
    EXPECT_EQ(m_services.Help().m_pages.size(), shown);
    EXPECT_EQ(Status(), "No Perl documentation for frobnicate");
}

TEST_F(NavigationTest, PerlDocumentationWithoutPerldocNamesTheDebianPackage)
{
    const std::string script = WriteFile("nodoc.pl", "print join ',', @ARGV;\n");
    ASSERT_TRUE(Start({"--nologo", script}));
    // A PATH holding perl alone, as on a machine without perl-doc.
    fs::create_directories(m_dir / "bin");
    fs::create_symlink("/usr/bin/perl", m_dir / "bin/perl");
    CScopedEnvironment path("PATH", (m_dir / "bin").c_str());
    CaretOn("join");
    ASSERT_TRUE(Host()->Click(ID_PERL_DOCUMENTATION));
    FinishSearches();
    ASSERT_EQ(m_boxes.Shown().size(), 1U);
    EXPECT_NE(m_boxes.Shown()[0].text.find("perl-doc"), std::string::npos);
    EXPECT_TRUE(m_services.Help().m_pages.empty());
}

TEST_F(NavigationTest, GoToSymbolNarrowsAsYouTypeAndSeveralDefinitionsAreAList)
{
    const std::string first =
        WriteFile("syms.pl", "package Reader;\nsub read_file { }\nsub write_file { }\nsub run { }\n"
                             "package Writer;\nsub run { }\nrun();\n");
    const std::string second = WriteFile("more.pl", "sub render_all { }\n");
    ASSERT_TRUE(Start({"--nologo", second, first}));
    Activate(first);
    CPerlView* view = View();
    auto* host = dynamic_cast<CHeadlessWindowHost*>(view->GetHost());
    ASSERT_NE(host, nullptr);

    ASSERT_TRUE(Host()->Click(ID_GOTO_SYMBOL));
    ASSERT_TRUE(view->IsChoiceListShown());
    EXPECT_EQ(view->GetChoiceItems().size(), 6U);
    for (int vk : {'R', 'D', 'F'})
        host->PressKey(vk);
    EXPECT_EQ(view->GetChoiceFilter(), "rdf");
    EXPECT_EQ(view->GetChoiceItems(), (std::vector<std::string>{"read_file"}));
    host->PressKey(VK_BACK);
    host->PressKey(VK_BACK);
    host->PressKey(VK_BACK);
    // A leading @ takes in every open document.
    host->PressKey('2', MK_SHIFT);
    for (int vk : {'R', 'N', 'D'})
        host->PressKey(vk);
    EXPECT_EQ(view->GetChoiceItems(), (std::vector<std::string>{"render_all  (more.pl)"}));
    host->PressKey(VK_RETURN);
    EXPECT_FALSE(view->IsChoiceListShown());
    EXPECT_EQ(ActivePath(), second);
    EXPECT_EQ(CaretLine(), 0);
    // Nothing typed went into the text.
    EXPECT_FALSE(PerlDocAt(first)->IsModified());

    // Two subs of the name: a list; Down and Enter take the second.
    Activate(first);
    view = View();
    host = dynamic_cast<CHeadlessWindowHost*>(view->GetHost());
    CaretOn("run();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    ASSERT_TRUE(view->IsChoiceListShown());
    EXPECT_EQ(view->GetChoiceItems(),
              (std::vector<std::string>{"syms.pl:4: sub run { }", "syms.pl:6: sub run { }"}));
    host->PressKey(VK_DOWN);
    host->PressKey(VK_RETURN);
    EXPECT_EQ(CaretLine(), 5);
    // Escape closes a list and goes nowhere.
    CaretOn("run();");
    ASSERT_TRUE(Host()->Click(ID_GOTO_DEFINITION));
    host->PressKey(VK_ESCAPE);
    EXPECT_FALSE(view->IsChoiceListShown());
    EXPECT_EQ(CaretLine(), 6);
}
