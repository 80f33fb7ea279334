#include "BufferTestSupport.h"

#include <random>
using Lines = std::vector<std::string>;

// Files above the size from which records are reserved from an estimate.
TEST(TextBufferLargeFile, LargeFilesCutLikeTheReferenceAndEditAfterwards)
{
    CScratchFolder dir;
    std::mt19937 rng(7);
    std::vector<std::pair<const char*, std::string>> contents;
    {
        std::string s;
        while (s.size() < (6u << 20))
        {
            s += std::string(rng() % 40, 'a' + rng() % 26);
            s += '\n';
        }
        contents.push_back({"perl-ish", s});
    }
    contents.push_back({"all LF", std::string(5u << 20, '\n')}); // 5M lines: beyond the estimate
    {
        std::string s(5u << 20, 'x');
        const char al[] = {'a', '\r', '\n', '\r', '\n', '\0', '\r'};
        for (char& c : s)
            c = al[rng() % 7];
        contents.push_back({"CR LF soup", s});
    }
    {
        std::string s;
        while (s.size() < (5u << 20))
        {
            s += std::string(rng() % 3, 'b');
            s += (rng() % 2) ? "\r\n" : "\r\r\n";
        }
        contents.push_back({"dos", s});
    }
    contents.push_back({"one line", std::string(5u << 20, 'q')});
    for (auto& [name, bytes] : contents)
        for (CrlfStyle style : {CrlfDetect, CrlfDos, CrlfUnix, CrlfMac})
        {
            SCOPED_TRACE(std::string(name) + " style " + std::to_string(style));
            std::string in = dir.Path("in"), out = dir.Path("out");
            WriteBytes(in, bytes);
            CTestBuffer b;
            ASSERT_TRUE(b.LoadFile(in.c_str(), style));
            Lines ref = ReferenceLines(bytes, b.GetLineEndingStyle());
            ASSERT_EQ(LinesOf(b), ref);
            ASSERT_TRUE(b.CheckInvariants());
            ASSERT_TRUE(b.SaveFile(out.c_str()));
            ASSERT_EQ(ReadBytes(out), bytes);
            // Many new lines in the middle: the gap moves there and the array grows.
            std::string text;
            for (int i = 0; i < 20000; ++i)
                text += "n" + std::to_string(i) + "\r\n";
            int L = b.GetLineCount() / 2, el, ec;
            ASSERT_TRUE(b.InsertTextNoUndo(nullptr, L, 0, text.c_str(), el, ec));
            Lines model = ref;
            Lines ins;
            for (int i = 0; i < 20000; ++i)
                ins.push_back("n" + std::to_string(i));
            model.insert(model.begin() + L, ins.begin(), ins.end());
            ASSERT_TRUE(b.CheckInvariants());
            ASSERT_EQ(LinesOf(b), model);
            ASSERT_TRUE(b.DeleteTextNoUndo(nullptr, L, 0, L + 20000, 0));
            ASSERT_EQ(LinesOf(b), ref);
            ASSERT_TRUE(b.CheckInvariants());
        }
}

// A file that holds more than its size said when it was opened (a kernel file says 0) is read
// to its end, the block growing under lines already cut; a file large enough to have its
// memory made ready on another core loads as the reference cuts it.
TEST(TextBufferLargeFile, FilesLargerThanTheirSizeAndHugeFilesLoadWhole)
{
    if (std::ifstream("/proc/version"))
    {
        CTestBuffer b;
        ASSERT_TRUE(b.LoadFile("/proc/version", CrlfUnix));
        const std::string bytes = ReadBytes("/proc/version");
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(LinesOf(b), ReferenceLines(bytes, CrlfUnix));
        EXPECT_TRUE(b.CheckInvariants());
    }
    CScratchFolder dir;
    std::mt19937 rng(16);
    std::string bytes;
    while (bytes.size() < (20u << 20))
    {
        bytes += std::string(rng() % 30, static_cast<char>('a' + rng() % 26));
        bytes += (rng() % 8) ? "\r\n" : (rng() % 2) ? "\r\r\n" : "\n";
    }
    std::string in = dir.Path("in"), out = dir.Path("out");
    WriteBytes(in, bytes);
    CTestBuffer b;
    ASSERT_TRUE(b.LoadFile(in.c_str()));
    ASSERT_EQ(b.GetLineEndingStyle(), CrlfDos);
    ASSERT_EQ(LinesOf(b), ReferenceLines(bytes, CrlfDos));
    ASSERT_TRUE(b.CheckInvariants());
    ASSERT_TRUE(b.SaveFile(out.c_str()));
    EXPECT_EQ(ReadBytes(out), bytes);
}
