print#not a keyword before this
print"joined" if 1;
$#list = 3;
/*/ print 4;
/* a */* b */ print 5;
$v = "a\\" if 6;
3.14 1e10 1.2.3 0xFF 0X1F 0x 1_000 .5 12abc;
$Print->print.x(3);

=pod

This is POD, coloured as text: print if while 42.

=cut
