# POD from where a statement may start to =cut, as perlpod describes it.
my $x = 1;

=head1 NAME

Sample - if and while and 42 are prose here, "not strings"

=over 4

=item * my $y = 2; # not code

=back

=cut

print "back in code\n";
my %h = (
    a => 1,
);
sub f { return 1 }
=pod

Right after a closing brace.

=cut
print $x
  == 1;
=begin comment

Inside =begin/=end: still POD.

=end comment

=cut
1;
my $z
=lc "A"; # an assignment: no statement starts here
BEGIN { $^W = 1; }
=head2 After a BEGIN block

=cut
