my $café = "crème";  # à la carte
print ©if ÿwhile;
