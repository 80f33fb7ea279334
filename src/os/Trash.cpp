#include "os/Trash.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string Parent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes folder and its missing parents, private to the user.
bool MakeFolders(const std::string& folder)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = Parent(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// A trash folder of the user's: a real folder (no link) the user owns, with files/ and info/.
bool PrepareTrash(const std::string& trash)
{
    if (!MakeFolders(trash))
        return false;
    struct stat st;
    if (::lstat(trash.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    for (const char* sub : {"/files", "/info"})
    {
        const std::string folder = trash + sub;
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

// The mount point above path: the highest folder on the same device.
std::string TopFolder(const std::string& path, dev_t device)
{
    std::string top = Parent(path);
    while (top != "/")
    {
        const std::string up = Parent(top);
        struct stat st;
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

// The trash on the volume whose top is `top`: $top/.Trash/$uid when the administrator made a
// shared .Trash (a sticky folder, no link), else $top/.Trash-$uid.
std::string VolumeTrash(const std::string& top)
{
    const std::string base = top == "/" ? std::string() : top;
    const std::string uid = std::to_string(::getuid());
    struct stat st;
    const std::string shared = base + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
    {
        const std::string mine = shared + "/" + uid;
        if (PrepareTrash(mine))
            return mine;
    }
    const std::string own = base + "/.Trash-" + uid;
    return PrepareTrash(own) ? own : std::string();
}

std::string DeletionDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

std::string HomeTrashFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return std::string(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    return std::string(home) + "/.local/share/Trash";
}

std::string EncodeTrashPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path)
    {
        const bool bPlain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || std::strchr("-_.~/", c) != nullptr;
        if (bPlain && c != 0)
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool MoveToTrash(const std::string& path, std::string& trashedAs, std::string& error)
{
    trashedAs.clear();
    std::string name = BaseName(path);
    if (path.empty() || path[0] != '/' || name.empty() || name == "." || name == "..")
    {
        error = "Not a path that can go to the trash.";
        return false;
    }
    struct stat entry;
    if (::lstat(path.c_str(), &entry) != 0)
    {
        error = std::strerror(errno);
        return false;
    }

    std::string trash = HomeTrashFolder();
    std::string infoPath = path; // the Path key: absolute in the home trash
    struct stat home;
    if (trash.empty() || !PrepareTrash(trash) || ::stat(trash.c_str(), &home) != 0 ||
        home.st_dev != entry.st_dev)
    {
        // Another device: its own trash, where the entry goes by a rename too.
        const std::string top = TopFolder(path, entry.st_dev);
        trash = VolumeTrash(top);
        if (trash.empty())
        {
            error = "There is no trash on this file's device that Tarnel may use.";
            return false;
        }
        infoPath = top == "/" ? path.substr(1) : path.substr(top.size() + 1);
    }

    // The .trashinfo is made first and exclusively: it reserves the name in files/.
    const std::string text = "[Trash Info]\nPath=" + EncodeTrashPath(infoPath) +
                             "\nDeletionDate=" + DeletionDate() + "\n";
    for (int n = 1; n < 10000; ++n)
    {
        const std::string candidate = n == 1 ? name : name + "." + std::to_string(n);
        const std::string info = trash + "/info/" + candidate + ".trashinfo";
        const std::string target = trash + "/files/" + candidate;
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            error = std::strerror(errno);
            return false;
        }
        struct stat taken;
        const bool bWritten = WriteAll(fd, text);
        const bool bClosed = ::close(fd) == 0;
        // A name left in files/ without its info (a crash, another program) is not ours to
        // replace: rename would put the entry over it.
        const bool bFree = ::lstat(target.c_str(), &taken) != 0 && errno == ENOENT;
        if (bWritten && bClosed && bFree && ::rename(path.c_str(), target.c_str()) == 0)
        {
            trashedAs = target;
            return true;
        }
        const int failure = errno;
        ::unlink(info.c_str()); // our own reservation, never the entry
        if (bWritten && bClosed && !bFree)
            continue;
        error = std::strerror(bWritten && bClosed ? failure : EIO);
        return false;
    }
    error = "The trash holds too many entries of this name.";
    return false;
}
