/*
 * Finds the program's help files and gets them shown. A command names a file, HelpFilePath picks
 * the folder, and OpenHelpFile tries the desktop first, then the program's own help window, and
 * reports a code when neither works. The About box can lead on to the general help once it has
 * closed.
 */
#include "app/HelpCommands.h"

#include <cstdio>
#include <filesystem>

#include "app/AboutDialog.h"
#include "framework/Frame.h"
#include "framework/MessageBoxBatch.h"
#include "framework/WinApp.h"
#include "os/File.h"
#include "platform/CommonDialogs.h"
#include "platform/HelpWindow.h"
#include "platform/Process.h"
#include "resources/StringTable.h"

namespace
{
// The format must take an int and then a string, in that order. The first snprintf only measures;
// the second writes into a string of the measured size.
std::string FormatOpenError(int code, const std::string& fileName)
{
    std::string format;
    if (!LoadResourceString(IDS_HELP_OPEN_ERROR, format))
        format = "Error %d Opening Openings File: %s";
    const int n = std::snprintf(nullptr, 0, format.c_str(), code, fileName.c_str());
    if (n <= 0)
        return format;
    // One byte more than the text, for the zero snprintf writes; the resize below cuts it off
    // again.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), code, fileName.c_str());
    text.resize(static_cast<std::size_t>(n));
    return text;
}
} // namespace

std::string ProgramDirectoryOf(const std::string& moduleFileName)
{
    const std::size_t slash = moduleFileName.rfind('/');
    std::string dir =
        slash == std::string::npos ? std::string() : moduleFileName.substr(0, slash + 1);
    // A name without any slash ends up as "/".
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    return dir;
}

std::string GetProgramDirectory()
{
    return ProgramDirectoryOf(GetModuleFileName(AfxGetInstanceHandle()));
}

namespace
{
bool IsReadableFile(const std::string& path)
{
    CFile file;
    if (!file.OpenForReading(path.c_str()))
        return false;
    file.Close();
    return true;
}
} // namespace

std::string HelpFilePath(const std::string& fileName)
{
    const std::string programDir = GetProgramDirectory();
    const std::string besideProgram = programDir + kHelpFolder + fileName;
    if (IsReadableFile(besideProgram))
        return besideProgram;
    // The ".." is resolved in the text alone: "/usr/bin/../share/tarnel/help/help.html" becomes
    // "/usr/share/tarnel/help/help.html".
    const std::string installed =
        std::filesystem::path(programDir + kInstalledHelpFolder + fileName)
            .lexically_normal()
            .string();
    if (IsReadableFile(installed))
        return installed;
    return besideProgram;
}

void OpenHelpFile(const std::string& fileName, const std::string& defaultExt, std::string path)
{
    if (!IsReadableFile(path))
    {
        CFileDialog dlg(true, defaultExt.c_str(), fileName.c_str(),
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr);
        if (dlg.DoModal() == IDOK)
            path = dlg.GetPathName();
    }
    // Without a program for it the desktop would show nothing at all: the help window does.
    int result = HasDesktopProgramFor(path) ? ShellExecute(AfxGetMainWnd(), path) : SE_ERR_NOASSOC;
    // With no help window to ask, SE_ERR_NOASSOC stays in result and is reported below.
    if (result == SE_ERR_NOASSOC)
        if (IHelpWindows* windows = HelpWindows())
            result = windows->ShowHelpWindow(path);
    // By ShellExecute's convention, values above 32 mean success.
    if (result < 33)
        AfxMessageBox(FormatOpenError(result, fileName), MB_OK);
}

void OpenGeneralHelp()
{
    OpenHelpFile(kGeneralHelpFile, kHelpDefaultExt, HelpFilePath(kGeneralHelpFile));
}

void OpenPerlLanguageHelp()
{
    OpenHelpFile(kPerlHelpFile, kHelpDefaultExt, HelpFilePath(kPerlHelpFile));
}

void ShowAboutBox()
{
    CAboutDialog dlg;
    dlg.DoModal();
    if (dlg.m_bHelpAsked)
        OpenGeneralHelp();
}
