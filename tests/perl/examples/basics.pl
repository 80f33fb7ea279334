#!/usr/bin/perl -w
use strict;

my @list = (1, 2.5, 0x1F);
my %seen;
foreach my $item (@list) {
    next if $seen{$item}++;
    print "item: $item\n";
}

sub greet {
    my ($name) = @_;
    return 'Hello, ' . $name;
}

if ($#list > 2) { die "too many"; }  # trailing comment
$x =~ s/foo/bar/g;
