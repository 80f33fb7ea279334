package Library::Shelf;
# A shelf of books: the sample that doc/make-screenshot.sh opens.

use strict;
use warnings;
use Carp qw(croak);

our $VERSION = '1.04';

sub new {
    my ($class, %args) = @_;
    my $self = bless { name => $args{name} // 'Unsorted', books => [] }, $class;
    return $self;
}

sub add {
    my ($self, $title, $author) = @_;
    croak "A book needs a title" unless defined $title && length $title;
    push @{ $self->{books} }, { title => $title, author => $author || 'anon' };
    return scalar @{ $self->{books} };
}

sub by_author {
    my ($self, $pattern) = @_;
    return grep { $_->{author} =~ m/\Q$pattern\E/i } @{ $self->{books} };
}

sub report {
    my ($self) = @_;
    my $count = @{ $self->{books} };
    return <<"END";
Shelf $self->{name}: $count books
END
}

1;

__END__

=head1 NAME

Library::Shelf - keeps books in order

=cut
