#pragma once
// Where unsaved work waits out a crash: a per-user folder ($XDG_STATE_HOME/tarnel/recovery,
// by default ~/.local/state/tarnel/recovery, 0700) with one folder per running Tarnel. A
// run's folder holds a lock the run keeps for its whole life, and for each modified document
// the bytes a save would write (N-G.text) and what the document was (N.info), both 0600. A
// clean end removes the run's folder; a folder whose lock is free belongs to a run that crashed or
// was killed, and its documents are offered at the next start. A lock still held is another running
// Tarnel's: its files are left alone. Each copy's text gets a new name and is never renamed over an
// older one (on some file systems that flushes the whole file first); the info, renamed into
// place last, names the text it belongs to.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "os/File.h"
#include "textbuffer/TextBuffer.h"

// One document's saved copy, as read back from a run that ended without cleaning up.
struct RecoveryEntry
{
    std::string m_strFolder; // the run's folder
    int m_nSerial = 0;
    std::string m_strPath;  // where the document was saved; empty for one never saved
    std::string m_strTitle; // its title then
    CrlfStyle m_nStyle = CrlfDos;
    std::int64_t m_nWrittenAt = 0; // seconds since 1970
    std::string m_strTextName;     // the text's file in m_strFolder

    std::string TextPath() const;
    std::string InfoPath() const;
};

// The recovery folder in the per-user state folder (File.h), made when missing, mode 0700
// and this user's alone; empty when there is none, with problem (when given) saying why.
std::string DefaultRecoveryFolder(CFolderProblem* problem = nullptr);

class CRecoveryStore
{
public:
    CRecoveryStore();
    CRecoveryStore(const CRecoveryStore&) = delete;
    CRecoveryStore& operator=(const CRecoveryStore&) = delete;
    // Lets go of the run's lock; the files stay (as after a crash) unless Close(true) ran.
    ~CRecoveryStore();

    // Makes this run's folder under root and takes its lock. False when that cannot be done:
    // nothing is written then.
    bool Open(const std::string& root);
    bool IsOpen() const { return m_nLock >= 0; }
    // The end of the run; bClean removes the run's folder with everything in it.
    void Close(bool bClean);
    const std::string& Folder() const { return m_strFolder; }

    // Writing a document's copy a piece at a time, so that a large text never holds up
    // the program for long. Begin takes the buffer and what the info says; the buffer must
    // stay unchanged until Finish or Cancel. Step writes the next piece of at most maxBytes,
    // answering true while more is to come; Finish puts both files in place. Any failure
    // (or Cancel) removes what was begun.
    bool Begin(int serial, const CTextBuffer& buffer, const std::string& path,
               const std::string& title);
    bool Step(std::size_t maxBytes);
    // Putting the files in place can take long on some file systems (replacing a large file
    // flushes it first), and so can removing a large file: both happen on a thread of the
    // store's own, in the order asked for. True once handed over.
    bool Finish();
    void Cancel();
    // Waits until the store's thread has done everything asked of it.
    void Flush();
    bool IsWriting() const { return m_pJob != nullptr; }
    int WritingSerial() const;
    // Writes the whole copy at once.
    bool Write(int serial, const CTextBuffer& buffer, const std::string& path,
               const std::string& title);
    // Removes a document's copy (its save, or a close that discards the changes), on the
    // store's thread.
    void Remove(int serial);

    // The copies left by runs that ended without cleaning up, oldest first. Each such run's
    // folder is locked for this run until ReleaseOrphans, so that two starts never offer the
    // same copy.
    std::vector<RecoveryEntry> FindOrphans();
    // The copy becomes this run's copy `serial` (it was recovered into a document).
    bool Adopt(const RecoveryEntry& entry, int serial);
    static void Discard(const RecoveryEntry& entry);
    // The files FindOrphans passed over (a FIFO, a link, a file too large where a copy's
    // files belong), by path; they go with their folder.
    const std::vector<std::string>& Skipped() const { return m_skipped; }
    // Unlocks the runs FindOrphans took; a folder left with nothing to offer goes.
    void ReleaseOrphans();

private:
    struct CJob;
    class CFileQueue;
    std::string InfoPath(int serial) const;
    std::string NewTextName(int serial);
    void PassOver(const std::string& info, const std::string& what);

    std::string m_strRoot;
    std::string m_strFolder;
    int m_nLock = -1;
    std::unique_ptr<CJob> m_pJob;
    int m_nLastText = 0;
    std::map<int, std::string> m_texts;  // serial -> the text its info is to name
    std::map<int, std::string> m_onDisk; // serial -> the text it names: the thread's alone
    std::unique_ptr<CFileQueue> m_pQueue;
    std::vector<std::pair<std::string, int>> m_orphans; // folder, lock held for this run
    std::set<std::string> m_passedOver;                 // infos never to be offered
    std::vector<std::string> m_skipped;
};
