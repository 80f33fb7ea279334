#pragma once
// What the settings store holds about how every Perl view looks and types, read and written
// as one value (section "Settings"). Out-of-range stored values read as the defaults.

#include "platform/Types.h"
#include "textview/ColorSchemes.h"

struct EditorSettings
{
    LOGFONT font;                    // FontFace, FontHeight, FontWeight, FontItalic; Courier 10
    int tabWidth = 4;                // TabStops, 1 … 16
    bool insertSpaces = false;       // InsertSpaces
    bool lineNumbers = false;        // LineNumbers
    bool foldMargin = true;          // FoldMargin
    bool showWhitespace = false;     // ShowWhitespace
    bool highlightCaretLine = false; // HighlightCaretLine
    bool rightMargin = false;        // RightMargin
    int rightMarginColumn = 80;      // RightMarginColumn, 1 … 1000
    ColorSchemeChoice scheme = ColorSchemeChoice::Classic; // ColorScheme: 0, 1 or 2

    EditorSettings();
    static EditorSettings Read();
    void Write() const;
};

// The font a document starts with: Courier, height 10, until the user chooses another one.
LOGFONT DefaultEditorFont();
