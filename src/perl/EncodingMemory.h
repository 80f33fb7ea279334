#pragma once
// The encoding the user chose for a file with Reopen, kept so that the file opens that way
// again: lines "utf-8<TAB>path" or "windows-1252<TAB>path" in the file "encodings" of the
// private state folder, the newest last, read as the program's other own files are (a
// regular file of a sane size, never through a link, never waiting on a FIFO).

#include <string>

#include "textbuffer/TextEncoding.h"

// How many files are remembered; the oldest choices go first.
constexpr int kMaxRememberedEncodings = 1000;

// The encoding remembered for the file at fullPath; false when there is none (or no state
// folder, or the store cannot be read).
bool FindRememberedEncoding(const std::string& fullPath, TextEncoding& encoding);
// Remembers the choice; false when it could not be written (no state folder, a path that
// cannot be a line of the store).
bool RememberEncoding(const std::string& fullPath, TextEncoding encoding);
