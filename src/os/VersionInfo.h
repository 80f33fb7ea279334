#pragma once
// Version information: the block a program file carries about itself, laid out as a tree
// of nodes. Each node is a 16-bit total length (the node with its children), a 16-bit value
// length (in characters for text, in bytes otherwise), a 16-bit type (1 text, 0 binary), a
// zero-terminated UTF-16 key, padding to 32 bits, the value, padding, then the children. All
// numbers are little-endian. The root "VS_VERSION_INFO" holds the fixed file information;
// its child "StringFileInfo" holds one table per language and code page ("040904b0"), whose
// children are the named texts ("ProductVersion").

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr std::uint32_t VS_FFI_STRUCVERSION = 0x00010000;

struct VS_FIXEDFILEINFO
{
    std::uint32_t dwSignature = VS_FFI_SIGNATURE;
    std::uint32_t dwStrucVersion = VS_FFI_STRUCVERSION;
    std::uint32_t dwFileVersionMS = 0; // major << 16 | minor
    std::uint32_t dwFileVersionLS = 0; // build << 16 | revision
    std::uint32_t dwProductVersionMS = 0;
    std::uint32_t dwProductVersionLS = 0;
    std::uint32_t dwFileFlagsMask = 0x3F;
    std::uint32_t dwFileFlags = 0;
    std::uint32_t dwFileOS = 0x00040004;
    std::uint32_t dwFileType = 1; // an application
    std::uint32_t dwFileSubtype = 0;
    std::uint32_t dwFileDateMS = 0;
    std::uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

struct VersionString
{
    std::string key;
    std::string value; // single-byte text, stored as UTF-16
};

// The block for one string table ("040904b0") with these texts, the fixed information
// and the translation list naming that table's language and code page.
std::vector<std::uint8_t> BuildVersionBlock(const VS_FIXEDFILEINFO& fixed,
                                            const std::string& langCodePage,
                                            const std::vector<VersionString>& strings);

// Looks up subBlock in the block of cbBlock bytes: "\" is the fixed information,
// "\StringFileInfo\040904b0\ProductVersion" a text (keys compare without regard to case).
// On success *ppValue points at the value inside the block and *puLen is its length in
// characters (text, with the terminator) or bytes. Never reads outside the block: a
// malformed block finds nothing.
bool VerQueryValue(const void* pBlock, std::size_t cbBlock, const char* subBlock,
                   const void** ppValue, unsigned* puLen);

// A text value (UTF-16, at most nChars characters, up to its terminator) as single-byte
// text; characters above 0xFF become '?'.
std::string VersionTextToString(const void* pValue, unsigned nChars);

// The program's own version block, made from the version the build gives.
const std::vector<std::uint8_t>& ProgramVersionBlock();
// The version numbers of a "1.2.2.25" text, 0 where a part is missing.
VS_FIXEDFILEINFO FixedInfoFromVersion(const std::string& version);
