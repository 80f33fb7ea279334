#pragma once
// What the main window's source files share.

// The property of each command's action that holds the command id.
inline constexpr const char* kCommandProperty = "tarnelCommand";
