/*
 * Keeps a bounded list of paths, newest first, and moves it to and from numbered profile entries.
 * ReadList replaces the list in memory and WriteList stores it; Add and Remove change memory
 * alone, so a change lasts only if WriteList follows. GetMenuText turns one entry into a menu
 * label.
 */
#include "framework/RecentFileList.h"

#include <algorithm>
#include <cstdio>

#include "framework/Document.h"
#include "platform/Profile.h"

// A null section becomes empty, a null format becomes "File%d", and a negative size becomes 0,
// which makes Add do nothing.
CRecentFileList::CRecentFileList(UINT nStart, const char* section, const char* entryFormat,
                                 int nSize)
    : m_nStart(nStart), m_strSectionName(section ? section : ""),
      m_strEntryFormat(entryFormat ? entryFormat : "File%d"), m_nSize(std::max(nSize, 0))
{
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || m_nSize == 0)
        return;
    std::erase(m_paths, path);
    m_paths.insert(m_paths.begin(), path);
    // The list is at most one over its limit here, and the resize drops the last, oldest path.
    if (static_cast<int>(m_paths.size()) > m_nSize)
        m_paths.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int index)
{
    if (index >= 0 && index < GetCount())
        m_paths.erase(m_paths.begin() + index);
}

namespace
{
std::string EntryName(const std::string& format, int n)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format.c_str(), n);
    return buffer;
}
} // namespace

void CRecentFileList::ReadList()
{
    m_paths.clear();
    // Entry names count from 1 while the list counts from 0.
    for (int i = 0; i < m_nSize; ++i)
    {
        const std::string path =
            GetProfileString(m_strSectionName, EntryName(m_strEntryFormat, i + 1));
        // A gap or a repeated entry (a hand-edited store) is skipped, not shown twice.
        if (!path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end())
            m_paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const
{
    // Runs over every slot, not just the used ones, so entries left from a longer list are blanked
    // and do not return at the next ReadList.
    for (int i = 0; i < m_nSize; ++i)
        WriteProfileString(m_strSectionName, EntryName(m_strEntryFormat, i + 1),
                           i < GetCount() ? m_paths[static_cast<std::size_t>(i)] : std::string());
}

std::string CRecentFileList::GetMenuText(int index, const std::string& currentDir) const
{
    if (index < 0 || index >= GetCount())
        return {};
    std::string name = m_paths[static_cast<std::size_t>(index)];
    std::string dir = currentDir;
    // The closing slash keeps "/home/a" from matching "/home/ab/x.txt".
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    // Only files directly in the directory are shortened: with "/home/a/", "/home/a/x.txt" becomes
    // "x.txt", but "/home/a/b/x.txt" keeps its full path.
    if (!dir.empty() && name.size() > dir.size() && name.compare(0, dir.size(), dir) == 0 &&
        name.find('/', dir.size()) == std::string::npos)
        name = name.substr(dir.size());
    std::string escaped;
    for (char c : name)
    {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    // Entries past the ninth have no mnemonic digit.
    const int n = index + 1;
    // Index 0 with "a&b.txt" gives "&1 a&&b.txt"; index 9 starts with a plain "10".
    std::string text = n < 10 ? "&" + std::to_string(n) : std::to_string(n);
    return text + " " + escaped;
}
