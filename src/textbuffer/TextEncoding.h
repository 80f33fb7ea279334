#pragma once
// How a document's bytes form characters. The bytes never change with it: it says only how
// they are shown, stepped through and measured.

#include <cstdint>

enum class TextEncoding : std::uint8_t
{
    Windows1252, // a byte is a character
    Utf8,        // valid sequences are characters; every other byte is one of its own
};
