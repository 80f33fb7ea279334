#pragma once
// Reading one folder for the Files pane: its entries as names (bytes, as the file system has
// them) with what kind each is, folders first and then the rest, each group sorted. Reading
// never opens an entry, so a FIFO or a device is listed without blocking.

#include <string>
#include <vector>

struct FolderEntry
{
    std::string name;
    bool bFolder = false;  // a folder, or a link to one
    bool bSkipped = false; // a folder the searches pass over (version control, build output)
};

// Names starting with a dot.
bool IsHiddenName(const std::string& name);
// The folders the searches pass over: version control, build output, installed modules.
bool IsSkippedFolderName(const std::string& name);
// The display order: folders first, then case-insensitively by name, then by bytes.
bool FolderEntryBefore(const FolderEntry& a, const FolderEntry& b);

// Lists `folder` (hidden names only with bShowHidden) into `entries`, sorted. False with
// errno's message in `error` when the folder cannot be read; entries is then empty.
bool ListFolder(const std::string& folder, bool bShowHidden, std::vector<FolderEntry>& entries,
                std::string& error);

// A name an entry may be given in a folder: not empty, no '/', no NUL, not "." or "..".
bool IsValidEntryName(const std::string& name);
// Changes the Files pane makes. Each refuses, with errno's message in `error`, to replace an
// entry that is there already.
bool MakeEmptyFile(const std::string& path, std::string& error);
bool MakeFolder(const std::string& path, std::string& error);
bool RenameEntry(const std::string& from, const std::string& to, std::string& error);
