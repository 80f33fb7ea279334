#pragma once
// The outline of a Perl file: the packages and named subs it declares, line by line. A
// declaration counts only where its keyword is code, not inside a comment, a string or POD
// (the caller's colouring says which characters are code).

#include <string>

struct OutlineEntry
{
    int line = 0; // from 0
    bool bPackage = false;
    std::string name;

    bool operator==(const OutlineEntry&) const = default;
};

// Whether the line's text holds "sub" or "package" at all: lines without either are never
// coloured for the outline.
bool MayDeclareOutline(const char* chars, int length);

// The first package or named sub the line declares, with where its name lies in the line;
// codeMask[i] is nonzero where character i is code. False when it declares none (an
// anonymous sub, a hash key "sub", a method call).
bool FindOutlineDeclaration(const char* chars, int length, const unsigned char* codeMask,
                            bool& bPackage, int& nameStart, int& nameLength);
