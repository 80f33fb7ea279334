#include "textview/ViewCaches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(CookieCache, KnownEntriesFormAPrefix)
{
    CCookieCache cache(100);
    EXPECT_EQ(cache.GetCount(), 100);
    EXPECT_EQ(cache.Get(0), ParseCookieUnknown);
    for (int i = 0; i < 20; ++i)
        cache.Set(i, static_cast<ParseCookie>(i));
    cache.Set(50, 7); // past the first stale entry: not kept
    EXPECT_EQ(cache.Get(50), ParseCookieUnknown);
    EXPECT_EQ(cache.GetValidCount(), 20);

    cache.InvalidateFrom(10);
    EXPECT_EQ(cache.GetCount(), 100);
    EXPECT_EQ(cache.Get(9), 9u);
    EXPECT_EQ(cache.Get(10), ParseCookieUnknown);

    cache.Resize(90, 5);
    EXPECT_EQ(cache.GetCount(), 90);
    EXPECT_EQ(cache.GetValidCount(), 5);
    cache.Set(3, ParseCookieUnknown);
    EXPECT_EQ(cache.GetValidCount(), 3);
    cache.Set(-1, 1);
    cache.Set(90, 1);
    EXPECT_EQ(cache.GetValidCount(), 3);
}

// With old entries kept, re-parsing below an edit stops at the first line past the change
// whose state is the old one; lines added or joined keep the old entries lined up with their
// lines. Without, an entry is known only once stored again.
TEST(CookieCache, OldEntriesHoldAgainWhereTheStatesMeet)
{
    auto filled = [](bool keepOld)
    {
        CCookieCache cache(100);
        cache.KeepOldEntries(keepOld);
        for (int i = 0; i < 100; ++i)
            cache.Set(i, static_cast<ParseCookie>(1000 + i));
        return cache;
    };
    {
        CCookieCache cache = filled(true);
        cache.InvalidateFrom(10);
        EXPECT_EQ(cache.Get(50), ParseCookieUnknown);
        cache.Set(10, 1010); // the edited line ends as before
        EXPECT_EQ(cache.GetValidCount(), 100);
        EXPECT_EQ(cache.Get(99), 1099u);
    }
    {
        CCookieCache cache = filled(true);
        cache.InvalidateFrom(10);
        cache.Set(10, 7); // a quote opened: the next line differs too
        cache.Set(11, 8);
        EXPECT_EQ(cache.GetValidCount(), 12);
        cache.Set(12, 1012); // and closed again
        EXPECT_EQ(cache.GetValidCount(), 100);
        EXPECT_EQ(cache.Get(11), 8u);
    }
    {
        CCookieCache cache = filled(true);
        cache.Resize(102, 10); // line 10 split into three
        cache.InvalidateFrom(10);
        cache.Set(10, 1);
        cache.Set(11, 2);
        EXPECT_EQ(cache.GetValidCount(), 12);
        cache.Set(12, 1010); // the split line's old end is the end of its last part
        EXPECT_EQ(cache.GetValidCount(), 102);
        EXPECT_EQ(cache.Get(13), 1011u);
        EXPECT_EQ(cache.Get(101), 1099u);
    }
    {
        CCookieCache cache = filled(true);
        cache.Resize(97, 10); // lines 11 to 13 joined onto 10
        cache.InvalidateFrom(10);
        cache.Set(10, 1013);
        EXPECT_EQ(cache.GetValidCount(), 97);
        EXPECT_EQ(cache.Get(11), 1014u);
        EXPECT_EQ(cache.Get(96), 1099u);
    }
    {
        // A second edit above the re-parsed stretch: its entries are the old ones now, and
        // the older ones beyond it are dropped rather than mixed with them.
        CCookieCache cache = filled(true);
        cache.InvalidateFrom(10);
        for (int i = 10; i < 20; ++i)
            cache.Set(i, static_cast<ParseCookie>(i));
        cache.InvalidateFrom(15);
        cache.Set(15, 15);
        EXPECT_EQ(cache.GetValidCount(), 20);
        cache.Set(20, 1020);
        EXPECT_EQ(cache.GetValidCount(), 21);
    }
    {
        CCookieCache cache = filled(false);
        cache.InvalidateFrom(10);
        cache.Set(10, 1010);
        EXPECT_EQ(cache.GetValidCount(), 11);
        cache.Resize(102, 11);
        cache.Set(11, 1011);
        EXPECT_EQ(cache.GetValidCount(), 12);
    }
}

// Random inserts, erases and sets against a plain vector, with chunks small enough to be cut
// up and emptied often.
TEST(LineWidthCache, FollowsAVectorModel)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (std::size_t fill : {1u, 3u, 512u})
    {
        SCOPED_TRACE("chunk fill " + std::to_string(fill));
        CLineWidthCache cache(7, fill);
        std::vector<int> model(7, -1);
        for (int step = 0; step < 3000; ++step)
        {
            const int n = static_cast<int>(model.size());
            switch (rng() % 6)
            {
            case 5:
            {
                // A run of widths, some stale and some past the tallied ones.
                const int at = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
                const int k = static_cast<int>(rng() % 12);
                const int base = rng() % 4 == 0 ? 5000 : 0;
                const auto width = [base](int line)
                { return line % 7 == 3 ? -2 : base + line % 17; };
                cache.SetRun(at, k, width);
                for (int i = at; i < std::min(n, at + k); ++i)
                    model[static_cast<std::size_t>(i)] = std::max(width(i), -1);
                break;
            }
            case 0:
            {
                const int at = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
                const int k = static_cast<int>(rng() % 9);
                cache.Insert(at, k);
                model.insert(model.begin() + at, static_cast<std::size_t>(k), -1);
                break;
            }
            case 1:
            {
                if (n == 0)
                    break;
                const int at = static_cast<int>(rng() % static_cast<unsigned>(n));
                const int k = static_cast<int>(rng() % 10);
                cache.Erase(at, k);
                model.erase(model.begin() + at, model.begin() + std::min(n, at + k));
                break;
            }
            case 2:
                if (rng() % 20 == 0)
                {
                    cache.FillStale([](int line) { return line % 13; });
                    for (std::size_t i = 0; i < model.size(); ++i)
                        if (model[i] < 0)
                            model[i] = static_cast<int>(i % 13);
                }
                break;
            default:
            {
                if (n == 0)
                    break;
                const int at = static_cast<int>(rng() % static_cast<unsigned>(n));
                const int w = static_cast<int>(rng() % 40) - 5;
                cache.Set(at, w);
                model[static_cast<std::size_t>(at)] = w < 0 ? -1 : w;
                break;
            }
            }
            ASSERT_EQ(cache.GetCount(), static_cast<int>(model.size())) << "step " << step;
            int largest = 0;
            int stale = 0;
            for (std::size_t i = 0; i < model.size(); ++i)
            {
                ASSERT_EQ(cache.Get(static_cast<int>(i)), model[i])
                    << "step " << step << " i " << i;
                largest = std::max(largest, model[i]);
                stale += model[i] < 0;
            }
            ASSERT_EQ(cache.GetLargest(), largest) << "step " << step;
            ASSERT_EQ(cache.CountOfWidth(largest), std::count(model.begin(), model.end(), largest))
                << "step " << step;
            ASSERT_EQ(cache.GetStaleCount(), stale) << "step " << step;
        }
        EXPECT_EQ(cache.Get(-1), -1);
        EXPECT_EQ(cache.Get(cache.GetCount()), -1);
    }
}

// Measured in parts on several threads, the stale entries get the widths, and the widest
// line and the counts per width come out, as measured one by one; entries already known stay.
TEST(LineWidthCache, FillingInPartsEqualsFillingInTurn)
{
    std::mt19937 rng(7);
    const auto width = [](int line)
    { return line % 5000 == 0 ? 9000 + line % 7 : (line * 37) % 300; };
    for (int count : {1, 3, 5000, 100000})
        for (unsigned parts : {1u, 2u, 7u})
        {
            CLineWidthCache inTurn(count, 64), inParts(count, 64);
            for (int i = 0; i < count / 3; ++i)
            {
                const int line = static_cast<int>(rng() % static_cast<unsigned>(count));
                inTurn.Set(line, 5);
                inParts.Set(line, 5);
            }
            inTurn.FillStale(width);
            inParts.FillStaleInParts(parts,
                                     [&](int first, int last, int* out)
                                     {
                                         for (int line = first; line <= last; ++line)
                                             *out++ = width(line);
                                     });
            ASSERT_EQ(inParts.GetStaleCount(), 0);
            ASSERT_EQ(inParts.GetLargest(), inTurn.GetLargest());
            for (int line = 0; line < count; ++line)
                ASSERT_EQ(inParts.Get(line), inTurn.Get(line)) << "line " << line;
            for (int w : {5, 0, 37, 299, 9000, 9003})
                ASSERT_EQ(inParts.CountOfWidth(w), inTurn.CountOfWidth(w)) << "width " << w;
        }
}
