/*
 * Walks a project tree for Perl files, reads each one and picks out the lines that define a given
 * name. When the tree yields nothing, the file of the name's module is looked up in the include
 * folders. CDefinitionSearch runs this on a worker thread: Start launches Run, and the caller
 * polls TakeResult until the places are ready. The two sides share the cancel and done flags and
 * the result list. The last function is separate and runs on its caller's thread, listing module
 * names for a typed prefix.
 */
#include "app/DefinitionSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "os/FolderListing.h"

namespace
{
constexpr std::size_t kMaxFileBytes = 64u << 20;

bool EndsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    // The strict comparison keeps the subtraction from wrapping on short names, and a name that is
    // only the tail, such as ".pm", does not match.
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
} // namespace

bool IsPerlFileName(const std::string& name)
{
    return EndsWith(name, ".pm") || EndsWith(name, ".pl") || EndsWith(name, ".t") ||
           EndsWith(name, ".PL") || EndsWith(name, ".cgi") || EndsWith(name, ".psgi");
}

void ListPerlFiles(const std::string& root, const std::atomic<bool>& cancel,
                   std::vector<std::string>& files)
{
    std::vector<std::string> folders{root};
    std::vector<FolderEntry> entries;
    std::string error;
    // Depth first, each folder's files before its subfolders, so the order is stable.
    while (!folders.empty() && !cancel)
    {
        // A copy, since pop_back destroys the element it came from.
        const std::string folder = folders.back();
        folders.pop_back();
        if (!ListFolder(folder, false, entries, error))
            continue;
        const std::string prefix = folder == "/" ? folder : folder + "/";
        std::vector<std::string> subfolders;
        for (const FolderEntry& entry : entries)
        {
            if (entry.bFolder)
            {
                if (!entry.bSkipped && !IsSkippedFolderName(entry.name))
                    subfolders.push_back(prefix + entry.name);
            }
            else if (IsPerlFileName(entry.name))
                files.push_back(prefix + entry.name);
        }
        // Pushed in reverse because the back is taken next: subfolders a, b go on as b, a, so a is
        // walked first.
        folders.insert(folders.end(), subfolders.rbegin(), subfolders.rend());
    }
}

bool ReadWholeFile(const std::string& path, std::string& text)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::size_t>(st.st_size) > kMaxFileBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.resize(static_cast<std::size_t>(st.st_size));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since stat gave its size; only the bytes really read are kept.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

void FindDefinitionsInFile(const std::string& path, const PerlName& name,
                           std::vector<DefinitionPlace>& out)
{
    std::string text;
    // The raw text is tested first, so a file it rules out is never split into lines or outlined.
    if (!ReadWholeFile(path, text) || !MayDefineName(text, name))
        return;
    CPerlTextLines lines(std::move(text));
    std::vector<OutlineEntry> outline;
    ReadPerlOutline(lines, outline);
    std::vector<int> found;
    FindOutlineDefinitions(outline, name, found);
    for (int line : found)
        out.push_back({path, line, std::string(lines.GetLine(line))});
}

std::string FindModuleFile(const std::string& module, const std::vector<std::string>& folders)
{
    const std::string relative = ModuleFileName(module);
    if (relative.empty())
        return {};
    for (const std::string& folder : folders)
    {
        // An empty entry would make back() undefined.
        if (folder.empty())
            continue;
        const std::string path = (folder.back() == '/' ? folder : folder + "/") + relative;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return path;
    }
    return {};
}

std::string ModuleOfName(const PerlName& name)
{
    if (name.kind == PerlNameKind::Package)
        return name.name;
    if (name.kind == PerlNameKind::Sub)
        return name.package;
    return {};
}

CDefinitionSearch::~CDefinitionSearch()
{
    Cancel();
}

void CDefinitionSearch::Start(const PerlName& name, const std::string& projectRoot,
                              std::vector<std::string> skip, std::vector<std::string> incFolders)
{
    // Must come first: once the old worker is joined, nothing else reads m_name or writes the
    // flags and places reset below. Assigning to a std::thread that is still joinable would also
    // end the program.
    Cancel();
    m_name = name;
    m_bCancel = false;
    m_bDone = false;
    m_bRunning = true;
    m_places.clear();
    m_thread = std::thread(&CDefinitionSearch::Run, this, projectRoot, std::move(skip),
                           std::move(incFolders));
}

void CDefinitionSearch::Cancel()
{
    // Blocks until the worker returns. Run looks at the flag between folders and between files, so
    // a file already being read is finished first.
    m_bCancel = true;
    if (m_thread.joinable())
        m_thread.join();
    m_bRunning = false;
}

bool CDefinitionSearch::TakeResult(std::vector<DefinitionPlace>& places)
{
    // Never waits for a search in progress. After Cancel, m_bRunning is false, so a cancelled
    // search's places are not handed out even if it had set m_bDone.
    if (!m_bRunning || !m_bDone)
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_bRunning = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    places = std::move(m_places);
    m_places.clear();
    return true;
}

void CDefinitionSearch::Run(std::string projectRoot, std::vector<std::string> skip,
                            std::vector<std::string> incFolders)
{
    std::vector<DefinitionPlace> found;
    std::vector<std::string> files;
    if (!projectRoot.empty())
        ListPerlFiles(projectRoot, m_bCancel, files);
    // Both binary searches below need this order.
    std::sort(skip.begin(), skip.end());
    for (const std::string& path : files)
    {
        if (m_bCancel)
            break;
        if (!std::binary_search(skip.begin(), skip.end(), path))
            FindDefinitionsInFile(path, m_name, found);
    }
    if (found.empty() && !m_bCancel)
    {
        const std::string module = FindModuleFile(ModuleOfName(m_name), incFolders);
        if (!module.empty() && !std::binary_search(skip.begin(), skip.end(), module))
            FindDefinitionsInFile(module, m_name, found);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_places = std::move(found);
    }
    // Set last, so whoever sees it finds m_places already filled.
    m_bDone = true;
}

std::vector<std::string> ListModulesStartingWith(const std::string& prefix,
                                                 const std::vector<std::string>& folders)
{
    // Foo::Ba: the folder Foo of each, names starting with Ba.
    const std::size_t colons = prefix.rfind("::");
    const std::string package =
        colons == std::string::npos ? std::string() : prefix.substr(0, colons);
    // "Foo::Ba" has its colons at 3, giving package "Foo" and start "Ba"; "Foo::" leaves start
    // empty, which matches every module in that folder.
    const std::string start = colons == std::string::npos ? prefix : prefix.substr(colons + 2);
    std::string sub;
    if (!package.empty())
    {
        sub = ModuleFileName(package);
        if (sub.empty())
            return {};
        // Drops the ".pm": "Foo::Bar" becomes "Foo/Bar.pm", then "/Foo/Bar".
        sub = "/" + sub.substr(0, sub.size() - 3);
    }
    const auto lower = [](std::string s)
    {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return s;
    };
    const std::string wanted = lower(start);
    std::vector<std::string> modules;
    std::vector<FolderEntry> entries;
    std::string error;
    for (const std::string& folder : folders)
    {
        if (!ListFolder(folder + sub, false, entries, error))
            continue;
        for (const FolderEntry& entry : entries)
        {
            if (entry.bFolder || !EndsWith(entry.name, ".pm"))
                continue;
            const std::string name = entry.name.substr(0, entry.name.size() - 3);
            // Searching back from position 0 can only match at the start, so this is a prefix
            // test. Only the last part ignores case; the package part is used as typed.
            if (lower(name).rfind(wanted, 0) == 0)
                modules.push_back(package.empty() ? name : package + "::" + name);
        }
    }
    // unique drops only neighbouring duplicates, so a module found in two folders needs the sort
    // first.
    std::sort(modules.begin(), modules.end());
    modules.erase(std::unique(modules.begin(), modules.end()), modules.end());
    return modules;
}
