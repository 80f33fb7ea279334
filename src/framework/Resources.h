#pragma once
// The program's resources as data: menus, toolbars and dialog templates, looked up by id.
// The backends build their widgets from these tables; the data lives in src/resources/.

#include "platform/Types.h"

// ---- Menus ------------------------------------------------------------------------------

enum class MenuItemKind
{
    Command,   // a command id with its text ("&File", "&Save\tCtrl+S": & marks the mnemonic,
               // the text after a tab is the key hint shown right-aligned)
    Separator, // a line between groups
    Popup,     // a submenu: text plus child items
};

// Item flags.
constexpr UINT MIF_GRAYED = 0x0001; // shown disabled whatever the command's update handler says

struct MenuItemResource
{
    MenuItemKind kind;
    const char* text;              // null for a separator
    UINT id;                       // command id; 0 for separators and popups
    UINT flags;                    // MIF_ bits
    const MenuItemResource* items; // popup children, else null
    int count;                     // number of children
};

struct MenuResource
{
    int id;
    const MenuItemResource* items; // the menu bar's popups (or a context menu's one popup)
    int count;
};

// The menu with this id, or null.
const MenuResource* FindMenuResource(int id);

// ---- Toolbars ---------------------------------------------------------------------------

constexpr UINT ID_SEPARATOR = 0; // a toolbar gap (and the status bar's message pane)

struct ToolbarResource
{
    int id;
    int buttonWidth; // image size in pixels
    int buttonHeight;
    const UINT* buttons; // command ids left to right; ID_SEPARATOR marks a gap
    int count;
    const char* imagePath; // strip of images, one per non-separator button, in button order
};

// The toolbar with this id, or null.
const ToolbarResource* FindToolbarResource(int id);

// Number of buttons that are not separators: the number of images in the strip.
int ToolbarImageCount(const ToolbarResource& toolbar);

// Index in the image strip of button `index`, or -1 for a separator or a bad index.
int ToolbarImageIndex(const ToolbarResource& toolbar, int index);

// ---- Status bar -------------------------------------------------------------------------

struct StatusBarResource
{
    const UINT* indicators; // pane ids left to right; ID_SEPARATOR is the message pane
    int count;
};

// The main frame's status bar panes. A pane's string (same id) gives its text and width.
const StatusBarResource& MainStatusBarResource();

// ---- Dialog templates -------------------------------------------------------------------

enum class DialogControlKind
{
    Static,        // a text label
    Edit,          // a one-line edit box
    Button,        // a push button
    DefaultButton, // the push button that Enter presses
    AutoRadio,     // a radio button that checks itself; a group starts at DCS_GROUP
    CheckBox,      // an automatic check box
    GroupBox,      // a frame with a caption around other controls
    Bitmap,        // a picture: imageId names the bitmap resource
    // A page of the dialog's one set of tabs, its text the tab's caption. The controls after
    // it, up to the next Page or a PageEnd, lie on it, placed from the top-left of the page's
    // inside. The first Page's rectangle is the whole set of tabs, tab bar included.
    Page,
    PageEnd, // the controls after it lie on the dialog again
};

// Control style bits.
constexpr UINT DCS_GROUP = 0x0001;       // first control of a group (radio groups start here)
constexpr UINT DCS_TABSTOP = 0x0002;     // reachable with Tab
constexpr UINT DCS_NUMBER = 0x0004;      // edit box takes digits only
constexpr UINT DCS_AUTOHSCROLL = 0x0008; // edit box scrolls sideways as the user types
constexpr UINT DCS_RIGHT = 0x0010;       // text aligned right
constexpr UINT DCS_CENTER = 0x0020;      // text centred
constexpr UINT DCS_DISABLED = 0x0040;    // starts disabled

// Dialog style bits.
constexpr UINT DDS_MODALFRAME = 0x0001; // a dialog frame that cannot be resized
constexpr UINT DDS_CAPTION = 0x0002;    // a title bar with the caption
constexpr UINT DDS_SYSMENU = 0x0004;    // the title bar's close box

// Control ids with a fixed meaning.
constexpr int kDialogStaticId = -1; // a control nothing refers to
constexpr int kDialogOkId = 1;      // ends the dialog with OK
constexpr int kDialogCancelId = 2;  // ends the dialog with Cancel

// Positions and sizes are in dialog units: x units are a quarter of the dialog font's average
// character width, y units an eighth of its height.
struct DialogControlTemplate
{
    DialogControlKind kind;
    int id;
    const char* text; // caption with & mnemonics; null or "" for none
    int x, y, cx, cy;
    UINT style;  // DCS_ bits
    int imageId; // bitmap resource of a Bitmap control, else 0
};

struct DialogTemplate
{
    int id;
    const char* caption;
    const char* fontName;
    int fontSize; // points
    int x, y;     // position (dialog units) where a template gives one; the backend centres
    int cx, cy;   // client size in dialog units
    UINT style;   // DDS_ bits
    const DialogControlTemplate* controls; // in tab order
    int count;
};

// The dialog template with this id, or null.
const DialogTemplate* FindDialogTemplate(int id);

// The control with this id in the template, or null (kDialogStaticId finds nothing).
const DialogControlTemplate* FindDialogControl(const DialogTemplate& dialog, int id);

// ---- About box --------------------------------------------------------------------------

// The About box's lines: what the program is, and whose (in Windows-1252, as every template
// text).
constexpr const char* kAboutProgramText = "Tarnel, an editor for Perl source files";
constexpr const char* kAboutCopyrightText = "Copyright \xA9 2027 Kestrin";
