#include "textview/WordRule.h"

namespace
{
bool IsPunctuation(unsigned char c)
{
    return !IsWordChar(c) && !IsWhitespaceChar(c);
}

unsigned char At(const char* chars, int i)
{
    return static_cast<unsigned char>(chars[i]);
}
} // namespace

bool IsWordChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsWhitespaceChar(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int WordStartIn(const char* chars, int i)
{
    while (i > 0 && IsWordChar(At(chars, i - 1)))
        --i;
    return i;
}

int WordEndIn(const char* chars, int length, int i)
{
    while (i < length && IsWordChar(At(chars, i)))
        ++i;
    return i;
}

int PrevRunStartIn(const char* chars, int i)
{
    while (i > 0 && IsWhitespaceChar(At(chars, i - 1)))
        --i;
    if (i == 0)
        return 0;
    const bool word = IsWordChar(At(chars, --i));
    while (i > 0 && (word ? IsWordChar(At(chars, i - 1)) : IsPunctuation(At(chars, i - 1))))
        --i;
    return i;
}

int NextRunStartIn(const char* chars, int length, int i)
{
    if (i < length && IsWordChar(At(chars, i)))
        i = WordEndIn(chars, length, i);
    else
        while (i < length && IsPunctuation(At(chars, i)))
            ++i;
    while (i < length && IsWhitespaceChar(At(chars, i)))
        ++i;
    return i;
}
