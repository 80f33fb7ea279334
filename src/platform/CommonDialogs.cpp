/*
 * Carries a program's file or font choice to the installed backend and back. DoModal builds a
 * request or a working font from the dialog's members, runs the backend, and writes the members
 * only after a confirmed choice, so a cancelled dialog keeps its earlier values. The filter
 * helpers turn the "|" form into the list the backend shows, and the same list then decides
 * whether a saved name gets the default extension.
 */
#include "platform/CommonDialogs.h"

#include "platform/MsgBox.h"
#include "platform/PlatformServices.h"

namespace
{
// Keeps empty parts: n separators give n + 1 parts, so "a||" gives "a", "" and "". ParseFileFilter
// needs those empty parts to see the end of its list.
std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true)
    {
        const auto end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

ICommonDialogs* CommonDialogs()
{
    return Services().pCommonDialogs;
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<FileFilter> out;
    const std::vector<std::string> parts = Split(filter, '|');
    // Takes the parts in pairs and ignores an odd one left over. "Perl|*.pl;*.cgi|All|*.*||"
    // splits into six parts: two filters, then an empty pair that ends the loop.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        if (parts[i].empty() || parts[i + 1].empty())
            break; // "||" ends the list, wherever it stands
        FileFilter f;
        f.name = parts[i];
        for (const std::string& p : Split(parts[i + 1], ';'))
        {
            const std::string pattern = Trimmed(p);
            if (pattern.empty())
                continue;
            // On this system "*.*" would miss files without a dot; it means every file.
            f.patterns.push_back(pattern == "*.*" ? "*" : pattern);
        }
        // An entry whose patterns are all blank is dropped and later ones move up, so filter
        // indexes count the kept entries, not the pairs in the string.
        if (!f.patterns.empty())
            out.push_back(std::move(f));
    }
    return out;
}

bool IsEveryFileFilter(const FileFilter& filter)
{
    for (const std::string& p : filter.patterns)
        if (p == "*")
            return true;
    return false;
}

std::string DocTemplateFilter(const std::string& filterName, const std::string& filterExt)
{
    if (filterName.empty() || filterExt.empty())
        return std::string();
    // Only the first extension can lack its star: "Perl" with ".pl;*.cgi" gives
    // "Perl|*.pl;*.cgi|".
    std::string ext = filterExt;
    if (ext.front() == '.')
        ext.insert(ext.begin(), '*');
    return filterName + "|" + ext + "|";
}

CFileDialog::CFileDialog(bool bOpenFileDialog, const char* defExt, const char* fileName,
                         DWORD flags, const char* filter)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(defExt ? defExt : ""),
      m_strFileName(fileName ? fileName : ""), m_strFilter(filter ? filter : ""), m_dwFlags(flags)
{
}

int CFileDialog::DoModal()
{
    if (!CommonDialogs())
        return IDCANCEL;
    FileDialogRequest request;
    request.bOpen = m_bOpenFileDialog;
    request.title = m_strTitle;
    request.initialDir = m_strInitialDir;
    request.initialName = m_strFileName;
    request.filters = ParseFileFilter(m_strFilter);
    // An index outside the parsed list is not passed on; the request keeps its default of 0.
    if (m_nFilterIndex >= 0 && m_nFilterIndex < static_cast<int>(request.filters.size()))
        request.nFilterIndex = m_nFilterIndex;
    request.defaultExt = m_strDefExt;
    if (!request.defaultExt.empty() && request.defaultExt.front() == '.')
        request.defaultExt.erase(0, 1);
    request.flags = m_dwFlags;

    std::string path;
    int nFilter = request.nFilterIndex;
    // A path ending in "/" has no file name, so it counts as cancelled, as an empty path does.
    if (!CommonDialogs()->RunFileDialog(request, path, nFilter) || path.empty() ||
        path.back() == '/')
        return IDCANCEL;
    // The range check comes first because the list may be empty or the backend's index outside it.
    const bool bEveryFile = nFilter >= 0 && nFilter < static_cast<int>(request.filters.size()) &&
                            IsEveryFileFilter(request.filters[static_cast<std::size_t>(nFilter)]);
    // Looks for a dot in the name alone, so one in a directory does not count: with "pl",
    // "/a.b/tool" becomes "/a.b/tool.pl". A name such as ".profile" has a dot and stays.
    if (!m_bOpenFileDialog && !bEveryFile && !request.defaultExt.empty() &&
        NameOf(path).find('.') == std::string::npos)
        path += "." + request.defaultExt;
    m_nFilterIndex = nFilter;
    m_strPathName = path;
    // Running the same object again therefore proposes the full path chosen here.
    m_strFileName = path;
    return IDOK;
}

std::string CFileDialog::GetFileName() const
{
    return NameOf(m_strPathName);
}

std::string CFileDialog::GetFileExt() const
{
    const std::string name = GetFileName();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string CFileDialog::GetFileTitle() const
{
    const std::string name = GetFileName();
    // Without a dot, rfind gives npos and substr returns the whole name. Only the last extension
    // goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty title.
    return name.substr(0, name.rfind('.'));
}

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD flags)
{
    m_lf = lplfInitial ? *lplfInitial : LOGFONT();
    // Points into this very object, so a member-by-member copy would refer to the original's font;
    // the class forbids copying.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags | (lplfInitial ? CF_INITTOLOGFONTSTRUCT : 0);
}

int CFontDialog::DoModal()
{
    if (!CommonDialogs())
        return IDCANCEL;
    // The backend edits this local font, so cancelling leaves both m_lf and the caller's font as
    // they were.
    LOGFONT font;
    if ((m_cf.Flags & CF_INITTOLOGFONTSTRUCT) && m_cf.lpLogFont)
        font = *m_cf.lpLogFont;
    // The text views draw on a grid of equal cells: only fixed-pitch fonts are offered.
    if (!CommonDialogs()->RunFontDialog(font, true))
        return IDCANCEL;
    font.lfWidth = 0; // the chosen size sets the height; the width follows from it
    m_lf = font;
    // The caller may have pointed lpLogFont at a font of its own; m_lf gets the choice too, for
    // GetCurrentFont.
    if (m_cf.lpLogFont)
        *m_cf.lpLogFont = font;
    return IDOK;
}
