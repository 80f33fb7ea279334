my $a = q(a (nested) string);
my $b = qq{braces {nest} too $x};
my $c = q#hash as delimiter#;
my $d = qq<angle <brackets>>;
my @e = qw/a b c/;
my @f = qw(
    one two
    three
);
my $g = qx{ls -l};
my $h = `echo $x`;
my $i = q[it's a (string)];
my $j = "a \"quoted\" string";
my $k = 'it\'s';
my %m = (q => 1, qq => 2, s => 3, y => 4, tr => 5);
my $n = $obj->q($x) + $h{qw} + $h->{s};
sub y { 1 }
print q
    {delimiter on the next line};
