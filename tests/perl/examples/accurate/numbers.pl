12345;
12345.67;
.23E-10;             # a very small number
3.14_15_92;          # a very important number
4_294_967_296;       # underscore for legibility
0xff;                # hex
0xdead_beef;         # more hex
0377;                # octal (only numbers, begins with 0)
0o12_345;            # alternative octal
0b011011;            # binary
0x1.999ap-4;         # hexadecimal floating point
1e10 + 1E-5 + 1.5e+3;
for (1..10) { }
@x = (1 .. 10);
$v = v1.22.333;
$w = 1.2.3;
use 5.010_001;
use v5.36;
