my $text = "first line \
second line";
print 'one \
two', "\n";
# a comment that goes on \
print "this is still comment";
print "back to code";
/* a block
   print "inside";

   across lines */ print 1;
my $s = "unclosed
print 2;
