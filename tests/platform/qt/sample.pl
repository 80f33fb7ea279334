#!/usr/bin/perl
# A small script for the view tests: every colour the parser makes, more lines than one
# screen holds, and lines wider than a narrow window.
use strict;
use warnings;

my $count = 42;
my $name = "world";
my %limits = (low => 0x1F, high => 3.14, exp => 1e10, 'quoted key' => 7);
print "Hello, $name\n" if $count > 0x1F;

foreach my $i (1 .. 3) {
    printf('%d of %d', $i, 3);  # counting
}

sub max_of {
    my ($first, @rest) = @_;
    my $best = $first;
    foreach my $value (@rest) {
        $best = $value if defined $value && $value > $best;
    }
    return $best;
}

sub describe {
    my ($label, $value) = @_;
    return sprintf("%-12s %8.2f", $label, $value) unless ref $value;
    return join(', ', map { "$_=$value->{$_}" } sort keys %$value);
}

open(my $fh, '<', $0) or die "cannot read myself: $!";
my $lines = 0;
while (my $line = <$fh>) {
    chomp $line;
    next unless length $line;
    $lines++;
    last if $lines > 1000;
}
close($fh);

/* a block comment
   over two lines */
my @words = split /\s+/, "the quick brown fox jumps over the lazy dog and keeps running far beyond the right edge of a narrow window";
my $longest = max_of(map { length } @words);
print describe('longest', $longest), "\n";
print describe('limits', \%limits), "\n";

for my $n (reverse 1 .. 5) {
    print "$n...\n";
    sleep 0 if $n % 2;
}

my $total = 0;
$total += $_ for 1 .. 10;
warn "odd total\n" if $total % 2;

local $SIG{__WARN__} = sub { print STDERR "warning: @_" };
my $text = 'single quoted, with a \' inside';
my $path = $ENV{HOME} . '/tmp';
unless (-d $path) {
    print "no $path\n";
}

eval {
    die { code => 500, message => 'boom' };
};
if (ref $@) {
    printf "%d %s\n", $@->{code}, $@->{message};
}

print "done: $lines lines, total $total\n";
exit 0;
