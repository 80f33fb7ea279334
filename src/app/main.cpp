// The program: the one application object and the entry point. --help and --version are
// answered before any window (or display) is needed.

#include <cstdio>
#include <string>

#include "app/EditorApp.h"

namespace
{
CEditorApp theApp;
} // namespace

int main(int argc, char** argv)
{
    std::string badOption;
    switch (ClassifyCommandLine(argc, argv, &badOption))
    {
    case CommandLineAction::BadOption:
        std::fprintf(stderr, "tarnel: unknown option '%s'\n", badOption.c_str());
        std::fputs(UsageText("tarnel").c_str(), stderr);
        return 2;
    case CommandLineAction::ShowHelp:
        std::fputs(UsageText("tarnel").c_str(), stdout);
        return 0;
    case CommandLineAction::ShowVersion:
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    case CommandLineAction::Run:
        break;
    }
    return AfxWinMain(argc, argv);
}
