#pragma once
// The common dialogs: choosing a file to open or a name to save under, and choosing a font.
// CFileDialog and CFontDialog hold what the program asks and gets; the backend (installed
// in the services set) only shows the dialog and reports the choice.

#include <string>
#include <vector>

#include "platform/MsgBox.h" // IDOK, IDCANCEL
#include "platform/Types.h"

// File dialog flags.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // a save dialog asks before replacing a file
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Font dialog flags.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040; // open on *lpLogFont
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;

// One entry of a file dialog's type list: its name as shown and its patterns ("*.pl").
struct FileFilter
{
    std::string name;
    std::vector<std::string> patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// Parses the filter form "Name|pattern;pattern|Name|pattern||": pairs of a name and a
// ;-separated pattern list, separated and ended by "|". An empty name or pattern list ends
// the list ("||"); a "*.*" pattern means every file and becomes "*".
std::vector<FileFilter> ParseFileFilter(const std::string& filter);
// Whether a filter takes every file (a "*" pattern).
bool IsEveryFileFilter(const FileFilter& filter);

// "name|*ext|" for a document template's filter name and extension (".pl;*.cgi;*.pm"): the
// piece the document framework puts in front of the file dialogs' "All Files" entry.
std::string DocTemplateFilter(const std::string& filterName, const std::string& filterExt);

struct FileDialogRequest
{
    bool bOpen = true;
    std::string title;       // empty: the backend's own ("Open", "Save As")
    std::string initialDir;  // empty: the backend's choice
    std::string initialName; // proposed file name, possibly with a directory
    std::vector<FileFilter> filters;
    int nFilterIndex = 0;   // selected entry of filters
    std::string defaultExt; // without the dot; empty for none
    DWORD flags = 0;
};

class ICommonDialogs
{
public:
    ICommonDialogs() = default;
    ICommonDialogs(const ICommonDialogs&) = delete;
    ICommonDialogs& operator=(const ICommonDialogs&) = delete;
    virtual ~ICommonDialogs() = default;
    // Shows a file dialog; true with the chosen full path when the user confirms, and the
    // index of the filter chosen last in nFilterIndex (request.nFilterIndex if unchanged).
    virtual bool RunFileDialog(const FileDialogRequest& request, std::string& path,
                               int& nFilterIndex) = 0;
    // Shows a font dialog opening on font; true with font changed to the choice on OK. Only
    // face, height, weight, italic, underline and strike-out are chosen.
    virtual bool RunFontDialog(LOGFONT& font, bool bFixedPitchOnly) = 0;
    // Shows items in a list under prompt, with item `selected` chosen; the index the user
    // confirms (OK or a double click), or -1 when cancelled.
    virtual int RunListDialog(const std::string& title, const std::string& prompt,
                              const std::vector<std::string>& items, int selected) = 0;
    // Shows a dialog choosing a folder, opening in initialDir; true with the chosen folder's
    // full path when the user confirms.
    virtual bool RunFolderDialog(const std::string& title, const std::string& initialDir,
                                 std::string& folder) = 0;
};

// The installed backend, or null (every dialog is then cancelled at once).
ICommonDialogs* CommonDialogs();

class CFileDialog
{
public:
    // defExt with or without its dot; fileName is the proposed name; filter is in the form
    // ParseFileFilter reads. Null pointers mean none.
    explicit CFileDialog(bool bOpenFileDialog, const char* defExt = nullptr,
                         const char* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const char* filter = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() = default;

    // IDOK with the choice in GetPathName and the chosen filter in m_nFilterIndex, or
    // IDCANCEL. A save dialog adds the default extension to a chosen name that has none,
    // unless the chosen filter takes every file ("All Files"): "bin/tool" stays as typed.
    virtual int DoModal();

    std::string GetPathName() const { return m_strPathName; }
    std::string GetFileName() const;  // the part after the last "/"
    std::string GetFileExt() const;   // the file name's extension, without the dot
    std::string GetFileTitle() const; // the file name without its extension

    bool m_bOpenFileDialog;
    std::string m_strTitle;
    std::string m_strInitialDir;
    std::string m_strDefExt;
    std::string m_strFileName; // proposed name in, chosen path out
    std::string m_strFilter;
    int m_nFilterIndex = 0;
    DWORD m_dwFlags;

private:
    std::string m_strPathName;
};

// The font-choice structure: on OK the chosen font is written to *lpLogFont.
struct CHOOSEFONT
{
    DWORD lStructSize = 60;
    void* hwndOwner = nullptr;
    LOGFONT* lpLogFont = nullptr;
    DWORD Flags = 0;
};

class CFontDialog
{
public:
    // With lplfInitial the dialog opens on a copy of it (CF_INITTOLOGFONTSTRUCT is added).
    explicit CFontDialog(const LOGFONT* lplfInitial = nullptr,
                         DWORD flags = CF_EFFECTS | CF_SCREENFONTS);
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;
    virtual ~CFontDialog() = default;

    // Opens on *m_cf.lpLogFont when CF_INITTOLOGFONTSTRUCT is set (else on a default font).
    // On OK writes the choice to *m_cf.lpLogFont and answers IDOK; otherwise IDCANCEL and
    // nothing changes.
    virtual int DoModal();
    void GetCurrentFont(LOGFONT* lf) const { *lf = m_lf; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf; // the dialog's own font; m_cf.lpLogFont points here unless changed
};
