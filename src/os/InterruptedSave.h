#pragma once
// The copies of old contents that in-place saves (SafeSave.h) leave in the per-user state
// folder when they are interrupted. Each copy NAME has a note NAME.save beside it, written
// before the copy: the target's path and the size and hash of its old and its new text. The save
// holds a lock on the note while it runs, so that a second Tarnel never judges a save still going
// on.

#include <cstdint>
#include <string>
#include <vector>

// A copy whose target was torn: neither its old content nor the new text.
struct CInterruptedSave
{
    std::string m_strTarget; // the file that was being saved
    std::string m_strCopy;   // its old content, in the state folder
    std::string m_strNote;   // the note beside the copy
};

// The size and a hash of what fd holds, read from its start; false when it cannot be read.
bool HashFileContent(int fd, std::int64_t& size, std::uint64_t& hash);

// What a note holds of the target's text before and after the save.
struct CSaveNote
{
    std::int64_t m_nOldSize = 0;
    std::uint64_t m_nOldHash = 0;
    std::int64_t m_nNewSize = 0;
    std::uint64_t m_nNewHash = 0;
};

// Writes the note for copy (flushed), locked from the moment it exists, before the copy is
// made; the note's descriptor, to be given to EndSaveNote. -1 on failure, with errno EEXIST
// when that name is taken (another name is needed).
int BeginSaveNote(const std::string& copy, const std::string& target, const CSaveNote& sums);
// Removes the note (after its copy) and lets go of its lock.
void EndSaveNote(const std::string& copy, int note);

// Looks at every note in the state folder that no running save holds: a copy whose target is
// whole (its old text, or the whole new text) goes with its note, and so does every copy
// but the newest of one target, and a note a kill cut short (its copy was not begun); the
// copies of torn targets are returned, newest first.
std::vector<CInterruptedSave> FindInterruptedSaves(const std::string& stateFolder);
// Removes the copy and its note (the user answered).
void DiscardInterruptedSave(const CInterruptedSave& save);
