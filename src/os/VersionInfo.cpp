/*
 * Builds a Windows version resource in memory and looks up values in one. The block is a tree of
 * nodes, each holding a six-byte header, a UTF-16 key, a value and child nodes, aligned to four
 * bytes. BuildVersionBlock assembles BuildNodes and writes them out depth first; VerQueryValue
 * walks the finished bytes through NodeViews, following a path of keys. A found value is a pointer
 * into the caller's block, so the block must outlive it, while VersionTextToString makes a copy.
 */
#include "os/VersionInfo.h"

#include <cstdlib>
#include <cstring>

#ifndef TARNEL_VERSION
#define TARNEL_VERSION "0.0.0.0"
#endif

namespace
{
constexpr std::size_t kHeaderSize = 6; // length, value length, type
constexpr std::uint16_t kTypeBinary = 0;
constexpr std::uint16_t kTypeText = 1;

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
std::size_t Align4(std::size_t n)
{
    return (n + 3) & ~std::size_t(3);
}

// ---- Building ----

struct BuildNode
{
    std::string key;
    std::uint16_t type = kTypeBinary;
    std::vector<std::uint8_t> value;
    std::uint16_t valueLength = 0; // characters for text, bytes otherwise
    std::vector<BuildNode> children;
};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Aligns to the start of the whole block. That also aligns each node, because the root starts at 0
// and a child is written only after padding.
void Pad4(std::vector<std::uint8_t>& out)
{
    out.resize(Align4(out.size()), 0);
}

// Appends the node and, by recursion, its children. The total length is known only afterwards, so
// two bytes are reserved for it and patched at the end.
void WriteNode(std::vector<std::uint8_t>& out, const BuildNode& node)
{
    const std::size_t start = out.size();
    Put16(out, 0); // total length, filled in below
    Put16(out, node.valueLength);
    Put16(out, node.type);
    for (char c : node.key)
        Put16(out, static_cast<unsigned char>(c));
    Put16(out, 0);
    Pad4(out);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const BuildNode& child : node.children)
    {
        Pad4(out);
        WriteNode(out, child);
    }
    // Counts the children and the padding between them, but not the padding after this node, which
    // the parent adds before its next child.
    const std::size_t length = out.size() - start;
    out[start] = static_cast<std::uint8_t>(length & 0xFF);
    out[start + 1] = static_cast<std::uint8_t>((length >> 8) & 0xFF);
}

BuildNode TextNode(const std::string& key, const std::string& text)
{
    BuildNode node;
    node.key = key;
    node.type = kTypeText;
    // Each byte becomes one UTF-16 unit with a zero high byte, so the text is taken as Latin-1.
    for (char c : text)
    {
        node.value.push_back(static_cast<std::uint8_t>(c));
        node.value.push_back(0);
    }
    node.value.push_back(0);
    node.value.push_back(0);
    // The terminator counts: "Tarnel" has a length of 7 and a value of 14 bytes.
    node.valueLength = static_cast<std::uint16_t>(text.size() + 1);
    return node;
}

// ---- Reading ----

struct NodeView
{
    // All offsets count from the start of the block, so they can be used with the block pointer
    // whatever the node's depth.
    std::size_t end = 0;       // one past the node
    std::size_t keyOffset = 0; // first UTF-16 unit of the key
    std::size_t keyLength = 0; // units, without the terminator
    std::size_t valueOffset = 0;
    std::size_t valueBytes = 0;
    unsigned valueLength = 0; // as stored: characters for text, bytes otherwise
    std::size_t childrenOffset = 0;
};

std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The node at `start`, which must lie wholly before `limit`.
bool ReadNode(const std::uint8_t* block, std::size_t start, std::size_t limit, NodeView& node)
{
    // The order matters: with start past limit, the unsigned subtraction would wrap to a huge
    // number.
    if (start > limit || limit - start < kHeaderSize)
        return false;
    const std::size_t length = Read16(block + start);
    // The lower bound also guarantees that FindChild moves forward after each node.
    if (length < kHeaderSize || length > limit - start)
        return false;
    node.end = start + length;
    const std::uint16_t valueLength = Read16(block + start + 2);
    const std::uint16_t type = Read16(block + start + 4);
    node.keyOffset = start + kHeaderSize;
    std::size_t p = node.keyOffset;
    while (true)
    {
        // p cannot pass node.end, since it advances by two only after two bytes were seen to
        // remain, so the subtraction does not wrap.
        if (node.end - p < 2)
            return false; // the key runs past the node
        if (Read16(block + p) == 0)
            break;
        p += 2;
    }
    node.keyLength = (p - node.keyOffset) / 2;
    // For the root key "VS_VERSION_INFO", 15 units, the terminator ends at 6 + 30 + 2 = 38, so the
    // value starts at 40.
    node.valueOffset = Align4(p + 2);
    node.valueLength = valueLength;
    node.valueBytes = type == kTypeText ? std::size_t(valueLength) * 2 : valueLength;
    // A node may end right after its key, without padding. Alignment then steps past the end,
    // which is accepted only if the node claims no value.
    if (node.valueOffset > node.end)
    {
        if (node.valueBytes != 0)
            return false;
        node.valueOffset = node.end;
    }
    if (node.valueBytes > node.end - node.valueOffset)
        return false;
    // This may lie past node.end when the value ends unaligned; FindChild then sees no children.
    node.childrenOffset = Align4(node.valueOffset + node.valueBytes);
    return true;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool KeyEquals(const std::uint8_t* block, const NodeView& node, const std::string& key)
{
    if (node.keyLength != key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
    {
        const std::uint16_t unit = Read16(block + node.keyOffset + 2 * i);
        const char c = key[i];
        // Case is ignored for ASCII letters only; a unit above 0x7F must equal the key's byte
        // exactly.
        if (unit > 0x7F ? unit != static_cast<unsigned char>(c)
                        : LowerAscii(static_cast<char>(unit)) != LowerAscii(c))
            return false;
    }
    return true;
}

// Returns the first child with this key and leaves found untouched otherwise. A malformed child
// ends the search, because the next one can be located only through its length.
bool FindChild(const std::uint8_t* block, const NodeView& parent, const std::string& key,
               NodeView& found)
{
    std::size_t pos = parent.childrenOffset;
    // The first test protects the subtraction, as alignment can carry pos past the parent's end.
    while (pos < parent.end && parent.end - pos >= kHeaderSize)
    {
        NodeView child;
        if (!ReadNode(block, pos, parent.end, child))
            return false;
        if (KeyEquals(block, child, key))
        {
            found = child;
            return true;
        }
        pos = Align4(child.end); // every node is at least a header long: this moves on
    }
    return false;
}

// "\StringFileInfo\040904b0\ProductName" gives three parts, and "\" alone gives none, which stands
// for the root. Leading, doubled and trailing backslashes make no empty parts.
std::vector<std::string> SplitPath(const char* subBlock)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = subBlock; *p; ++p)
    {
        if (*p == '\\')
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        }
        else
            part += *p;
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}
} // namespace

std::vector<std::uint8_t> BuildVersionBlock(const VS_FIXEDFILEINFO& fixed,
                                            const std::string& langCodePage,
                                            const std::vector<VersionString>& strings)
{
    // The tree is put together from the leaves up, since each finished node is moved into its
    // parent.
    BuildNode table;
    table.key = langCodePage;
    table.type = kTypeText;
    for (const VersionString& s : strings)
        table.children.push_back(TextNode(s.key, s.value));

    BuildNode stringInfo;
    stringInfo.key = "StringFileInfo";
    stringInfo.type = kTypeText;
    stringInfo.children.push_back(std::move(table));

    // The translation: language and code page as two 16-bit numbers.
    const unsigned long both = std::strtoul(langCodePage.c_str(), nullptr, 16);
    BuildNode translation;
    translation.key = "Translation";
    // For "040904b0" the bytes are 09 04 B0 04: the upper half first, then the lower half, each
    // with its low byte first.
    translation.value = {static_cast<std::uint8_t>((both >> 16) & 0xFF),
                         static_cast<std::uint8_t>((both >> 24) & 0xFF),
                         static_cast<std::uint8_t>(both & 0xFF),
                         static_cast<std::uint8_t>((both >> 8) & 0xFF)};
    // In bytes, as the node keeps the default binary type.
    translation.valueLength = 4;
    BuildNode varInfo;
    varInfo.key = "VarFileInfo";
    varInfo.type = kTypeText;
    varInfo.children.push_back(std::move(translation));

    BuildNode root;
    root.key = "VS_VERSION_INFO";
    root.value.resize(sizeof(VS_FIXEDFILEINFO));
    std::memcpy(root.value.data(), &fixed, sizeof fixed); // little-endian, as the layout says
    root.valueLength = sizeof(VS_FIXEDFILEINFO);
    root.children.push_back(std::move(stringInfo));
    root.children.push_back(std::move(varInfo));

    std::vector<std::uint8_t> out;
    WriteNode(out, root);
    return out;
}

// The outputs are set only on success. The length comes as the node stores it: characters
// including the terminator for text built here, bytes for binary values.
bool VerQueryValue(const void* pBlock, std::size_t cbBlock, const char* subBlock,
                   const void** ppValue, unsigned* puLen)
{
    if (!pBlock || !subBlock || !ppValue || !puLen)
        return false;
    const auto* block = static_cast<const std::uint8_t*>(pBlock);
    NodeView node;
    if (!ReadNode(block, 0, cbBlock, node))
        return false;
    const std::vector<std::string> parts = SplitPath(subBlock);
    // An empty path asks for the root's value, which callers read as a whole VS_FIXEDFILEINFO, so
    // a shorter one is refused.
    if (parts.empty() && node.valueBytes < sizeof(VS_FIXEDFILEINFO))
        return false; // no fixed information
    for (const std::string& part : parts)
    {
        NodeView child;
        if (!FindChild(block, node, part, child))
            return false;
        // The next part is looked up only among this node's children.
        node = child;
    }
    *ppValue = block + node.valueOffset;
    *puLen = node.valueLength;
    return true;
}

// Stops at the first zero unit or after nChars. The caller must make sure that 2 * nChars bytes
// are readable unless a zero comes earlier. Units above 0xFF become '?'.
std::string VersionTextToString(const void* pValue, unsigned nChars)
{
    std::string text;
    if (!pValue)
        return text;
    const auto* p = static_cast<const std::uint8_t*>(pValue);
    for (unsigned i = 0; i < nChars; ++i)
    {
        const std::uint16_t unit = Read16(p + 2 * std::size_t(i));
        if (unit == 0)
            break;
        text += unit > 0xFF ? '?' : static_cast<char>(unit);
    }
    return text;
}

// Reads up to four numbers separated by dots and leaves missing ones at zero: "1.2.3" gives
// 0x00010002 and 0x00030000. Parsing ends at the first part that is no number or has no dot after
// it.
VS_FIXEDFILEINFO FixedInfoFromVersion(const std::string& version)
{
    unsigned parts[4] = {0, 0, 0, 0};
    const char* p = version.c_str();
    for (unsigned& part : parts)
    {
        char* end = nullptr;
        const unsigned long n = std::strtoul(p, &end, 10);
        if (end == p)
            break;
        // Keeps 16 bits so that a large part cannot spill into its neighbour when two are packed
        // into one word.
        part = static_cast<unsigned>(n & 0xFFFF);
        if (*end != '.')
            break;
        p = end + 1;
    }
    VS_FIXEDFILEINFO fixed;
    fixed.dwFileVersionMS = parts[0] << 16 | parts[1];
    fixed.dwFileVersionLS = parts[2] << 16 | parts[3];
    fixed.dwProductVersionMS = fixed.dwFileVersionMS;
    fixed.dwProductVersionLS = fixed.dwFileVersionLS;
    return fixed;
}

const std::vector<std::uint8_t>& ProgramVersionBlock()
{
    // Built on the first call and kept until the program ends, so pointers that VerQueryValue
    // returns into it stay valid.
    static const std::vector<std::uint8_t> s_block =
        BuildVersionBlock(FixedInfoFromVersion(TARNEL_VERSION), "040904b0",
                          {
                              {"CompanyName", "Kestrin"},
                              {"FileDescription", "Tarnel, an editor for Perl source files"},
                              {"FileVersion", TARNEL_VERSION},
                              {"InternalName", "Tarnel"},
                              {"OriginalFilename", "tarnel"},
                              {"ProductName", "Tarnel"},
                              // The About box shows this text as it is, trailing spaces included.
                              {"ProductVersion", TARNEL_VERSION "  "},
                          });
    return s_block;
}
