format STDOUT_TOP =
Name       Login  # not a comment
---------- ------
.
format STDOUT =
@<<<<<<<<< @>>>>>
$name,     $login
.
write;
