// The line store against a model (a vector of lines and their flags) on texts large enough
// to fill many leaves: leaves that split, shrink, join and go, loaded lines beside own ones.

#include "textbuffer/LineStore.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace
{
struct CModelLine
{
    std::string m_text;
    std::uint32_t m_dwFlags = 0;
    int m_nLoaded = -1;     // while the line lies where it was read: its index there
    bool m_bShrunk = false; // it lies there, but not all of it
    bool operator==(const CModelLine& o) const
    {
        return m_text == o.m_text && m_dwFlags == o.m_dwFlags;
    }
};

// Loads the lines as the file loader does: one block of text, LF between the lines.
void LoadLines(CLineStore& store, const std::vector<CModelLine>& lines)
{
    std::string bytes;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (const CModelLine& l : lines)
    {
        runs.emplace_back(bytes.size(), l.m_text.size());
        bytes += l.m_text + "\n";
    }
    char* block = store.ResizeLoadBlock(bytes.size() / 2 + 1);
    ASSERT_NE(block, nullptr);
    block = store.ResizeLoadBlock(bytes.size() + 1); // grows, keeping what it holds
    ASSERT_NE(block, nullptr);
    std::memcpy(block, bytes.data(), bytes.size());
    CLineStore::Record* out = store.AppendSpace(runs.size());
    ASSERT_NE(out, nullptr);
    for (const auto& [offset, length] : runs)
        *out++ = CLineStore::LoadedRecord(offset, length);
    store.CommitAppend(runs.size());
    store.FinishLoad("\n", 1);
}

std::vector<CModelLine> Contents(const CLineStore& store)
{
    std::vector<CModelLine> out;
    for (int i = 0; i < store.Count(); ++i)
        out.push_back(
            CModelLine{std::string(store.Chars(i), static_cast<std::size_t>(store.Length(i))),
                       store.Flags(i)});
    return out;
}

class CStoreModelRun
{
public:
    explicit CStoreModelRun(unsigned seed) : m_rng(seed) {}

    void Run(int lines, int steps)
    {
        for (int i = 0; i < lines; ++i)
            m_model.push_back(CModelLine{Text(), 0, i});
        LoadLines(m_store, m_model);
        if (::testing::Test::HasFatalFailure())
            return;
        Check();
        for (int step = 0; step < steps; ++step)
        {
            SCOPED_TRACE("step " + std::to_string(step));
            Step();
            // Reading in order and at random places must agree; the whole text now and then.
            if (step % 97 == 0)
                Check();
            else
                Probe();
            if (::testing::Test::HasFailure())
                return;
        }
        Check();
    }

private:
    unsigned Pick(unsigned n) { return m_rng() % n; }
    int Line() { return static_cast<int>(Pick(static_cast<unsigned>(m_model.size()))); }
    std::string Text() { return std::string(Pick(30), static_cast<char>('a' + Pick(26))); }

    // Lines in and out in runs of every size, so that leaves fill, split, empty and join.
    int RunLength()
    {
        switch (Pick(4))
        {
        case 0:
            return 1 + static_cast<int>(Pick(3000));
        case 1:
            return 1 + static_cast<int>(Pick(300));
        default:
            return 1;
        }
    }

    void Step()
    {
        switch (Pick(9))
        {
        case 0:
        case 1:
        {
            const int at = static_cast<int>(Pick(static_cast<unsigned>(m_model.size()) + 1));
            std::vector<CModelLine> added;
            // One line at a time, or the whole run in one step.
            const bool oneStep = Pick(2) != 0;
            for (int n = RunLength(); n > 0; --n)
            {
                added.push_back(CModelLine{Text(), 0});
                const std::string& t = added.back().m_text;
                if (!oneStep)
                    m_store.Insert(at + static_cast<int>(added.size()) - 1, t.data(),
                                   static_cast<int>(t.size()));
            }
            if (oneStep)
            {
                std::vector<std::string_view> run;
                for (const CModelLine& l : added)
                    run.emplace_back(l.m_text);
                m_store.InsertLines(at, run);
            }
            m_model.insert(m_model.begin() + at, added.begin(), added.end());
            break;
        }
        case 2:
        case 3:
        {
            if (m_model.size() < 2)
                break;
            int first = Line();
            int count = std::min(RunLength(), static_cast<int>(m_model.size()) - first);
            if (count == static_cast<int>(m_model.size()))
                --count; // the buffer always keeps a line
            m_store.Remove(first, count);
            m_model.erase(m_model.begin() + first, m_model.begin() + first + count);
            break;
        }
        case 4:
        {
            int line = Line();
            std::string t = Text();
            int pos =
                static_cast<int>(Pick(static_cast<unsigned>(m_model[line].m_text.size()) + 1));
            m_store.InsertChars(line, pos, t.data(), static_cast<int>(t.size()));
            m_model[line].m_text.insert(static_cast<std::size_t>(pos), t);
            if (!t.empty())
                m_model[line].m_nLoaded = -1;
            break;
        }
        case 5:
        {
            int line = Line();
            std::string& s = m_model[line].m_text;
            int end = static_cast<int>(Pick(static_cast<unsigned>(s.size()) + 1));
            int start = static_cast<int>(Pick(static_cast<unsigned>(end) + 1));
            const bool erase = Pick(2) != 0;
            if (erase ? start < end : end < static_cast<int>(s.size()))
                m_model[line].m_bShrunk = true; // in place: the line still starts there
            if (erase)
            {
                m_store.EraseChars(line, start, end);
                s.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
            }
            else
            {
                m_store.Truncate(line, end);
                s.resize(static_cast<std::size_t>(end));
            }
            break;
        }
        case 6:
        case 7:
        {
            int line = Line();
            std::uint32_t flags = Pick(3) ? 1u << Pick(10) : 0;
            m_store.SetFlags(line, flags);
            m_model[line].m_dwFlags = flags;
            break;
        }
        case 8:
        {
            int line = Line();
            std::string t = Text();
            m_store.Append(line, t.data(), static_cast<int>(t.size()));
            m_model[line].m_text += t;
            if (!t.empty())
                m_model[line].m_nLoaded = -1;
            break;
        }
        }
    }

    void Probe()
    {
        ASSERT_EQ(m_store.Count(), static_cast<int>(m_model.size()));
        for (int k = 0; k < 8; ++k)
        {
            int line = Line();
            ASSERT_EQ(
                std::string(m_store.Chars(line), static_cast<std::size_t>(m_store.Length(line))),
                m_model[line].m_text)
                << "line " << line;
            ASSERT_EQ(m_store.Flags(line), m_model[line].m_dwFlags) << "line " << line;
            ASSERT_EQ(m_store.LoadedRunEnd(line, "\n", 1), RunEnd(line)) << "line " << line;
            // A walk over a range sees what reading line by line sees.
            const int last =
                std::min(line + static_cast<int>(Pick(3000)), static_cast<int>(m_model.size()) - 1);
            int walked = line;
            m_store.ForEachLine(line, last,
                                [&](const char* chars, int length)
                                {
                                    ASSERT_EQ(std::string(chars, static_cast<std::size_t>(length)),
                                              m_model[walked].m_text)
                                        << "line " << walked;
                                    ++walked;
                                });
            ASSERT_EQ(walked, last + 1);
            const std::uint32_t mask = (1u << Pick(10)) | (1u << Pick(10));
            ASSERT_EQ(m_store.NextWithFlags(line, mask), NextWithFlags(line, mask, 1));
            ASSERT_EQ(m_store.PrevWithFlags(line, mask), NextWithFlags(line, mask, -1));
        }
    }

    int RunEnd(int line) const
    {
        while (line + 1 < static_cast<int>(m_model.size()) && m_model[line].m_nLoaded >= 0 &&
               !m_model[line].m_bShrunk &&
               m_model[line + 1].m_nLoaded == m_model[line].m_nLoaded + 1)
            ++line;
        return line;
    }

    int NextWithFlags(int line, std::uint32_t mask, int step) const
    {
        for (; line >= 0 && line < static_cast<int>(m_model.size()); line += step)
            if (m_model[line].m_dwFlags & mask)
                return line;
        return -1;
    }

    void Check()
    {
        ASSERT_TRUE(m_store.CheckInvariants());
        ASSERT_EQ(Contents(m_store), m_model);
        // Backwards too, which leaves the leaf read last at every step.
        for (int i = m_store.Count() - 1; i >= 0; --i)
            ASSERT_EQ(m_store.Length(i), static_cast<int>(m_model[i].m_text.size()))
                << "line " << i;
    }

    std::mt19937 m_rng;
    CLineStore m_store;
    std::vector<CModelLine> m_model;
};
} // namespace

TEST(LineStoreModel, RandomChangesOverManyLeavesMatchTheModel)
{
    unsigned base =
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (const char* s = std::getenv("TARNEL_SEED"))
        base = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
    std::cout << "seed " << base << " (set TARNEL_SEED to repeat)\n";
    // From a few lines and from some ten thousand: a single leaf and many loaded ones.
    for (int lines : {1, 3, 10000, 25000})
    {
        SCOPED_TRACE("TARNEL_SEED=" + std::to_string(base) + " lines " + std::to_string(lines));
        CStoreModelRun run(base + static_cast<unsigned>(lines));
        run.Run(lines, 3000);
        if (HasFailure())
            return;
    }
}

TEST(LineStore, LoadedRunsEndWhereALineChanges)
{
    CLineStore store;
    LoadLines(store, {{"ab"}, {"cd"}, {""}, {"ef"}, {"gh"}});
    EXPECT_EQ(store.LoadedRunEnd(0, "\n", 1), 4);    // the last line has no line ending
    EXPECT_EQ(store.LoadedRunEnd(1, "\n", 1, 3), 3); // sought no further than asked
    EXPECT_EQ(store.LoadedRunEnd(4, "\n", 1), 4);
    EXPECT_EQ(store.LoadedRunEnd(0, "\r\n", 2), 0); // saved with another line ending
    EXPECT_EQ(store.LoadedRunEnd(0, "\r", 1), 0);
    store.Remove(2, 1); // "cd" and "ef" are no neighbours in the loaded bytes
    EXPECT_EQ(store.LoadedRunEnd(0, "\n", 1), 1);
    EXPECT_EQ(store.LoadedRunEnd(2, "\n", 1), 3);
    store.Truncate(0, 1); // shrinks in place: the bytes after it are no longer its ending
    EXPECT_EQ(store.LoadedRunEnd(0, "\n", 1), 0);
    store.Append(2, "x", 1); // moves to a block of its own
    EXPECT_EQ(store.Capacity(2), 16);
    EXPECT_EQ(store.LoadedRunEnd(2, "\n", 1), 2);
    EXPECT_TRUE(store.CheckInvariants());
}
