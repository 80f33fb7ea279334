// The bytes a later start sends to the running instance, and the instance name as a file
// name.

#include <string>

#include <gtest/gtest.h>

#include "platform/Instance.h"

namespace
{
InstanceMessage Sample()
{
    InstanceMessage m;
    m.m_aFiles = {"/home/u/a.pl", "/odd/\n\xffname"};
    m.m_strText = "text with\r\nlines";
    m.m_bNewDocument = true;
    return m;
}
} // namespace

TEST(InstanceChannel, RoundTripKeepsEveryByte)
{
    // The default message, with no files and no text, has to survive the trip as well.
    for (const InstanceMessage& m : {Sample(), InstanceMessage()})
    {
        const std::string bytes = EncodeInstanceMessage(m);
        EXPECT_EQ(InstanceMessageLength(bytes), static_cast<long long>(bytes.size()));
        InstanceMessage out;
        ASSERT_TRUE(DecodeInstanceMessage(bytes, out));
        EXPECT_EQ(out, m);
    }
}

TEST(InstanceChannel, LengthIsKnownOnceTheHeaderIsIn)
{
    const std::string bytes = EncodeInstanceMessage(Sample());
    for (std::size_t n = 0; n < 9; ++n)
        EXPECT_EQ(InstanceMessageLength(bytes.substr(0, n)), 0) << n;
    EXPECT_EQ(InstanceMessageLength(bytes.substr(0, 9)), static_cast<long long>(bytes.size()));
}

TEST(InstanceChannel, ForeignBytesAreRefusedEarly)
{
    EXPECT_EQ(InstanceMessageLength("GET / HTTP/1.1\r\n"), -1);
    EXPECT_EQ(InstanceMessageLength("TRX"), -1);
    std::string wrongFormat = EncodeInstanceMessage(Sample());
    for (char older : {1, 2}) // without an answer, without a new document
    {
        wrongFormat[4] = older;
        EXPECT_EQ(InstanceMessageLength(wrongFormat.substr(0, 5)), -1);
    }
    std::string huge = EncodeInstanceMessage(InstanceMessage());
    huge.replace(5, 4, "\xff\xff\xff\x7f");
    EXPECT_EQ(InstanceMessageLength(huge), -1);
}

TEST(InstanceChannel, MalformedMessagesDecodeToNothing)
{
    const std::string good = EncodeInstanceMessage(Sample());
    InstanceMessage untouched;
    untouched.m_strText = "keep";
    // Every truncation, and trailing bytes.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(DecodeInstanceMessage(good.substr(0, n), untouched)) << n;
    EXPECT_FALSE(DecodeInstanceMessage(good + "x", untouched));
    // The new-document byte is 0 or 1.
    std::string badFlag = good;
    badFlag.back() = 2;
    EXPECT_FALSE(DecodeInstanceMessage(badFlag, untouched));
    // A payload size that agrees with the data but a file count that lies.
    std::string lying = good;
    lying.replace(9, 4, "\x00\x00\x01\x00", 4);
    EXPECT_FALSE(DecodeInstanceMessage(lying, untouched));
    // A piece size running past the end.
    std::string longPiece = good;
    longPiece.replace(13, 4, "\xff\xff\x00\x00", 4);
    EXPECT_FALSE(DecodeInstanceMessage(longPiece, untouched));
    EXPECT_EQ(untouched.m_strText, "keep");
    EXPECT_TRUE(untouched.m_aFiles.empty());
}

TEST(InstanceChannel, MessagesNoLaterStartSendsAreRefused)
{
    InstanceMessage relative;
    relative.m_aFiles = {"/a.pl", "b.pl"};
    InstanceMessage nul;
    // The length keeps the NUL inside the path; without it the string would end as the valid path
    // "/a".
    nul.m_aFiles = {std::string("/a\0b", 4)};
    InstanceMessage longText;
    longText.m_strText.assign(kMaxInstanceText + 1, 't');
    for (const InstanceMessage& m : {relative, nul, longText})
    {
        InstanceMessage out;
        EXPECT_FALSE(DecodeInstanceMessage(EncodeInstanceMessage(m), out));
        EXPECT_TRUE(out.m_aFiles.empty());
    }
    // The largest acceptable message fits the channel's limit.
    InstanceMessage largest;
    // The slash plus kMaxInstancePath - 1 letters makes exactly kMaxInstancePath characters, so
    // the limits themselves are accepted, while one more character of text was refused above.
    largest.m_aFiles.assign(kMaxInstanceFiles, "/" + std::string(kMaxInstancePath - 1, 'p'));
    largest.m_strText.assign(kMaxInstanceText, 't');
    const std::string bytes = EncodeInstanceMessage(largest);
    EXPECT_EQ(InstanceMessageLength(bytes), static_cast<long long>(bytes.size()));
    InstanceMessage out;
    EXPECT_TRUE(DecodeInstanceMessage(bytes, out));
}

TEST(InstanceChannel, FileNameOfTheInstanceName)
{
    EXPECT_EQ(InstanceFileName("Tarnel:400000:8:0:0"), "Tarnel_400000_8_0_0");
    EXPECT_EQ(InstanceFileName("a/b\\c d.-_"), "a_b_c_d.-_");
    EXPECT_EQ(InstanceFileName(""), "_");
    // The added underscore keeps the result from naming the parent folder.
    EXPECT_EQ(InstanceFileName(".."), "_..");
    EXPECT_EQ(InstanceFileName("\xe9t\xe9"), "_t_");
    // A long name (a Wayland display given as a path) is cut, and stays apart from others.
    const std::string a = InstanceFileName("Tarnel:400000:8:0:0@wayland:/" + std::string(200, 'w'));
    const std::string b = InstanceFileName("Tarnel:400000:8:0:0@wayland:/" + std::string(201, 'w'));
    EXPECT_EQ(a.size(), 64u);
    EXPECT_EQ(a.rfind("Tarnel_400000_8_0_0_wayland", 0), 0u);
    EXPECT_NE(a, b);
}
