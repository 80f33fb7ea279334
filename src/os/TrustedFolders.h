#pragma once
// Folders the user trusts to run code in: a file lies in one when its folder is the trusted
// folder or below it. Paths are compared as the system resolves them (links followed, "." and
// ".." taken out) and at folder boundaries, so "/a/b" trusted does not trust "/a/bc".

#include <string>
#include <vector>

// The folder as the system resolves it, without a trailing "/" (but "/" itself); empty when
// it does not exist or is no folder.
std::string CanonicalFolder(const std::string& folder);

// Whether the folder (canonical) is `trusted` (canonical) or lies below it.
bool FolderIsWithin(const std::string& folder, const std::string& trusted);

// Whether the file's folder is one of the trusted folders or lies below one. A file without
// a path, or whose folder cannot be resolved, is in none.
bool IsInTrustedFolder(const std::string& filePath, const std::vector<std::string>& trusted);

// The list as the settings keep it: one folder per line.
std::vector<std::string> ParseFolderList(const std::string& text);
std::string FormatFolderList(const std::vector<std::string>& folders);

// The list as one line of text: ":" between folders, as PATH has it; a ":" or "\" inside a
// name is written with a "\" before it. Splitting drops empty names and spaces around them.
std::string JoinFolderField(const std::vector<std::string>& folders);
std::vector<std::string> SplitFolderField(const std::string& text);
