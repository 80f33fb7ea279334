use feature qw(say state);
package Foo::Bar;
say __PACKAGE__, __FILE__, __LINE__;
state $count = 0;
our $VERSION = '1.00';
print "x" x 3, "\n" if not $done;
my @repeat = (1) x3;
my $t = x => 1;
rewinddir $dh;
ArithmeticFunctions Miscellaeous rewindir Contents;
local $_ = lc ucfirst join ',', sort keys %h;
die "bad" unless defined wantarray;
sub x { } x();
BEGIN { require Carp }
__PACKAGE__->new;
