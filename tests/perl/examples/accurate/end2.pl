1;
__END__

=head1 NAME

End - everything here is past the code

=cut
print "still after the end";
