#pragma once
// Saving a file so that the user is never left without it. The new text is first written
// to a temporary file. Normally that file lies in the target's folder, unnamed until it is
// complete and flushed (a crash leaves nothing behind), and then replaces the target in one
// step. Where replacing would lose what the file has (other hard links, extended attributes
// and the ACL among them, its owner) or cannot be done (a folder this user may not write,
// another user's file in a sticky folder, a bind-mounted file), the target is rewritten in
// place: first a copy of its old content goes to the per-user state folder, then the new
// text is copied in and flushed, then the copy is removed; on any failure the old content
// is put back, and if even that fails the copy stays in the state folder.
//
// A temporary file that has a name (the finished unnamed one just before it replaces the
// target, or one made where unnamed files are not offered) is called .tarnel-save-*.tmp and is
// locked (flock) by the saving process for as long as it is named; before naming it, the
// save notes its folder in the state folder's "saving" folder, in a note locked the same way.
// A process killed meanwhile lets go of both locks, so its leftovers are known: they go at
// the next start (RemoveLeftoversOfEndedSaves) and before the next save into that folder. A
// locked name is another running save's and stays.
//
// The target is found by the kernel: a link is followed by opening through it, so the
// system's checks on links apply, and the real path is learnt from the open descriptor.

#include <string>

#include <sys/stat.h>

#include "os/File.h"

class CSafeSave
{
public:
    CSafeSave() = default;
    CSafeSave(const CSafeSave&) = delete;
    CSafeSave& operator=(const CSafeSave&) = delete;
    // An unfinished save is given up: the target stays as it was.
    ~CSafeSave();

    // Finds the file that writing to `path` must change and opens the temporary file.
    // False with errno set: a folder, a file this user may not write, a loop of links, a
    // link the system refuses to follow.
    bool Begin(const char* path);
    // Where the new text goes, from its start.
    CFile& Output() { return m_temp; }
    // Puts the written text in place. False with errno set; the target is then as before.
    bool Commit();

    // Removes the temporary files in folder whose save has ended without removing them.
    static void RemoveLeftovers(const std::string& folder);
    // The same in every folder where a save noted in the state folder ended that way (a
    // killed run), and those notes: for the program's start.
    static void RemoveLeftoversOfEndedSaves();

    const std::string& TargetPath() const { return m_strTarget; }
    // Whether the save rewrites the target in place (known for certain after Commit).
    bool WritesInPlace() const { return m_bInPlace; }

private:
    bool OpenTemp(const std::string& folder, unsigned mode);
    void DropTemp();
    bool CarriesOver();
    bool NameTemp(std::string& name);
    void NoteFolder(const std::string& folder);
    bool ReplaceTarget();
    bool WriteInPlace();
    int OpenTargetForWriting();

    std::string m_strTarget;
    bool m_bExists = false;
    bool m_bReadable = true;       // the target's descriptor reads (needed for a copy of it)
    bool m_bCreatedTarget = false; // made here, through a link to a missing file
    bool m_bInPlace = false;
    bool m_bDone = false;
    int m_nTarget = -1; // the target, opened through the given path
    struct stat m_target
    {
    };
    CFile m_temp;
    bool m_bUnnamed = false;
    std::string m_strTempName; // a named temporary file, removed unless it became the target
    int m_nTempLock = -1;      // holds the temporary file's lock while it has a name
    CFile m_note;              // where the named temporary file is, locked while it may exist
    std::string m_strNote;
};
