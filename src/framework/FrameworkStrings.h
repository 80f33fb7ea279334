#pragma once
// Texts by numeric id: the program's string table first, then the framework's own texts.
//
// A command's string is its prompt: the status-bar text, then after a line feed the tooltip.
// A status-bar pane's string is its text at the widest, which sizes the pane.

#include <algorithm>
#include <cstddef>
#include <string>

// One text of a string table. A table is sorted by id, each id once.
struct StringEntry
{
    unsigned id;
    const char* text;
};

template <std::size_t N> constexpr bool IsStringTableSorted(const StringEntry (&table)[N])
{
    return std::adjacent_find(table, table + N,
                              [](const StringEntry& a, const StringEntry& b)
                              { return a.id >= b.id; }) == table + N;
}

// The text with this id in a sorted table, or null.
const char* FindStringEntry(const StringEntry* table, std::size_t count, unsigned id);

// The program's string table: the text with this id, or null. The program defines it.
const char* FindProgramString(unsigned id);

// Copies the text with this id into out; false (out untouched) when the table has none.
bool LoadResourceString(unsigned id, std::string& out);

// The text with this id, its (at most two) %s filled from a and b; a when the table has none.
// A text holding "%d" takes a for its %s and n for its %d instead.
std::string FormatResourceString(unsigned id, const std::string& a, const std::string& b = {},
                                 int n = 0);
// String `id` for path and the system's reason for error (0 counts as EIO); without the
// string, "path: reason".
std::string FormatFileFailure(unsigned id, const std::string& path, int error);

// The part of a command prompt before the first line feed (status bar) or after it
// (tooltip); empty when the string is missing or has no such part.
std::string PromptStatusText(unsigned commandId);
std::string PromptTooltipText(unsigned commandId);
