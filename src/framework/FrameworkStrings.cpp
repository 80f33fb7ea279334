/*
 * Looks up texts by numeric id and fills in their placeholders. LoadResourceString is the one way
 * in for the other functions: it asks the program's table first and falls back to kStrings, so a
 * program entry replaces the framework's text of the same id. The prompt functions cut a loaded
 * text at its line feed, and the Format functions print into it, each with a fallback for a
 * missing id.
 */
#include "framework/FrameworkStrings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "framework/FrameworkIds.h"

namespace
{
// The framework's own texts, sorted by id. The program's table may give its own for any id.
constexpr StringEntry kStrings[] = {
    {IDS_ASK_TO_SAVE, "Save changes to %s?"},
    {IDS_SAVE_FAILED, "The file %s was not saved.\n\n%s"},
    {IDS_OPEN_FAILED, "The file %s could not be opened.\n\n%s"},
    {IDS_RANGE_UINT, "Please enter an integer between %u and %u."},
    {IDS_NOT_UNSIGNED, "Please enter a positive integer."},
    {IDS_NOT_INTEGER, "Please enter an integer."},
    {IDS_MORE_NOTICES, "%d more messages are not shown."},
    {IDS_IDLE_MESSAGE, "Ready"},
    {IDS_OPEN_FILE_TITLE, "Open"},
    {IDS_SAVE_FILE_TITLE, "Save As"},
    {IDS_SAVE_COPY_TITLE, "Save Copy As"},
    {IDS_ALL_FILES_FILTER, "All Files (*.*)"},
};

// FindStringEntry searches by halves, so an entry out of order or an id given twice must stop the
// build here.
static_assert(IsStringTableSorted(kStrings));

// For "Saves the text\nSave" the status text is "Saves the text" and the tooltip "Save". A prompt
// without a line feed is all status text.
std::string PromptPart(unsigned id, bool tooltip)
{
    std::string s;
    if (!LoadResourceString(id, s))
        return {};
    const auto nl = s.find('\n');
    if (tooltip)
        return nl == std::string::npos ? std::string() : s.substr(nl + 1);
    return nl == std::string::npos ? s : s.substr(0, nl);
}
} // namespace

const char* FindStringEntry(const StringEntry* table, std::size_t count, unsigned id)
{
    const StringEntry* end = table + count;
    const StringEntry* it = std::lower_bound(
        table, end, id, [](const StringEntry& e, unsigned key) { return e.id < key; });
    // lower_bound gives the first entry not below id, which may be a higher id or the end.
    return it == end || it->id != id ? nullptr : it->text;
}

bool LoadResourceString(unsigned id, std::string& out)
{
    const char* text = FindProgramString(id);
    if (!text)
        text = FindStringEntry(kStrings, std::size(kStrings), id);
    if (!text)
        return false;
    out = text;
    return true;
}

std::string PromptStatusText(unsigned commandId)
{
    return PromptPart(commandId, false);
}

std::string PromptTooltipText(unsigned commandId)
{
    return PromptPart(commandId, true);
}

std::string FormatResourceString(unsigned id, const std::string& a, const std::string& b, int n)
{
    std::string format;
    if (!LoadResourceString(id, format))
        return a;
    const bool bNumber = format.find("%d") != std::string::npos;
    auto print = [&](char* to, std::size_t size)
    {
        return bNumber ? std::snprintf(to, size, format.c_str(), a.c_str(), n)
                       : std::snprintf(to, size, format.c_str(), a.c_str(), b.c_str());
    };
    // The first pass only measures. The length leaves out the closing null, so the buffer gets one
    // byte more and is then cut back.
    const int length = print(nullptr, 0);
    if (length < 0)
        return format;
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    print(out.data(), out.size());
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string FormatFileFailure(unsigned id, const std::string& path, int error)
{
    const std::string reason = std::strerror(error != 0 ? error : EIO);
    std::string format;
    // Loaded only to see whether the string exists: FormatResourceString would fall back to path
    // alone and lose the reason.
    if (!LoadResourceString(id, format))
        return path + ": " + reason;
    return FormatResourceString(id, path, reason);
}
