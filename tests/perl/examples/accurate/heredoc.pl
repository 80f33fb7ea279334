print <<EOF;
The price is $Price.
EOF
print << "EOF"; # same thing
The price is $Price.
EOF
print <<'EOF'; # single-quoted
No $interpolation here.
EOF
print <<`EOC`; # execute command
echo hi there
EOC
print <<"foo", <<"bar"; # you can stack them
I said foo.
foo
I said bar.
bar
myfunc(<< "THIS", 23, <<'THAT');
Here's a line
or two.
THIS
and here's another.
THAT
print <<ABC
179231
ABC
   + 20;
chomp($string = <<'END');
This is a string.
END
if ($some_var) {
    print <<~EOT;
        This is a here-doc
        EOT
}
my @lines = map { <<~EOT } qw(a b);
    item $_
    EOT
my $shift = 1 << 2;
my $empty = <<"";
ends at an empty line

print "after";
