/*
 * Finds word boundaries and the starts of neighbouring runs within one line, where a run is a
 * stretch of word characters or of punctuation. Each search has a byte form using ASCII rules and
 * a form taking a CCharStep, which hands over to the byte form unless the text is UTF-8. Positions
 * are byte offsets in both.
 */
#include "textview/WordRule.h"

namespace
{
bool IsPunctuation(unsigned char c)
{
    // Whatever is neither word nor blank lands here, including every byte from 0x80 up.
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

// Skips blanks to the left, then the run before them: in "ab ++ cd", offset 6 gives 3. With only
// blanks before i the result is 0.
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
    // From a word or punctuation the rest of that run is passed first, so "ab ++ cd" gives 3 from
    // 0 and 6 from 3. On a blank neither loop moves and only the blanks are skipped.
    if (i < length && IsWordChar(At(chars, i)))
        i = WordEndIn(chars, length, i);
    else
        while (i < length && IsPunctuation(At(chars, i)))
            ++i;
    while (i < length && IsWhitespaceChar(At(chars, i)))
        ++i;
    return i;
}

namespace
{
enum class CharClass
{
    Word,
    Space,
    Punct,
};

CharClass ClassAt(const CCharStep& step, const char* chars, int length, int i)
{
    // The word test comes first and so wins over the other two classes.
    if (step.IsWordCharAt(chars, length, i))
        return CharClass::Word;
    return step.IsWhitespaceAt(chars, i) ? CharClass::Space : CharClass::Punct;
}
} // namespace

int WordStartIn(const CCharStep& step, const char* chars, int length, int i)
{
    if (!step.IsUtf8())
        return WordStartIn(chars, i);
    while (i > 0)
    {
        const int prev = step.Prev(chars, length, i);
        // i moves only after the character before it proves to be a word character, so it ends on
        // the word's first byte.
        if (!step.IsWordCharAt(chars, length, prev))
            break;
        i = prev;
    }
    return i;
}

int WordEndIn(const CCharStep& step, const char* chars, int length, int i)
{
    if (!step.IsUtf8())
        return WordEndIn(chars, length, i);
    while (i < length && step.IsWordCharAt(chars, length, i))
        i = step.Next(chars, length, i);
    return i;
}

int PrevRunStartIn(const CCharStep& step, const char* chars, int length, int i)
{
    if (!step.IsUtf8())
        return PrevRunStartIn(chars, i);
    // Blanks are taken as one byte wide; other characters go through Prev, which may step over
    // several bytes.
    while (i > 0 && step.IsWhitespaceAt(chars, i - 1))
        --i;
    if (i == 0)
        return 0;
    i = step.Prev(chars, length, i);
    const CharClass run = ClassAt(step, chars, length, i);
    while (i > 0)
    {
        const int prev = step.Prev(chars, length, i);
        if (ClassAt(step, chars, length, prev) != run)
            break;
        i = prev;
    }
    return i;
}

int NextRunStartIn(const CCharStep& step, const char* chars, int length, int i)
{
    if (!step.IsUtf8())
        return NextRunStartIn(chars, length, i);
    if (i < length && ClassAt(step, chars, length, i) != CharClass::Space)
    {
        const CharClass run = ClassAt(step, chars, length, i);
        while (i < length && ClassAt(step, chars, length, i) == run)
            i = step.Next(chars, length, i);
    }
    while (i < length && step.IsWhitespaceAt(chars, i))
        ++i;
    return i;
}
