/*
 * Loads and saves the editor settings through one section of the profile store. A constructed
 * object holds the defaults; Read starts from such an object and replaces its members with what is
 * stored, so a missing entry leaves its default standing. Write puts the members back under the
 * same entry names, so a new setting needs a line in both.
 */
#include "perl/EditorSettings.h"

#include <string>

#include "editview/EditView.h"
#include "perl/PerlView.h"
#include "platform/Profile.h"

namespace
{
constexpr const char* kSection = "Settings";

// An out-of-range value gives the default and is not clamped: a stored tab width of 20 reads as 4,
// not 16.
int ReadInt(const char* entry, int nDefault, int low, int high)
{
    const int value = GetProfileInt(kSection, entry, nDefault);
    return value < low || value > high ? nDefault : value;
}

// A stored number other than 0 counts as true; Write stores 1 or 0.
bool ReadBool(const char* entry, bool bDefault)
{
    return GetProfileInt(kSection, entry, bDefault ? 1 : 0) != 0;
}
} // namespace

LOGFONT DefaultEditorFont()
{
    LOGFONT lf;
    lf.lfHeight = 10;
    lf.lfWeight = FW_NORMAL;
    lf.SetFaceName("Courier");
    return lf;
}

EditorSettings::EditorSettings() : font(DefaultEditorFont()) {}

EditorSettings EditorSettings::Read()
{
    EditorSettings s;
    const std::string face = GetProfileString(kSection, kFontFaceEntry);
    // Height, weight and italic count only together with a face name; without one the whole
    // default font stays.
    if (!face.empty())
    {
        s.font.SetFaceName(face.c_str());
        s.font.lfHeight = GetProfileInt(kSection, kFontHeightEntry, s.font.lfHeight);
        s.font.lfWeight = ReadInt(kFontWeightEntry, FW_NORMAL, 0, 1000);
        s.font.lfItalic = ReadBool(kFontItalicEntry, false) ? 1 : 0;
    }
    s.tabWidth = ReadInt(kTabStopsEntry, s.tabWidth, 1, 16);
    s.insertSpaces = ReadBool(kInsertSpacesEntry, s.insertSpaces);
    s.lineNumbers = ReadBool(kLineNumbersEntry, s.lineNumbers);
    s.foldMargin = ReadBool(kFoldMarginEntry, s.foldMargin);
    s.showWhitespace = ReadBool(kShowWhitespaceEntry, s.showWhitespace);
    s.highlightCaretLine = ReadBool(kHighlightCaretLineEntry, s.highlightCaretLine);
    s.rightMargin = ReadBool(kRightMarginEntry, s.rightMargin);
    s.rightMarginColumn = ReadInt(kRightMarginColumnEntry, s.rightMarginColumn, 1, 1000);
    // The cast checks nothing itself, so the range 0 to 2 must be kept in step with the
    // enumerators of ColorSchemeChoice.
    s.scheme = static_cast<ColorSchemeChoice>(ReadInt(kColorSchemeEntry, 0, 0, 2));
    return s;
}

void EditorSettings::Write() const
{
    WriteProfileString(kSection, kFontFaceEntry, font.lfFaceName);
    WriteProfileInt(kSection, kFontHeightEntry, font.lfHeight);
    WriteProfileInt(kSection, kFontWeightEntry, font.lfWeight);
    WriteProfileInt(kSection, kFontItalicEntry, font.lfItalic ? 1 : 0);
    WriteProfileInt(kSection, kTabStopsEntry, tabWidth);
    WriteProfileInt(kSection, kInsertSpacesEntry, insertSpaces ? 1 : 0);
    WriteProfileInt(kSection, kLineNumbersEntry, lineNumbers ? 1 : 0);
    WriteProfileInt(kSection, kFoldMarginEntry, foldMargin ? 1 : 0);
    WriteProfileInt(kSection, kShowWhitespaceEntry, showWhitespace ? 1 : 0);
    WriteProfileInt(kSection, kHighlightCaretLineEntry, highlightCaretLine ? 1 : 0);
    WriteProfileInt(kSection, kRightMarginEntry, rightMargin ? 1 : 0);
    WriteProfileInt(kSection, kRightMarginColumnEntry, rightMarginColumn);
    WriteProfileInt(kSection, kColorSchemeEntry, static_cast<int>(scheme));
}
