#pragma once
// The Help menu's commands, answered by the application object: general help and Perl
// language help open HTML files kept next to the program, About shows the About box.

#include <string>

#include "platform/Types.h"

constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_HELP_FINDER = 57670; // "&Help..."
constexpr UINT ID_HELP_PERL = 32780;   // "&PERL Language Help..."

constexpr const char* kGeneralHelpFile = "help.html";
constexpr const char* kPerlHelpFile = "perlhelp.html";
constexpr const char* kHelpFolder = "help/";
constexpr const char* kHelpDefaultExt = ".html";

// The folder of the program file, ending in "/".
std::string GetProgramDirectory();
// The folder part of a program file name, ending in "/" ("/usr/bin/tarnel" -> "/usr/bin/",
// "/tarnel" -> "/").
std::string ProgramDirectoryOf(const std::string& moduleFileName);

// Hands the help file at path to the desktop. When path cannot be read, the user may locate
// the file (an Open dialog proposing fileName); a cancelled search keeps path. A file the
// desktop cannot open is reported with its code and fileName.
void OpenHelpFile(const std::string& fileName, const std::string& defaultExt, std::string path);

// 57670, 32780 and 57664.
void OpenGeneralHelp();
void OpenPerlLanguageHelp();
void ShowAboutBox();
