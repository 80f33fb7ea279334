opendir(my $dh, $dir) or die "no $dir" if not -d $dir;
rewinddir $dh unless not defined $dh;
rewindir($dh); npt;
closedir $dh;
