#pragma once
// Files of this user's own: private folders, files written whole or not at all, small files
// read with a limit, private copies for other programs to read, and programs on the PATH.

#include <cstddef>
#include <functional>
#include <string>

class CFile;
struct CFolderProblem;

// Makes folder (0700) when missing; true when it is a folder of this user's that nobody
// else may enter, else false with problem (when given) saying why.
bool MakePrivateFolder(const std::string& folder, CFolderProblem* problem = nullptr);

// Writes all of data to fd, again after interruptions; false on any failure.
bool WriteAll(int fd, const char* data, std::size_t size);

// A file of this user's (0600), written whole under a temporary name (flushed to the disk
// first when bFlush) and renamed over path.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, bool bFlush = false);

// Opens path for reading when it is a regular file (not through a link) of at most maxBytes,
// without waiting on a FIFO or device put in its place; -1 (errno set) otherwise.
int OpenPlainFile(const std::string& path, std::size_t maxBytes);
// The whole file at path, opened as OpenPlainFile does, into out; false when it cannot be
// read or is longer than maxBytes.
bool ReadSmallFile(const std::string& path, std::string& out, std::size_t maxBytes);

// A new file only this user may read, holding `text`: in folder when it takes one, else in
// the temporary folder. Empty, with the reason in error, when neither does.
std::string WritePrivateCopy(const std::string& folder, const std::string& text, int& error);
// The same with the text written by `write`, which is called anew for each place tried.
std::string WritePrivateCopy(const std::string& folder, const std::function<bool(CFile&)>& write,
                             int& error);

// The executable file `name` along PATH (or `name` itself when it holds a "/"); empty when
// there is none.
std::string FindProgramOnPath(const std::string& name);
