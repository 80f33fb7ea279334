my @chars = split //, $str;
my @words = split /\s+/, $line;
$x = $y / 2; # /
$x = $y/2/3;
$x = (1 + 2) / 3;
$avg = $total / @items;
$h{a} / 2;
$half = $a[0] / 2;
$x //= 'default';
$x = $y // $z;
my $v = shift // 0;
return /yes/ ? 1 : 0;
$n = time / 60;
print $ok ? "yes" : "no";
if (/^=/ and !/^=cut/) { }
$x = 10 / 5 / 2 ; # divisions only
