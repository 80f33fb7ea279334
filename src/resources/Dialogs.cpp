// Dialog templates: About (100), Line Endings (121), Go To (130), Set Tab Stops (1010),
// Find (8601), Replace (8602), the Files pane's name (38691-38693), Preferences (38701) and
// Find in Files (38820), Open Module (38880),
// Run Settings (39040) and Breakpoint Condition (39047).
// Sizes and positions are in dialog units.

#include "framework/Resources.h"

#include <iterator>

namespace
{
using K = DialogControlKind;

// The one id shared by every row that code does not look up: labels, group boxes, the bitmap, page
// markers. A control that must be found needs a number of its own, as the version text in About
// has 1007, because FindDialogControl refuses this id.
constexpr int S = kDialogStaticId;
// Dialog() puts this style into each template, so a change here alters all the dialogs at once.
constexpr UINT kFrame = DDS_MODALFRAME | DDS_CAPTION | DDS_SYSMENU;
// A tab stop that stays in the group already begun: Cancel after OK in Line Endings, for example.
constexpr UINT kTab = DCS_TABSTOP;
// A tab stop that also begins a new group. In a set of radio buttons only the first carries it and
// the others have 0; the row after the set begins the next group. In Line Endings 1008 has it,
// 1009 and 1010 do not, and OK ends the set. A button added to a set goes between them with 0, or
// it would split the set.
constexpr UINT kGroupTab = DCS_GROUP | DCS_TABSTOP;
// For whole numbers. The style sets no limits: the "1 to 5" of the severity field stands only in
// its label, so the range has to be kept by the code that reads the field.
constexpr UINT kNumberEdit = DCS_NUMBER | DCS_AUTOHSCROLL | DCS_TABSTOP;
// For free text, which may be longer than the field is wide, since it scrolls sideways. Where a
// field is to begin a group as well, its row adds DCS_GROUP.
constexpr UINT kTextEdit = DCS_AUTOHSCROLL | DCS_TABSTOP;

// ---- 100: About ----
constexpr DialogControlTemplate kAbout[] = {
    {K::DefaultButton, kDialogOkId, "OK", 168, 98, 61, 14, kGroupTab, 0},
    {K::GroupBox, S, "Tarnel", 7, 6, 222, 83, 0, 0},
    {K::Static, S, kAboutProgramText, 15, 19, 175, 8, 0, 0},
    {K::Static, S, "Version:", 15, 33, 29, 8, 0, 0},
    {K::Static, 1007, "<Version>", 47, 33, 138, 8, 0, 0},
    {K::Static, S, kAboutCopyrightText, 15, 47, 175, 8, 0, 0},
    {K::Bitmap, S, nullptr, 197, 17, 24, 22, 0, 132},
    {K::Static, 1000, "Tarnel Help", 15, 70, 113, 8, kTab, 0},
};

// ---- 121: Line Endings ----
constexpr DialogControlTemplate kLineEndings[] = {
    {K::Static, S, "Convert line endings to:", 7, 7, 110, 8, 0, 0},
    {K::AutoRadio, 1008, "Windows (DOS)", 14, 21, 90, 10, kGroupTab, 0},
    {K::AutoRadio, 1009, "UNIX", 14, 34, 90, 10, 0, 0},
    {K::AutoRadio, 1010, "MAC", 14, 47, 90, 10, 0, 0},
    {K::DefaultButton, kDialogOkId, "OK", 123, 7, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 123, 24, 50, 14, kTab, 0},
};

// ---- 130: Go To ----
constexpr DialogControlTemplate kGoto[] = {
    {K::Static, S, "Enter Line Number:", 7, 9, 66, 8, 0, 0},
    {K::Edit, 1000, nullptr, 75, 7, 46, 12, kNumberEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 129, 7, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 129, 24, 50, 14, kTab, 0},
};

// ---- 1010: Set Tab Stops ----
constexpr DialogControlTemplate kSetTabs[] = {
    {K::Static, S, "&Tab Stops:", 7, 9, 40, 8, 0, 0},
    {K::Edit, 1004, nullptr, 49, 7, 30, 12, kNumberEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 93, 7, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 93, 24, 50, 14, kTab, 0},
};

// ---- 8601: Find ----
constexpr DialogControlTemplate kFind[] = {
    {K::Static, S, "Fi&nd what:", 5, 8, 40, 8, 0, 0},
    {K::Edit, 8605, nullptr, 47, 6, 128, 12, kTextEdit, 0},
    {K::CheckBox, 8603, "Match &whole word only", 5, 26, 98, 12, kGroupTab, 0},
    {K::CheckBox, 8604, "Match &case", 5, 42, 98, 12, kGroupTab, 0},
    {K::CheckBox, 38410, "Regular e&xpression", 5, 58, 98, 12, kGroupTab, 0},
    {K::GroupBox, S, "Direction", 107, 24, 68, 31, DCS_GROUP, 0},
    {K::AutoRadio, 8611, "&Up", 113, 37, 25, 12, kGroupTab, 0},
    {K::AutoRadio, 8612, "&Down", 141, 37, 32, 12, 0, 0},
    {K::DefaultButton, kDialogOkId, "&Find Next", 181, 5, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 181, 23, 50, 14, kGroupTab, 0},
};

// ---- 8602: Replace ----
constexpr DialogControlTemplate kReplace[] = {
    {K::Static, S, "Fi&nd what:", 4, 9, 48, 8, 0, 0},
    {K::Edit, 8605, nullptr, 54, 7, 114, 12, kTextEdit | DCS_GROUP, 0},
    {K::Static, S, "Re&place with:", 4, 26, 48, 8, 0, 0},
    {K::Edit, 8609, nullptr, 54, 24, 114, 12, kTextEdit | DCS_GROUP, 0},
    {K::CheckBox, 8603, "Match &whole word only", 5, 46, 91, 12, kGroupTab, 0},
    {K::CheckBox, 8604, "Match &case", 5, 62, 59, 12, kGroupTab, 0},
    {K::CheckBox, 38410, "Regular e&xpression", 5, 78, 91, 12, kGroupTab, 0},
    {K::GroupBox, S, "Replace in", 97, 43, 71, 37, DCS_GROUP, 0},
    {K::AutoRadio, 8613, "&Selection", 102, 54, 59, 10, kGroupTab, 0},
    {K::AutoRadio, 8614, "Wh&ole file", 102, 66, 58, 10, 0, 0},
    {K::DefaultButton, 8610, "&Find Next", 174, 4, 50, 14, kGroupTab, 0},
    {K::Button, 8607, "&Replace", 174, 21, 50, 14, kGroupTab, 0},
    {K::Button, 8608, "Replace &All", 174, 38, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 174, 55, 50, 14, kGroupTab, 0},
};

// ---- 38701: Preferences ----
// Three pages; the controls of a page are placed inside it.
constexpr UINT kPageStart = DCS_GROUP;
// The order of the rows decides the page: a control belongs to the last Page row before it, and
// what follows PageEnd, OK and Cancel, belongs to the dialog itself. Only the first Page row gives
// a rectangle; it ends at 7 + 166 = 173, above the buttons at 180. Positions start afresh on each
// page, so "Font:" and the time limit's label are both at 8, 11. The & letters differ across all
// pages and their captions; J, Q, X, Y and Z are still free.
constexpr DialogControlTemplate kPreferences[] = {
    {K::Page, S, "&Editor", 7, 7, 246, 166, kPageStart, 0},
    {K::Static, S, "Font:", 8, 11, 30, 8, 0, 0},
    {K::Static, 38702, nullptr, 40, 11, 134, 8, 0, 0},
    {K::Button, 38703, "&Font...", 180, 8, 50, 14, kGroupTab, 0},
    {K::Static, S, "&Tab width:", 8, 30, 60, 8, 0, 0},
    {K::Edit, 38704, nullptr, 100, 28, 30, 12, kNumberEdit | DCS_GROUP, 0},
    {K::CheckBox, 38705, "Insert &spaces for Tab", 8, 46, 200, 10, kGroupTab, 0},
    {K::CheckBox, 38706, "Show line &numbers", 8, 61, 200, 10, kGroupTab, 0},
    {K::CheckBox, 38906, "Show the fold mar&gin", 8, 76, 200, 10, kGroupTab, 0},
    {K::CheckBox, 38707, "Show &whitespace", 8, 91, 200, 10, kGroupTab, 0},
    {K::CheckBox, 38708, "&Highlight the caret's line", 8, 106, 200, 10, kGroupTab, 0},
    {K::CheckBox, 38709, "&Right margin at column:", 8, 122, 90, 10, kGroupTab, 0},
    {K::Edit, 38710, nullptr, 100, 121, 30, 12, kNumberEdit | DCS_GROUP, 0},
    {K::CheckBox, 38711, "Reopen the last session at st&art", 8, 141, 200, 10, kGroupTab, 0},
    {K::Page, S, "C&olours", 0, 0, 0, 0, kPageStart, 0},
    {K::GroupBox, S, "Colour scheme", 8, 6, 224, 60, DCS_GROUP, 0},
    {K::AutoRadio, 38712, "&Classic", 16, 20, 150, 10, kGroupTab, 0},
    {K::AutoRadio, 38713, "&Dark", 16, 34, 150, 10, 0, 0},
    {K::AutoRadio, 38714, "Follow the des&ktop", 16, 48, 150, 10, 0, 0},
    {K::Page, S, "Too&ls", 0, 0, 0, 0, kPageStart, 0},
    {K::Static, S, "Time li&mit of a check (seconds):", 8, 11, 120, 8, 0, 0},
    {K::Edit, 38715, nullptr, 132, 9, 30, 12, kNumberEdit | DCS_GROUP, 0},
    {K::Static, S, "Perl::Critic se&verity (1 to 5):", 8, 29, 120, 8, 0, 0},
    {K::Edit, 38716, nullptr, 132, 27, 30, 12, kNumberEdit | DCS_GROUP, 0},
    {K::Static, S, "Tr&usted folders, \":\" between them:", 8, 48, 200, 8, 0, 0},
    {K::Edit, 38960, nullptr, 8, 59, 224, 12, kTextEdit | DCS_GROUP, 0},
    {K::CheckBox, 38961, "Run Perl::Critic &by itself in trusted folders", 8, 77, 224, 10,
     kGroupTab, 0},
    {K::Static, S, "&Perl program (empty: perl on PATH):", 8, 95, 130, 8, 0, 0},
    {K::Edit, 39045, nullptr, 8, 106, 224, 12, kTextEdit | DCS_GROUP, 0},
    {K::CheckBox, 39046, "Save changes before running, w&ithout asking", 8, 124, 224, 10,
     kGroupTab, 0},
    {K::PageEnd, S, nullptr, 0, 0, 0, 0, kPageStart, 0},
    {K::DefaultButton, kDialogOkId, "OK", 149, 180, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 203, 180, 50, 14, kTab, 0},
};

// ---- 39040: Run Settings ----
constexpr DialogControlTemplate kRunSettings[] = {
    {K::Static, S, "Programs in:", 7, 9, 50, 8, 0, 0},
    {K::Static, 39041, nullptr, 59, 9, 230, 8, 0, 0},
    {K::Static, S, "&Arguments:", 7, 26, 120, 8, 0, 0},
    {K::Edit, 39042, nullptr, 7, 37, 282, 12, kTextEdit, 0},
    {K::Static, S, "&Include folders for -I (separated by ':'):", 7, 56, 200, 8, 0, 0},
    {K::Edit, 39043, nullptr, 7, 67, 282, 12, kTextEdit, 0},
    {K::Static, S, "&Environment (NAME=value, separated by spaces):", 7, 86, 220, 8, 0, 0},
    {K::Edit, 39044, nullptr, 7, 97, 282, 12, kTextEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 185, 118, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 239, 118, 50, 14, kTab, 0},
};

// ---- 39047: Breakpoint Condition ----
constexpr DialogControlTemplate kBreakpointCondition[] = {
    {K::Static, S, "&Stop only when this Perl expression is true (empty: always):", 7, 7, 230, 8, 0,
     0},
    {K::Edit, 39048, nullptr, 7, 18, 236, 12, kTextEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 139, 37, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 193, 37, 50, 14, kTab, 0},
};

// ---- 38691-38693: a name in the Files pane (New File, New Folder, Rename) ----
constexpr DialogControlTemplate kEntryName[] = {
    {K::Static, S, "&Name:", 7, 9, 30, 8, 0, 0},
    {K::Edit, 1000, nullptr, 39, 7, 150, 12, kTextEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 85, 26, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 139, 26, 50, 14, kTab, 0},
};

// ---- 38820: Find in Files ----
constexpr DialogControlTemplate kFindInFiles[] = {
    {K::Static, S, "Fi&nd what:", 6, 9, 52, 8, 0, 0},
    {K::Edit, 38821, nullptr, 60, 7, 176, 12, kTextEdit | DCS_GROUP, 0},
    {K::Static, S, "Re&place with:", 6, 26, 52, 8, 0, 0},
    {K::Edit, 38822, nullptr, 60, 24, 176, 12, kTextEdit | DCS_GROUP, 0},
    {K::Static, S, "In &folder:", 6, 43, 52, 8, 0, 0},
    {K::Edit, 38823, nullptr, 60, 41, 176, 12, kTextEdit | DCS_GROUP, 0},
    {K::Button, 38824, "&Browse...", 240, 40, 50, 14, kGroupTab, 0},
    {K::Static, S, "File &types:", 6, 60, 52, 8, 0, 0},
    {K::Edit, 38825, nullptr, 60, 58, 176, 12, kTextEdit | DCS_GROUP, 0},
    {K::CheckBox, 38826, "Include &subfolders", 6, 78, 110, 12, kGroupTab, 0},
    {K::CheckBox, 38827, "Match &case", 6, 92, 110, 12, kGroupTab, 0},
    {K::CheckBox, 38828, "Match &whole word only", 120, 78, 116, 12, kGroupTab, 0},
    {K::CheckBox, 38829, "Regular e&xpression", 120, 92, 116, 12, kGroupTab, 0},
    {K::CheckBox, 38830, "&Replace in Files", 6, 106, 110, 12, kGroupTab, 0},
    {K::DefaultButton, kDialogOkId, "Find", 240, 6, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 240, 23, 50, 14, kGroupTab, 0},
};

// ---- 38880: Open Module ----
constexpr DialogControlTemplate kOpenModule[] = {
    {K::Static, S, "&Module name:", 7, 9, 50, 8, 0, 0},
    {K::Edit, 1000, nullptr, 59, 7, 130, 12, kTextEdit, 0},
    {K::DefaultButton, kDialogOkId, "OK", 197, 7, 50, 14, kGroupTab, 0},
    {K::Button, kDialogCancelId, "Cancel", 197, 24, 50, 14, kTab, 0},
};

// Takes the rows as a reference to an array so that N is deduced and the count cannot disagree
// with the table: kGoto has four rows, so N is 4. The result refers to the rows and does not hold
// them, so the array must live as long as the template; those above are constants at namespace
// scope.
template <int N>
constexpr DialogTemplate Dialog(int id, const char* caption, const char* font, int size, int x,
                                int y, int cx, int cy, const DialogControlTemplate (&controls)[N])
{
    // The values go in by position and must keep the order of DialogTemplate's fields. For Go To
    // this gives id 130, a size of 186 by 45, kFrame, and kGoto with its count of 4.
    return {id, caption, font, size, x, y, cx, cy, kFrame, controls, N};
}

// A dialog can be found only if it is listed here. The ids must differ, as the first match wins;
// the order by number is for the reader and the search does not need it. The three name dialogs
// share kEntryName and differ only in id and caption, so a change to that layout shows in all of
// them. A control moved or widened above has to fit the size given here: in Run Settings the
// fields end at 7 + 282 = 289 of 296.
constexpr DialogTemplate kDialogs[] = {
    Dialog(100, "About Tarnel", "MS Sans Serif", 8, 0, 0, 236, 119, kAbout),
    Dialog(121, "Line Endings", "MS Shell Dlg", 8, 0, 0, 180, 66, kLineEndings),
    Dialog(130, "Go To", "MS Shell Dlg", 8, 0, 0, 186, 45, kGoto),
    Dialog(1010, "Set Tab Stops", "MS Shell Dlg", 8, 0, 0, 150, 45, kSetTabs),
    Dialog(8601, "Find", "MS Shell Dlg", 8, 0, 0, 236, 76, kFind),
    Dialog(8602, "Replace", "MS Shell Dlg", 8, 36, 44, 230, 96, kReplace),
    Dialog(38691, "New File", "MS Shell Dlg", 8, 0, 0, 196, 47, kEntryName),
    Dialog(38692, "New Folder", "MS Shell Dlg", 8, 0, 0, 196, 47, kEntryName),
    Dialog(38693, "Rename", "MS Shell Dlg", 8, 0, 0, 196, 47, kEntryName),
    Dialog(38701, "Preferences", "MS Shell Dlg", 8, 0, 0, 260, 201, kPreferences),
    Dialog(38820, "Find in Files", "MS Shell Dlg", 8, 0, 0, 296, 124, kFindInFiles),
    Dialog(38880, "Open Module", "MS Shell Dlg", 8, 0, 0, 254, 45, kOpenModule),
    Dialog(39040, "Run Settings", "MS Shell Dlg", 8, 0, 0, 296, 139, kRunSettings),
    Dialog(39047, "Breakpoint Condition", "MS Shell Dlg", 8, 0, 0, 250, 58, kBreakpointCondition),
};
} // namespace

// Searches the table from the top. The pointer leads into the constant table: it stays valid for
// the whole run, and the caller must not free it.
const DialogTemplate* FindDialogTemplate(int id)
{
    // The loop variable has to be a reference, since its address is returned; the address of a
    // copy would be dead as soon as the function ends.
    for (const DialogTemplate& d : kDialogs)
        if (d.id == id)
            return &d;
    // Reached for an id that has no template. A menu command's id is not its dialog's: Preferences
    // is command 38700 but dialog 38701, and asking for 38700 ends here.
    return nullptr;
}

// Looks in the given dialog only, because control ids are unique just within one: 1000 is the help
// text in About but the edit field in Go To. The pointer leads into the dialog's own rows and is
// not the caller's to free.
const DialogControlTemplate* FindDialogControl(const DialogTemplate& dialog, int id)
{
    // Many rows share this id, so it names no single control. Without the test the search would
    // return whichever comes first, in Find the "Find what:" label.
    if (id == kDialogStaticId)
        return nullptr;
    // Walks the rows by index up to the count. In Find, 8604 is met at index 3. In Preferences the
    // page markers carry the shared id and are passed over, so a control is found on whichever
    // page it lies.
    for (int i = 0; i < dialog.count; ++i)
        if (dialog.controls[i].id == id)
            return &dialog.controls[i];
    // The id is not in this dialog. Find and Replace share 8603, 8604, 8605 and 38410, but 8609,
    // the replacement text, is only in Replace; asked of Find, it gives null, so code serving both
    // must test the result.
    return nullptr;
}
