#pragma once
// Go to Definition's search beyond the open documents: the Perl files of the project folder,
// then the module's own file through Perl's @INC. It runs on a thread of its own, so the
// interface never waits for the disk; a new request cancels the one running.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "perl/PerlDefinitions.h"

struct DefinitionPlace
{
    std::string path;
    int line = 0;     // from 0
    std::string text; // the line, for the list of candidates

    bool operator==(const DefinitionPlace&) const = default;
};

// Whether a file name is one of Perl's: .pm, .pl, .t, .PL, .cgi, .psgi.
bool IsPerlFileName(const std::string& name);

// The Perl files under `root`, hidden entries and the folders the searches skip left out,
// in a stable order. Stops early, with what it has, once `cancel` is set.
void ListPerlFiles(const std::string& root, const std::atomic<bool>& cancel,
                   std::vector<std::string>& files);

// Reads a whole regular file of at most 64 MB; false for anything else.
bool ReadWholeFile(const std::string& path, std::string& text);

// The definitions of `name` in the file at path, appended to `out`.
void FindDefinitionsInFile(const std::string& path, const PerlName& name,
                           std::vector<DefinitionPlace>& out);

// The first folders/Foo/Bar.pm that is a file, or empty.
std::string FindModuleFile(const std::string& module, const std::vector<std::string>& folders);

// The module a name's definition may be in: a package is its own, a sub is its package's.
std::string ModuleOfName(const PerlName& name);

class CDefinitionSearch
{
public:
    CDefinitionSearch() = default;
    ~CDefinitionSearch();
    CDefinitionSearch(const CDefinitionSearch&) = delete;
    CDefinitionSearch& operator=(const CDefinitionSearch&) = delete;

    // Starts looking for name's definitions in the Perl files under projectRoot except those
    // in `skip` (the open documents, already read), and when none is found there in the
    // module's file found through incFolders. A search still running is cancelled first.
    void Start(const PerlName& name, const std::string& projectRoot, std::vector<std::string> skip,
               std::vector<std::string> incFolders);
    void Cancel();
    bool IsRunning() const { return m_bRunning; }
    // True once the search has finished: its places are then moved into `places`, and the
    // search is no longer running.
    bool TakeResult(std::vector<DefinitionPlace>& places);
    const PerlName& GetName() const { return m_name; }

private:
    void Run(std::string projectRoot, std::vector<std::string> skip,
             std::vector<std::string> incFolders);

    PerlName m_name;
    std::thread m_thread;
    std::atomic<bool> m_bCancel{false};
    std::atomic<bool> m_bDone{false};
    bool m_bRunning = false;
    std::mutex m_mutex;
    std::vector<DefinitionPlace> m_places;
};

// The modules in `folders` whose names start with `prefix` (Foo::B gives Foo::Bar and
// Foo::Baz; letters of either case alike), sorted, each once: what Open Module completes a
// typed name with.
std::vector<std::string> ListModulesStartingWith(const std::string& prefix,
                                                 const std::vector<std::string>& folders);
