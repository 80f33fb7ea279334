/*
 * Condenses one stat call into a plain value, so a change shows by comparing a stored stamp with a
 * fresh one; a failed stat gives the default stamp.
 */
#include "os/FileStamp.h"

#include <sys/stat.h>

CFileStamp FileStampOf(const std::string& path)
{
    CFileStamp stamp;
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.m_bExists = true;
    stamp.m_nDevice = static_cast<std::uint64_t>(st.st_dev);
    stamp.m_nInode = static_cast<std::uint64_t>(st.st_ino);
    stamp.m_nSize = static_cast<std::int64_t>(st.st_size);
    stamp.m_nModifiedNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}
