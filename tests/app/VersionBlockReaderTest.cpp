// The version block: the program's own, read back through VersionBlockReader, and blocks
// that are cut short or lie about their lengths, which find nothing and read nothing outside.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/VersionBlockReader.h"
#include "os/VersionInfo.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// Checks version information from the bottom up: version text becomes fixed numbers, a block is
// built from them, VerQueryValue finds values in it, and VersionBlockReader returns the product
// version text. Most lookups go through QueryInside, which adds bounds checks to the answer. The
// damage tests cut or overwrite a sample block, while the reader and copy tests take the block of
// the headless process. Those need a CHeadlessServicesScope alive before they ask for anything.
constexpr const char* kProductVersion = "\\StringFileInfo\\040904b0\\ProductVersion";

std::vector<std::uint8_t> SampleBlock()
{
    return BuildVersionBlock(FixedInfoFromVersion("1.2.2.25"), "040904b0",
                             {{"CompanyName", "Kestrin"}, {"ProductVersion", "1.2.2.25  "}});
}

// Queries subBlock in a heap copy of exactly the block's bytes; a found value must lie
// inside it.
bool QueryInside(const std::vector<std::uint8_t>& block, const char* subBlock, std::string* text)
{
    // With a buffer of its own, a read past the block leaves the allocation, where a memory
    // checker can notice it.
    std::vector<std::uint8_t> exact(block);
    const void* value = nullptr;
    // Starts non-zero, so a lookup that succeeds without writing the length does not pass for an
    // empty text.
    UINT length = 255;
    if (!VerQueryValue(exact.data(), exact.size(), subBlock, &value, &length))
        return false;
    const auto* p = static_cast<const std::uint8_t*>(value);
    EXPECT_GE(p, exact.data());
    // Equality is allowed because an empty value may sit right at the end of the block.
    EXPECT_LE(p, exact.data() + exact.size());
    if (text)
    {
        // Text lengths count 16-bit characters, hence the doubling. The fixed information gives
        // its length in bytes, so callers asking for "\\" pass no text and skip this check.
        EXPECT_LE(p + 2 * std::size_t(length), exact.data() + exact.size());
        *text = VersionTextToString(value, length);
    }
    return true;
}

// Stores v low byte first: 500 is 0x01F4 and becomes F4 01. The caller must keep at + 1 inside the
// vector.
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
} // namespace

TEST(VersionBlockReader, ProgramVersionKeepsItsTwoTrailingSpaces)
{
    CHeadlessServicesScope services;
    const VersionBlockReader reader;
    EXPECT_TRUE(reader.IsRead());
    EXPECT_EQ(reader.GetProductVersion(), "1.2.2.25  ");
}

TEST(VersionBlockReader, NoBlockOrNoBackendMeansAnEmptyVersion)
{
    {
        // The inner braces end this scope before withoutBackend is built, so that reader finds no
        // services at all.
        CHeadlessServicesScope services;
        services.Process().m_bHasVersionBlock = false;
        const VersionBlockReader reader;
        EXPECT_FALSE(reader.IsRead());
        EXPECT_EQ(reader.GetProductVersion(), "");
    }
    const VersionBlockReader withoutBackend;
    EXPECT_EQ(withoutBackend.GetProductVersion(), "");
}

TEST(VersionBlockReader, BlockWithoutTheTextMeansAnEmptyVersion)
{
    CHeadlessServicesScope services;
    // The text exists here, but under another language key than the 040904b0 used elsewhere, and
    // the reader must not fall back to it.
    services.Process().m_versionBlock =
        BuildVersionBlock(FixedInfoFromVersion("1.2.2.25"), "040704b0", {{"ProductVersion", "x"}});
    EXPECT_EQ(VersionBlockReader().GetProductVersion(), "");
    // The first word claims a length of 6 while only three bytes are there.
    services.Process().m_versionBlock = {0x06, 0x00, 0x00}; // shorter than a node
    EXPECT_EQ(VersionBlockReader().GetProductVersion(), "");
}

TEST(VersionInfo, FixedInformationCarriesTheVersionNumbers)
{
    const std::vector<std::uint8_t> block = ProgramVersionBlock();
    const void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValue(block.data(), block.size(), "\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    VS_FIXEDFILEINFO fixed;
    // Copied out rather than cast, since value points into plain bytes with no promised alignment.
    std::memcpy(&fixed, value, sizeof fixed);
    EXPECT_EQ(fixed.dwSignature, VS_FFI_SIGNATURE);
    // Two numbers share each 32-bit word, the earlier one in the high half: 1.2 gives 0x00010002,
    // and 2.25 gives 0x00020019 because 25 is 0x19.
    EXPECT_EQ(fixed.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(fixed.dwFileVersionLS, 0x00020019u);
    // The root sits at the start, 32-bit aligned values follow its key.
    EXPECT_EQ(static_cast<const std::uint8_t*>(value) - block.data(), 40);
}

TEST(VersionInfo, LookupIgnoresCaseAndFindsOnlyWhatIsThere)
{
    const std::vector<std::uint8_t> block = SampleBlock();
    std::string text;
    EXPECT_TRUE(QueryInside(block, "\\stringfileinfo\\040904B0\\productVERSION", &text));
    EXPECT_EQ(text, "1.2.2.25  ");
    EXPECT_TRUE(QueryInside(block, "\\StringFileInfo\\040904b0\\CompanyName", &text));
    EXPECT_EQ(text, "Kestrin");
    EXPECT_TRUE(QueryInside(block, "\\VarFileInfo\\Translation", nullptr));
    EXPECT_FALSE(QueryInside(block, "\\StringFileInfo\\040904b0\\Comments", nullptr));
    // A key that is only the beginning of an existing one must not match.
    EXPECT_FALSE(QueryInside(block, "\\StringFileInfo\\040904b0\\ProductVersio", nullptr));
    EXPECT_FALSE(QueryInside(block, "\\StringFileInfo\\040904e4\\ProductVersion", nullptr));
    // With no block the lookup has to fail before it writes through the null output pointers.
    EXPECT_FALSE(VerQueryValue(nullptr, 0, kProductVersion, nullptr, nullptr));
}

TEST(VersionInfo, CutBlocksFindNothingOutsideThemselves)
{
    const std::vector<std::uint8_t> block = SampleBlock();
    // Stops one short of the full size, so each block tried lacks at least its last byte.
    for (std::size_t n = 0; n < block.size(); ++n)
    {
        const std::vector<std::uint8_t> cut(block.begin(), block.begin() + std::ptrdiff_t(n));
        std::string text;
        // The root's length no longer fits: nothing is found at all.
        EXPECT_FALSE(QueryInside(cut, kProductVersion, &text)) << n;
        EXPECT_FALSE(QueryInside(cut, "\\", nullptr)) << n;
    }
}

TEST(VersionInfo, LyingLengthsFindNothingOutsideTheBlock)
{
    const std::vector<std::uint8_t> good = SampleBlock();
    // Every 16-bit word of the block in turn set to values that break a length: each query
    // either fails or answers a value inside the block.
    for (std::size_t at = 0; at + 1 < good.size(); at += 2)
        for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(1), std::uint16_t(5),
                                std::uint16_t(0x7FFF), std::uint16_t(0xFFFF)})
        {
            // A fresh copy each round keeps the damage to a single word.
            std::vector<std::uint8_t> bad = good;
            Put16(bad, at, v);
            std::string text;
            // The result is ignored because some changes leave the lookup valid; the bounds checks
            // inside QueryInside are the test.
            QueryInside(bad, kProductVersion, &text);
            QueryInside(bad, "\\", nullptr);
            QueryInside(bad, "\\VarFileInfo\\Translation", nullptr);
        }
}

TEST(VersionInfo, TextValueLongerThanItsNodeIsRefused)
{
    std::vector<std::uint8_t> block = SampleBlock();
    // Find the "ProductVersion" node by its key and claim a value of 500 characters.
    const char key[] = "ProductVersion";
    // Keys are stored as 16-bit characters, so each ASCII letter is followed by a zero byte.
    std::vector<std::uint8_t> wide;
    for (const char* k = key; *k; ++k)
    {
        wide.push_back(static_cast<std::uint8_t>(*k));
        wide.push_back(0);
    }
    auto it = std::search(block.begin(), block.end(), wide.begin(), wide.end());
    ASSERT_NE(it, block.end());
    // The key follows three 16-bit words, length, value length and type, so the node starts 6
    // bytes before it and its value length is at node + 2.
    const std::size_t node = static_cast<std::size_t>(it - block.begin()) - 6;
    Put16(block, node + 2, 500);
    EXPECT_FALSE(QueryInside(block, kProductVersion, nullptr));
}

TEST(VersionInfo, VersionNumbersFromText)
{
    const VS_FIXEDFILEINFO a = FixedInfoFromVersion("1.2.2.25");
    EXPECT_EQ(a.dwFileVersionMS, 0x00010002u);
    EXPECT_EQ(a.dwFileVersionLS, 0x00020019u);
    // Parts missing from the text count as zero, so "3.4" leaves the low word empty.
    const VS_FIXEDFILEINFO b = FixedInfoFromVersion("3.4");
    EXPECT_EQ(b.dwFileVersionMS, 0x00030004u);
    EXPECT_EQ(b.dwFileVersionLS, 0u);
    EXPECT_EQ(FixedInfoFromVersion("").dwFileVersionMS, 0u);
}

TEST(VersionInfo, CopyNeedsRoomForTheWholeBlock)
{
    CHeadlessServicesScope services;
    const std::string self = services.Process().m_strModuleFileName;
    const DWORD size = GetFileVersionInfoSize(self.c_str());
    ASSERT_EQ(size, ProgramVersionBlock().size());
    std::vector<std::uint8_t> data(size);
    // One byte too few is refused outright instead of giving a shortened block.
    EXPECT_FALSE(GetFileVersionInfo(self.c_str(), size - 1, data.data()));
    EXPECT_TRUE(GetFileVersionInfo(self.c_str(), size, data.data()));
    EXPECT_EQ(data, ProgramVersionBlock());
    // Only the program's own file name has a block here; size 0 is the answer for a file without
    // one.
    EXPECT_EQ(GetFileVersionInfoSize("/some/other/file"), 0u);
}
