#pragma once
// A session: the documents open at the end of a run (those with files), in their tab order,
// which one was active, and for each the caret, the selection, the scroll position and the
// bookmarks, so that the next plain start reopens them as they were. Kept as a small text
// file of this user's in the state folder: "session" for no project folder, and one file
// per project folder under "sessions/", named by a hash of the folder's path (the file
// names its folder too, so a hash shared by two folders is told apart).

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Larger session files are not read: no run leaves one of this size.
constexpr std::size_t kMaxSessionBytes = 4 << 20;
// At most this many documents, bookmarks per document, and bytes of a path, are read.
constexpr std::size_t kMaxSessionDocuments = 1000;
constexpr std::size_t kMaxSessionBookmarks = 10000;
constexpr std::size_t kMaxSessionFolds = 100000;
constexpr std::size_t kMaxSessionPath = 4096;
// Window coordinates further out than this are no place a window was.
constexpr int kMaxSessionCoordinate = 1000000;

struct SessionPos
{
    int line = 0;
    int column = 0; // a byte index into the line, as the views keep it
    friend bool operator==(const SessionPos&, const SessionPos&) = default;
};

struct SessionDocument
{
    std::string m_strPath; // absolute
    SessionPos m_caret;
    SessionPos m_anchor;
    SessionPos m_selStart;
    SessionPos m_selEnd;
    int m_nTopLine = 0;
    int m_nLeftColumn = 0;
    std::vector<int> m_aBookmarks; // lines with a plain bookmark, ascending
    std::array<int, 10> m_aNumbered{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: none
    // Folded regions: each its header line and its last hidden line, ordered by header.
    std::vector<std::pair<int, int>> m_aFolds;
    // The document window's place among the others (windows rather than tabs): left, top,
    // right, bottom, and 1 normal, 2 minimised, 3 maximised; 0 when not known.
    std::array<int, 4> m_aWindow{0, 0, 0, 0};
    int m_nWindowShow = 0;
    friend bool operator==(const SessionDocument&, const SessionDocument&) = default;
};

struct SessionData
{
    std::string m_strFolder; // the project folder, empty for none
    int m_nActive = -1;      // index into m_aDocuments
    std::vector<SessionDocument> m_aDocuments;
    friend bool operator==(const SessionData&, const SessionData&) = default;
};

std::string FormatSession(const SessionData& session);
// False (out cleared) when text is not a session this program wrote: a bad header, a line
// it does not know, a number out of range, too many documents. Unknown later versions are
// refused too.
bool ParseSession(const std::string& text, SessionData& out);

// The session file for projectFolder (empty: the default one) under stateFolder.
std::string SessionFilePath(const std::string& stateFolder, const std::string& projectFolder);
// Reads the session for projectFolder: false when there is none or it is unreadable, too
// large, not a plain file, corrupt, or another folder's.
bool ReadSession(const std::string& stateFolder, const std::string& projectFolder,
                 SessionData& out);
// Writes it (0600, through a temporary file); false on failure.
bool WriteSession(const std::string& stateFolder, const SessionData& session);
