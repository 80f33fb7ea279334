#pragma once
// The recent-file list: the most recently used paths, newest first, kept in the profile
// under "Recent File List" as "File1" … "FileN" and shown in the File menu in place of the
// "Recent File" placeholder, as commands ID_FILE_MRU_FIRST onward.

#include <string>
#include <vector>

#include "framework/FrameworkIds.h"
#include "platform/Types.h"

class CRecentFileList
{
public:
    CRecentFileList(UINT nStart, const char* section, const char* entryFormat, int nSize);

    int GetSize() const { return m_nSize; }
    int GetCount() const { return static_cast<int>(m_paths.size()); }
    const std::string& operator[](int index) const { return m_paths[index]; }
    const std::vector<std::string>& Paths() const { return m_paths; }

    // Puts path first; a path already listed moves up; the oldest falls off a full list.
    void Add(const std::string& path);
    void Remove(int index);
    void Clear() { m_paths.clear(); }

    void ReadList();        // from the profile
    void WriteList() const; // to the profile; unused entries are written empty

    // The menu text of entry index: "&1 name", with the path shortened to its file name
    // when it lies in currentDir, and any & doubled so that it shows.
    std::string GetMenuText(int index, const std::string& currentDir) const;

    UINT m_nStart;
    std::string m_strSectionName;
    std::string m_strEntryFormat;

private:
    int m_nSize;
    std::vector<std::string> m_paths;
};
