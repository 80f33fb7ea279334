#pragma once
// Perl's documentation as pages of the help window: perldoc's POD for a function, a special
// variable, a module or a section of perlsyn and perlop, made into HTML by Pod::Simple::XHTML
// (part of perl) in a folder of the user's own. A page's file name says what it shows, so a
// link to a page not yet made tells the program what to make.

#include <string>
#include <vector>

// perldoc-KIND-HEX.html in folder, HEX the topic's bytes.
std::string PerlDocPagePath(const std::string& folder, char kind, const std::string& topic);
// The kind and topic of such a page; false for any other path.
bool PerlDocPageTopic(const std::string& path, char& kind, std::string& topic);

// What the configured perl runs to make a page: the arguments after perl. It ends with 0
// when the page was written, 2 when perldoc knows nothing of the topic, 4 when perldoc is
// missing (the package perl-doc is not installed), 3 when the page could not be written.
std::vector<std::string> PerlDocPageCommand(char kind, const std::string& topic,
                                            const std::string& pagePath,
                                            const std::string& perldoc);
constexpr int kPerlDocWritten = 0;
constexpr int kPerlDocUnknown = 2;
constexpr int kPerlDocMissing = 4;
