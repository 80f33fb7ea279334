if ($line =~ m/^\s*#/) { next }
my $re = qr{ \d+ (?: \. \d+ )? }x;
$path =~ s#::#/#g;
$text =~ s/\bcolour\b/color/gi;
$text =~ s{(\w+)}{
    my %seen = (a => 1);
    $seen{$1} ? uc $1 : lc $1;
}gex;
$str =~ tr/a-zA-Z//cd;
$str =~ y/a-z/A-Z/;
$str =~ tr[a-z]  # lower
          [A-Z]; # upper
$str =~ s {
    pattern    # with /x
}
  # a comment between the parts
  {replacement}x;
$str =~ s(a)[b];
my @parts = grep { /x/ } @list;
print "match" if m?once?;
my $long = qr/
    ^ start    # commented
  /x;
