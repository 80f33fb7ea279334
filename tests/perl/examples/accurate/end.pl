print while <DATA>;
__DATA__
This is data: if "not" a string.
=head1 NOT POD either
