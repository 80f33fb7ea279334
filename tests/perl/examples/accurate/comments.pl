# a comment
my $last = $#array; # index of the last element
my $n = $#{$ref} + $#$ref;
print "not # a comment";
print 'not # either';
$s =~ s#a#b#;
$s =~ m{#not a comment}x;
my @q = qw# a b #;
print $x; # comment after code
#!shebang-like
