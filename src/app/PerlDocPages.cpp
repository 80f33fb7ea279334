/*
 * Gives each perldoc topic a page file name and builds the perl arguments that write that page.
 * PerlDocPagePath puts the kind letter and the topic in hex into the name, and PerlDocPageTopic
 * reads them back. The script in PerlDocPageCommand fetches the POD, converts it to HTML and names
 * its links by the same scheme, so a change to the naming has to be made in the script and in all
 * three functions. It exits with 2 when there is no page for the topic, 3 when the file cannot be
 * written and 4 when perldoc cannot deliver.
 */
#include "app/PerlDocPages.h"

namespace
{
// Reads perldoc -u's POD (a section of a page cut out here), and writes it as HTML whose
// links to other pages name the pages' files in the same folder.
constexpr const char* kPageScript = R"PERL(
use strict;
use warnings;
use IPC::Open3;
use Symbol 'gensym';
use Pod::Simple::XHTML;

my ($kind, $hex, $out, $perldoc) = @ARGV;
my $topic = pack 'H*', $hex;
# A topic is a name, never one of perldoc's options (a link in a page may say anything).
exit 2 if $topic eq '' || $topic =~ /^-/;

sub pod_of {
    my $err = gensym;
    my ($in, $o);
    my $pid = eval { open3($in, $o, $err, $perldoc, '-u', @_) };
    exit 4 unless $pid;
    close $in;
    my $text = do { local $/; <$o> } // '';
    my $why = do { local $/; <$err> } // '';
    waitpid $pid, 0;
    # Debian's perldoc without its package says so and does nothing else.
    exit 4 if $why =~ /perl-doc/ || $text =~ /You need to install the perl-doc package/;
    return $? == 0 ? $text : undef;
}

my $pod;
if ($kind eq 'f') { $pod = pod_of('-f', $topic) }
elsif ($kind eq 'v') { $pod = pod_of('-v', $topic) }
elsif ($kind eq 'm') { $pod = pod_of($topic) }
elsif ($kind eq 's') {
    my ($page, $head) = split m{/}, $topic, 2;
    my $all = pod_of($page);
    $pod = "=pod\n\n$1\n=cut\n"
        if defined $all && $all =~ /^(=head2 \Q$head\E\s*\n.*?)(?=^=head[12] |\z)/ms;
}
exit 2 unless defined $pod && $pod =~ /\S/;

package PageLinks;
our @ISA = ('Pod::Simple::XHTML');
sub resolve_pod_page_link {
    my ($self, $to, $section) = @_;
    my $href = defined $to && length $to ? 'perldoc-m-' . unpack('H*', $to) . '.html' : '';
    $href .= '#' . $self->idify($section, 1) if defined $section && length $section;
    return $href;
}
sub resolve_man_page_link { return undef }

package main;
my $parser = PageLinks->new;
$parser->html_header_tags('<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />');
$parser->force_title($topic);
$parser->output_string(\my $html);
$parser->parse_string_document($pod);
open my $fh, '>:encoding(UTF-8)', "$out.part" or exit 3;
print {$fh} $html;
close $fh or exit 3;
rename "$out.part", $out or exit 3;
exit 0;
)PERL";

constexpr const char* kHexDigits = "0123456789abcdef";
} // namespace

std::string PerlDocPagePath(const std::string& folder, char kind, const std::string& topic)
{
    std::string name = "perldoc-";
    name += kind;
    name += '-';
    // The bytes are taken as unsigned, since a negative char would index outside kHexDigits. Kind
    // f and topic "chop" give perldoc-f-63686f70.html; slashes and colons in a topic never reach
    // the file name.
    for (unsigned char c : topic)
    {
        name += kHexDigits[c >> 4];
        name += kHexDigits[c & 15];
    }
    return folder + "/" + name + ".html";
}

bool PerlDocPageTopic(const std::string& path, char& kind, std::string& topic)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = "perldoc-";
    const std::string suffix = ".html";
    // The length is tested first: it guarantees the kind letter and the dash after it, so the
    // indexing and the suffix comparison stay within the name.
    if (name.size() < prefix.size() + 2 + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        name[prefix.size() + 1] != '-')
        return false;
    const char k = name[prefix.size()];
    if (k != 'f' && k != 'v' && k != 'm' && k != 's')
        return false;
    const std::string hex =
        name.substr(prefix.size() + 2, name.size() - prefix.size() - 2 - suffix.size());
    if (hex.empty() || hex.size() % 2 != 0)
        return false;
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const auto digit = [](char c) -> int
        {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            // Capital letters are refused too, as PerlDocPagePath and the script's unpack write
            // lower case.
            return -1;
        };
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    // The outputs are set only here, so they keep their old values whenever the result is false.
    kind = k;
    topic = bytes;
    return true;
}

std::vector<std::string> PerlDocPageCommand(char kind, const std::string& topic,
                                            const std::string& pagePath, const std::string& perldoc)
{
    const std::string path = PerlDocPagePath("", kind, topic);
    // The topic travels as hex, so no byte of it is ever read as an option.
    const std::string hex = path.substr(std::string("/perldoc-x-").size(),
                                        path.size() - std::string("/perldoc-x-.html").size());
    // The order after "--" has to match the script's @ARGV: kind, hex, output file, perldoc. The
    // "--" ends perl's own options, and perl itself is not in the list. The script writes to a
    // .part file and renames it, so a page under its final name is complete.
    return {"-e", kPageScript, "--", std::string(1, kind), hex, pagePath, perldoc};
}
