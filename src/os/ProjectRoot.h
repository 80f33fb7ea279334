#pragma once
// The project a file belongs to: the nearest folder above it that holds a distribution's or a
// repository's marker, as Perl tools such as prove and the module builders see it.

#include <string>

// Names whose presence makes a folder a project's root: `.git` (a folder, or a file in a
// worktree), `Makefile.PL`, `Build.PL`, `cpanfile`, `dist.ini`.
bool IsProjectMarkerName(const std::string& name);

// The project folder of `documentFolder` (an absolute path): the nearest of it and its
// ancestors holding a marker; when none does, documentFolder itself. The answer has no
// trailing '/' (except for "/" itself). Nothing is followed but the path's own names.
std::string FindProjectRoot(const std::string& documentFolder);
