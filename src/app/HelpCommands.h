#pragma once
// The Help menu's commands, answered by the application object: general help and Perl
// language help open HTML files kept with the program, About shows the About box.

#include <string>

#include "platform/Types.h"
#include "resources/CommandIds.h"

constexpr const char* kGeneralHelpFile = "help.html";
constexpr const char* kPerlHelpFile = "perlhelp.html";
// Where the help files are looked for, relative to the program's folder and in this order:
// beside the program (a build folder), then where an installation in a prefix keeps them
// (/usr/bin/tarnel reads /usr/share/tarnel/help).
constexpr const char* kHelpFolder = "help/";
constexpr const char* kInstalledHelpFolder = "../share/tarnel/help/";
constexpr const char* kHelpDefaultExt = ".html";

// The folder of the program file, ending in "/".
std::string GetProgramDirectory();
// The folder part of a program file name, ending in "/" ("/usr/bin/tarnel" -> "/usr/bin/",
// "/tarnel" -> "/").
std::string ProgramDirectoryOf(const std::string& moduleFileName);

// The path of the help file fileName: the first of the help folders above that holds it, or
// the one beside the program when none does.
std::string HelpFilePath(const std::string& fileName);

// Hands the help file at path to the desktop. When path cannot be read, the user may locate
// the file (an Open dialog proposing fileName); a cancelled search keeps path. A desktop
// without a program for the file gets the program's own help window instead. A file that
// neither can show is reported with its code and fileName.
void OpenHelpFile(const std::string& fileName, const std::string& defaultExt, std::string path);

// ID_HELP_FINDER, ID_HELP_PERL and ID_APP_ABOUT.
void OpenGeneralHelp();
void OpenPerlLanguageHelp();
void ShowAboutBox();
