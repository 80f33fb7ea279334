#pragma once
// What a path names on disk, as far as telling a change goes: which file it is (device and
// inode, so a rename over it shows) and its size and modification time. Two stamps that
// differ mean the file was changed, replaced, removed or made.

#include <cstdint>
#include <string>

struct CFileStamp
{
    bool m_bExists = false;
    std::uint64_t m_nDevice = 0;
    std::uint64_t m_nInode = 0;
    std::int64_t m_nSize = 0;
    std::int64_t m_nModifiedNs = 0; // modification time in nanoseconds

    friend bool operator==(const CFileStamp&, const CFileStamp&) = default;
};

// The stamp of the file path names, following symbolic links; m_bExists false (and every
// other field 0) when nothing can be reached there.
CFileStamp FileStampOf(const std::string& path);
