#pragma once
// The single-instance service: a per-user lock named by the instance name, held by the first
// running program, and a channel to it that only this user can reach. A later start finds
// the lock taken and hands its files (and any text) over the channel instead of running.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a later start hands to the running instance.
struct InstanceMessage
{
    std::vector<std::string> m_aFiles; // absolute paths, to open
    std::string m_strText;             // to show; empty for none
    bool m_bNewDocument = false;       // a new, empty document to open after the files
    friend bool operator==(const InstanceMessage&, const InstanceMessage&) = default;
};

// The running instance's answer to a message: true when it took it (it will be handled),
// false when it could not; the later start then opens the files itself.
using InstanceReply = std::function<void(bool taken)>;
// Answers through reply at once, before handling anything that may wait (a box); a message
// still unanswered when the handler returns counts as taken.
using InstanceMessageHandler =
    std::function<void(const InstanceMessage&, const InstanceReply& reply)>;

// The lock while this process holds it; dropping the object releases it.
class IInstanceLock
{
public:
    IInstanceLock() = default;
    IInstanceLock(const IInstanceLock&) = delete;
    IInstanceLock& operator=(const IInstanceLock&) = delete;
    virtual ~IInstanceLock() = default;
    // Starts taking messages from later starts; each arrives on the program's own thread
    // through handler. False when the channel cannot be opened (the lock stays held).
    virtual bool Listen(InstanceMessageHandler handler) = 0;
};

enum class InstanceLockResult
{
    Acquired,      // this process is the first: the lock is now held
    AlreadyExists, // another running process of this user holds it
    Failed,        // the lock could not be made at all
};

class IInstanceBackend
{
public:
    IInstanceBackend() = default;
    IInstanceBackend(const IInstanceBackend&) = delete;
    IInstanceBackend& operator=(const IInstanceBackend&) = delete;
    virtual ~IInstanceBackend() = default;
    // Takes the lock of `name`. A lock left behind by a process that no longer runs does not
    // count. On Acquired, `lock` holds it.
    virtual InstanceLockResult CreateInstanceLock(const std::string& name,
                                                  std::unique_ptr<IInstanceLock>& lock) = 0;
    // Hands message to the process holding the lock of `name`; true once that one answered
    // that it took it.
    virtual bool SendToInstance(const std::string& name, const InstanceMessage& message) = 0;
};

// The installed backend, or null.
IInstanceBackend* InstanceBackend();

// The instance name as a file name: letters, digits, '.', '-' and '_' kept, every other
// byte '_', never empty, never "." or "..". A long name is cut and ends in a hash of the
// whole, so that the socket's path stays within the system's limit.
std::string InstanceFileName(const std::string& name);

// The channel's bytes: a header ("TRNL", a format byte, the payload size as 32 bits) and the
// payload (the file count, each file and the text, every one with its 32-bit size). All
// numbers little-endian. The receiver answers with one byte, kInstanceTaken or
// kInstanceRefused.
constexpr char kInstanceTaken = 'Y';
constexpr char kInstanceRefused = 'N';
std::string EncodeInstanceMessage(const InstanceMessage& message);
// The whole length of the message whose first bytes are data: 0 while the header is not
// complete yet, -1 when the bytes are no such message or it would be too long.
long long InstanceMessageLength(const std::string& data);
// Decodes exactly one whole message; false on anything malformed or not acceptable
// (message untouched).
bool DecodeInstanceMessage(const std::string& data, InstanceMessage& message);

// What a later start may legitimately send: this many files, each an absolute path of at
// most the system's path length without NUL bytes, a short text and whether a new document
// is asked for. Anything else is refused whole.
constexpr std::size_t kMaxInstanceFiles = 256;
constexpr std::size_t kMaxInstancePath = 4095; // PATH_MAX less its terminating NUL
constexpr std::size_t kMaxInstanceText = 4096;
bool IsAcceptableInstanceMessage(const InstanceMessage& message);
// The largest message a receiver accepts.
constexpr std::size_t kMaxInstanceMessage =
    9 + 4 + kMaxInstanceFiles * (4 + kMaxInstancePath) + 4 + kMaxInstanceText + 1;

// The display this process shows its windows on, as part of the instance's name: the
// Wayland display when there is one, else the X display without its screen number; empty
// for neither. Each display has its own instance.
std::string InstanceDisplayName();
