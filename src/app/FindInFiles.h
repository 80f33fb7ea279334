#pragma once
// Find in Files: a search over the files of a folder tree, in the background. One thread walks
// the folders; a pool of threads (one per core) reads and matches the files; the results are
// taken by the interface thread in the order the walk met the files, a batch at a time, while
// the search goes on. Open documents are searched in their text as it stands, every other file
// as it is on disk, read with the rules of opening a file (UTF-8 when it reads as UTF-8, else
// Windows-1252; the line-ending style of the first line break).
//
// Passed over, and counted: the folders the searches skip by name, links to folders (so a
// link loop is no loop), files over 64 MB, files with a NUL in their first 8 KB, files that
// cannot be read (counted by reason).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os/FileStamp.h"
#include "textbuffer/TextEncoding.h"

constexpr std::int64_t kFindInFilesMaxFileSize = 64ll << 20;
constexpr std::size_t kFindInFilesBinaryProbe = 8192;
constexpr const char* kFindInFilesDefaultTypes = "*.pl *.pm *.t *.pod *.psgi *.cgi";

struct FindInFilesQuery
{
    std::string what;
    std::string folder;
    std::string fileTypes = kFindInFilesDefaultTypes; // patterns apart by spaces; "*": all
    bool bSubfolders = true;
    bool bMatchCase = false;
    bool bWholeWord = false;
    bool bRegex = false;
    // Replace in Files: each found line also gets its text after the replacements, made as
    // Replace All makes them (Perl's escapes with a pattern, the text as it stands without).
    bool bReplace = false;
    std::string replaceWith;
};

// One line holding matches: its bytes as the file has them, and each match's bytes in it
// (a match that runs on to later lines is shown up to this line's end).
struct FoundLine
{
    int line = 0; // from 0
    std::string text;
    std::vector<std::pair<int, int>> matches; // [start, end) byte offsets in text
    std::string after;                        // with bReplace: the line after replacements
};

struct FoundFile
{
    std::string path;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bOpenDocument = false; // searched in an open document's text
    CFileStamp stamp;           // the file's on disk when it was read
    std::vector<FoundLine> lines;
    int matchCount = 0;
};

struct FindInFilesTally
{
    int matches = 0;
    int filesMatched = 0;
    int filesSearched = 0;
    int skippedFolders = 0; // by name
    int linkedFolders = 0;  // links to folders, not followed
    int largeFiles = 0;
    int binaryFiles = 0;
    std::map<std::string, int> unreadable; // reason → count
};

// "N matches in M files (K files searched)", then what was passed over, if anything.
std::string DescribeTally(const FindInFilesTally& tally, bool bStopped);

// An open document's text, taken when the search starts.
struct OpenDocumentText
{
    std::string path;
    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Whether `name` matches one of the patterns of a File types field.
bool MatchesFileTypes(const std::vector<std::string>& patterns, const std::string& name);
std::vector<std::string> SplitFileTypes(const std::string& fileTypes);

// Cuts a file's bytes into lines as opening it does: the style of the first line break (none:
// CR LF), and under CR LF a run of CRs before an LF ends the line only when it is odd.
void CutFileLines(const char* data, std::size_t size,
                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& lines);

class CFindInFilesMatcher;
class CTextBuffer;
struct RegexEdit;

// Replace in Files' edits for a document: every match of the query in the buffer's text as it
// is now, in text order, with its replacement (line breaks "\r\n"), as Replace All makes them.
// False with the message when the query is wrong or its text has no form in the document's
// encoding.
bool CollectReplaceEdits(const FindInFilesQuery& query, const CTextBuffer& buffer,
                         std::vector<RegexEdit>& edits, std::string& error);

class CFindInFiles
{
public:
    CFindInFiles();
    ~CFindInFiles();
    CFindInFiles(const CFindInFiles&) = delete;
    CFindInFiles& operator=(const CFindInFiles&) = delete;

    // Stops a search under way and starts this one. False, with the message to show, when the
    // pattern or the replacement is wrong or the folder cannot be read. threads 0: one per core.
    bool Start(const FindInFilesQuery& query, std::vector<OpenDocumentText> openDocuments,
               std::string& error, int threads = 0);
    // Ends the search; what was found so far stays to be taken.
    void Stop();
    // Waits for the search to end.
    void Wait();
    bool IsRunning() const { return m_bRunning.load(); }
    bool WasStopped() const { return m_bStopped.load(); }

    // Appends the files found since the last call, in the walk's order; true when it added any.
    bool TakeFound(std::vector<FoundFile>& found);
    // Counts so far: of the files taken, and of everything passed over.
    FindInFilesTally GetTally() const;
    // Whether every file the search found has been taken and the search has ended (stopped:
    // whatever it had done by then).
    bool IsFinished() const;

private:
    struct Job
    {
        std::uint64_t seq = 0;
        std::string path;
        int openIndex = -1; // -1: from disk
    };
    enum class Outcome : std::uint8_t
    {
        Searched,
        Large,
        Binary,
        Unreadable,
    };
    struct Done
    {
        Outcome outcome = Outcome::Searched;
        std::string reason;
        FoundFile file;
    };

    void Walk(std::string folder);
    void WalkFolder(const std::string& folder, int depth);
    void Work();
    // The files of one folder, in order, into the queue.
    void Offer(std::vector<std::string> paths);
    void Finish(std::vector<std::pair<std::uint64_t, Done>>& finished);
    void Join();

    std::unique_ptr<CFindInFilesMatcher> m_pMatcher;
    std::vector<std::string> m_fileTypes;
    bool m_bSubfolders = true;
    std::vector<OpenDocumentText> m_openDocuments;
    std::map<std::string, int> m_openByPath;

    std::thread m_walker;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStopped{false};
    std::atomic<int> m_nActiveWorkers{0};
    int m_nThreads = 1;

    mutable std::mutex m_mutex;
    std::condition_variable m_jobsReady;
    std::condition_variable m_roomReady;
    std::vector<Job> m_jobs; // a queue: taken from m_nJobHead on
    std::size_t m_nJobHead = 0;
    bool m_bWalkDone = false;
    std::uint64_t m_nNextSeq = 0;    // given to the next file the walk offers
    std::uint64_t m_nNextToTake = 0; // the next file TakeFound hands out
    std::map<std::uint64_t, Done> m_done;
    FindInFilesTally m_tally;
};
