#pragma once
// Moving a file or folder to the desktop's trash, the way freedesktop.org desktops keep it:
// the entry is renamed into the trash's files/ folder beside an info/NAME.trashinfo
// that says where it was and when it went, so the desktop's file manager can put it back.
// The entry is only ever renamed, never removed: when no trash on its device can take it,
// it stays where it is.

#include <string>

// The home trash: $XDG_DATA_HOME/Trash, by default ~/.local/share/Trash. Empty without HOME.
std::string HomeTrashFolder();

// Percent-encodes a path for a .trashinfo's Path key (bytes outside the unreserved set and
// '/' as %XX).
std::string EncodeTrashPath(const std::string& path);

// Moves the entry at `path` (absolute) to the home trash, or to the trash at the top of its
// own volume ($topdir/.Trash/$uid or $topdir/.Trash-$uid) when it lies on another device.
// `trashedAs` is then the entry's path inside the trash. False, with a message in `error` and
// nothing changed, when it cannot be moved.
bool MoveToTrash(const std::string& path, std::string& trashedAs, std::string& error);
