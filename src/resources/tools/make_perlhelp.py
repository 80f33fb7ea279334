#!/usr/bin/env python3
"""Writes help/perlhelp.html: one line on every word the editor colours as a Perl keyword.

Run from anywhere:  python3 src/resources/tools/make_perlhelp.py
{word} in a text links to that word's entry.
"""

import html
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
OUT = os.path.join(ROOT, "help", "perlhelp.html")

# (word, kind, explanation). Kinds: f function, o operator, s statement, v variable or name,
# e environment variable, t topic of this reference.
WORDS = [
    ("abs", "f", "Absolute value of a number: <code>abs(-3)</code> is 3."),
    ("accept", "f", "Accepts an incoming connection on a listening socket: <code>accept(NEW, SERVER)</code>."),
    ("alarm", "f", "Arranges for a <code>SIGALRM</code> after the given number of seconds; 0 cancels it."),
    ("and", "o", "Logical and with the lowest precedence: <code>open(...) and print \"ok\"</code>."),
    ("ARGV", "v", "<code>@ARGV</code> holds the command-line arguments; the <code>ARGV</code> handle reads the files they name through <code>&lt;&gt;</code>."),
    ("ArithmeticFunctions", "t", "Topic: the arithmetic functions {abs}, {atan2}, {cos}, {exp}, {hex}, {int}, {log}, {oct}, {rand}, {sin}, {sqrt}, {srand}."),
    ("ArrayListFunctions", "t", "Topic: functions on arrays and lists: {grep}, {join}, {map}, {pop}, {push}, {reverse}, {shift}, {sort}, {splice}, {split}, {unshift}, {wantarray}."),
    ("ArraysSpecial", "t", "Topic: the special arrays and hashes {ARGV}, {INC}, {ISA}, {EXPORT}, {EXPORT_OK}, {ENV} and {SIG}."),
    ("atan2", "f", "Arc tangent of Y/X in the range -&pi; to &pi;: <code>atan2(Y, X)</code>."),
    ("BEGIN", "s", "A block run as soon as it has been compiled, before the rest of the file."),
    ("bind", "f", "Binds a network address to a socket: <code>bind(SOCKET, NAME)</code>."),
    ("binmode", "f", "Puts a filehandle into binary mode, or gives it an I/O layer: <code>binmode(FH, ':raw')</code>."),
    ("bless", "f", "Makes the thing a reference points to an object of a class: <code>bless {}, $class</code>."),
    ("caller", "f", "Tells who called the current subroutine: package, file name and line (more with an argument)."),
    ("chdir", "f", "Changes the working directory; without an argument, to the home directory."),
    ("chmod", "f", "Changes the permissions of a list of files: <code>chmod 0755, @files</code>."),
    ("chomp", "f", "Removes a trailing line ending (the value of <code>$/</code>) from a string; returns how many characters went."),
    ("chop", "f", "Removes the last character of a string, whatever it is."),
    ("chr", "f", "The character with the given code number: <code>chr(65)</code> is <code>\"A\"</code>."),
    ("chroot", "f", "Makes a directory the root directory of this process (needs privileges)."),
    ("close", "f", "Closes a filehandle, pipe or socket; false when the close (or the piped command) failed."),
    ("closedir", "f", "Closes a directory handle opened with {opendir}."),
    ("cmp", "o", "String comparison: -1, 0 or 1 as the left string sorts before, equal to or after the right."),
    ("CommandLineOptions", "t", "Topic: perl's command-line switches, such as <code>-w</code> (warnings), <code>-e</code> (code), <code>-n</code>/<code>-p</code> (loop over input), <code>-i</code> (edit in place), <code>-I</code> (library path), <code>-c</code> (check syntax)."),
    ("connect", "f", "Connects a socket to a remote address: <code>connect(SOCKET, NAME)</code>."),
    ("Contents", "t", "Topic: the contents of this reference; see the index at the top of this page."),
    ("continue", "s", "A block after a loop body that runs after every pass, also when {next} is used."),
    ("Conventions", "t", "Topic: how this reference writes things: <code>EXPR</code> an expression, <code>LIST</code> a list of values, <code>FH</code> a filehandle; optional parts are left out of the examples."),
    ("ConversionFunctions", "t", "Topic: converting between numbers, characters and strings: {chr}, {hex}, {oct}, {ord}, {lc}, {uc}, {sprintf}, {pack}, {unpack}."),
    ("ConversionStructure", "t", "Topic: converting between Perl values and binary structures with {pack} and {unpack}."),
    ("cos", "f", "Cosine of an angle given in radians."),
    ("crypt", "f", "One-way encrypts a text with a salt, as the system does for passwords: <code>crypt($plain, $salt)</code>."),
    ("dbmclose", "f", "Ends the binding of a DBM file to a hash made by {dbmopen}; {untie} does this today."),
    ("dbmopen", "f", "Binds a DBM file to a hash; {tie} with a DBM module does this today."),
    ("Debugger", "t", "Topic: the Perl debugger, started with <code>perl -d script.pl</code>; <code>h</code> lists its commands."),
    ("defined", "f", "True when a value is not <code>undef</code>; <code>defined &amp;name</code> tests for a subroutine."),
    ("delete", "f", "Removes elements from a hash (or array) and returns their values: <code>delete $h{key}</code>."),
    ("die", "f", "Raises an exception with a message; ends the program unless an {eval} catches it."),
    ("DirectoryReadingRoutines", "t", "Topic: reading directories: {opendir}, {readdir}, {rewinddir}, {seekdir}, {telldir}, {closedir}."),
    ("do", "s", "<code>do BLOCK</code> runs a block and gives its last value; <code>do FILE</code> runs a file of Perl code."),
    ("dump", "f", "Makes an immediate core dump of the program; hardly ever used."),
    ("each", "f", "The next key and value of a hash, for walking it: <code>while (my ($k, $v) = each %h) { ... }</code>."),
    ("else", "s", "The branch of an {if} or {unless} taken when no condition held."),
    ("elsif", "s", "A further condition in an {if} statement (spelled without the second e)."),
    ("END", "s", "A block run as late as possible, when the program exits."),
    ("ENV", "v", "<code>%ENV</code> holds the environment variables: <code>$ENV{PATH}</code>."),
    ("EnvironmentVariables", "t", "Topic: the environment variables perl reads: {HOME}, {LOGDIR}, {PATH}, {PERL5LIB}, {PERLLIB}, {PERL5DB}."),
    ("eof", "f", "True when the next read on a filehandle would find the end of the file."),
    ("eq", "o", "String equality: <code>$a eq 'yes'</code> (use <code>==</code> for numbers)."),
    ("eval", "f", "Runs a block or a string of code and catches its exceptions; the error is left in <code>$@</code>."),
    ("exec", "f", "Replaces this process by another program; returns only if that fails."),
    ("exists", "f", "True when a hash key (or array element, or subroutine) exists, even with an undefined value."),
    ("exit", "f", "Ends the program with a status code, after running the {END} blocks."),
    ("exp", "f", "<i>e</i> raised to the given power."),
    ("EXPORT", "v", "<code>@EXPORT</code> lists the names a module gives its users by default (module Exporter)."),
    ("EXPORT_OK", "v", "<code>@EXPORT_OK</code> lists the names a module gives only on request: <code>use Mod qw(name)</code>."),
    ("ExpressionsRegular", "t", "Topic: see {RegularExpressions}."),
    ("fcntl", "f", "File-control operations on a filehandle, such as setting it non-blocking (see fcntl(2))."),
    ("fileno", "f", "The operating system's file descriptor number of a filehandle."),
    ("FileOperations", "t", "Topic: working with files: {chmod}, {link}, {lstat}, {mkdir}, {readlink}, {rename}, {rmdir}, {stat}, {symlink}, {truncate}, {unlink}, {utime}."),
    ("FilesSystemInformationFrom", "t", "Topic: see {InformationFromSystemFiles}."),
    ("FileTestOperators", "t", "Topic: file tests such as <code>-e</code> (exists), <code>-f</code> (plain file), <code>-d</code> (directory), <code>-r</code>/<code>-w</code>/<code>-x</code> (may read, write, run), <code>-s</code> (size)."),
    ("flock", "f", "Puts or takes away an advisory lock on a whole file: <code>flock(FH, LOCK_EX)</code>."),
    ("for", "s", "A loop: C style <code>for (my $i = 0; $i &lt; 10; $i++)</code>, or over a list like {foreach}."),
    ("foreach", "s", "Runs a block once for each element of a list, with a variable set to it: <code>foreach my $x (@list)</code>."),
    ("fork", "f", "Starts a copy of this process; gives the child's process id to the parent and 0 to the child."),
    ("Formats", "t", "Topic: report formats, declared with <code>format</code> and printed with {write}."),
    ("formline", "f", "The inner step of formats: formats a list of values into the accumulator <code>$^A</code>."),
    ("FunctionsArithmetic", "t", "Topic: see {ArithmeticFunctions}."),
    ("FunctionsArrayList", "t", "Topic: see {ArrayListFunctions}."),
    ("FunctionsConversion", "t", "Topic: see {ConversionFunctions}."),
    ("FunctionsSearchReplace", "t", "Topic: see {SearchReplaceFunctions}."),
    ("FunctionsString", "t", "Topic: see {StringFunctions}."),
    ("ge", "o", "String greater than or equal."),
    ("getc", "f", "Reads the next character from a filehandle (STDIN by default)."),
    ("getlogin", "f", "The login name of the user running the program, if known."),
    ("getpeername", "f", "The packed address of the other end of a socket connection."),
    ("getpgrp", "f", "The process group of a process (this one by default)."),
    ("getppid", "f", "The process id of the parent process."),
    ("getpriority", "f", "The scheduling priority of a process, process group or user."),
    ("getsockname", "f", "The packed address of this end of a socket."),
    ("getsockopt", "f", "Reads a socket option: <code>getsockopt(SOCKET, LEVEL, OPTNAME)</code>."),
    ("glob", "f", "The file names that match a shell wildcard pattern: <code>glob('*.pl')</code>."),
    ("gmtime", "f", "Splits a time into seconds, minutes, hours, day, month, year ... in UTC."),
    ("goto", "f", "Jumps to a label; <code>goto &amp;sub</code> replaces the running subroutine by another."),
    ("grep", "f", "The elements of a list for which an expression is true: <code>grep { $_ &gt; 0 } @n</code>."),
    ("gt", "o", "String greater than."),
    ("hex", "f", "The number a hexadecimal text stands for: <code>hex('ff')</code> is 255."),
    ("HOME", "e", "Environment variable: the user's home directory, used by {chdir} without an argument."),
    ("if", "s", "Runs a block when a condition is true; also written after a statement: <code>print if $x;</code>."),
    ("import", "f", "The class method {use} calls to bring a module's names into the caller's package."),
    ("INC", "v", "<code>@INC</code> lists the directories {require} and {use} search; <code>%INC</code> records the files loaded."),
    ("Index", "t", "Topic: the alphabetical index of this reference, at the top of this page."),
    ("index", "f", "Position of a text inside a string, or -1: <code>index($s, 'x')</code>."),
    ("InformationFromSystemFiles", "t", "Topic: reading the system's user, group, host and network databases: <code>getpwnam</code>, <code>getpwuid</code>, <code>getgrnam</code>, <code>gethostbyname</code> and their relatives."),
    ("InputOutput", "t", "Topic: input and output: {open}, {close}, {print}, {printf}, {read}, {sysread}, {syswrite}, {seek}, {tell}, {eof}, {binmode}, {select}, {getc}."),
    ("int", "f", "The integer part of a number: <code>int(3.7)</code> is 3."),
    ("InteractionSystem", "t", "Topic: see {SystemInteraction}."),
    ("ioctl", "f", "Device-control operations on a filehandle (see ioctl(2))."),
    ("ISA", "v", "<code>@ISA</code> lists the parent classes in which a class's methods are looked up."),
    ("join", "f", "Joins a list into one string with a separator: <code>join(', ', @names)</code>."),
    ("keys", "f", "The keys of a hash (or the indexes of an array)."),
    ("kill", "f", "Sends a signal to a list of processes: <code>kill 'TERM', $pid</code>."),
    ("last", "s", "Leaves the innermost (or the labelled) loop at once."),
    ("lc", "f", "The string in lower case."),
    ("lcfirst", "f", "The string with its first character in lower case."),
    ("le", "o", "String less than or equal."),
    ("length", "f", "The number of characters in a string."),
    ("link", "f", "Makes a new hard link to a file: <code>link(OLD, NEW)</code>."),
    ("ListArrayFunctions", "t", "Topic: see {ArrayListFunctions}."),
    ("listen", "f", "Makes a socket wait for connections: <code>listen(SOCKET, QUEUESIZE)</code>."),
    ("Literals", "t", "Topic: literal values: numbers (<code>42</code>, <code>3.14</code>, <code>1e10</code>, <code>0xFF</code>), strings in single and double quotes, <code>q//</code>, <code>qq//</code>, <code>qw//</code> and here-documents."),
    ("local", "f", "Gives a global variable a temporary value until the enclosing block ends."),
    ("localtime", "f", "Splits a time into its parts in the local time zone; in scalar context a readable date."),
    ("log", "f", "Natural logarithm (base <i>e</i>)."),
    ("LOGDIR", "e", "Environment variable: used by {chdir} without an argument when {HOME} is not set."),
    ("lstat", "f", "Like {stat}, but describes a symbolic link itself rather than its target."),
    ("lt", "o", "String less than."),
    ("m", "o", "The match operator: <code>$s =~ m/PATTERN/</code> tests a string against a regular expression."),
    ("map", "f", "Evaluates an expression for each element of a list and returns all the results: <code>map { $_ * 2 } @n</code>."),
    ("Miscellaeous", "t", "Topic (spelled so in the keyword list): miscellaneous functions such as {defined}, {dump}, {eval}, {local}, {my}, {ref}, {reset}, {scalar}, {undef}, {wantarray}."),
    ("mkdir", "f", "Makes a directory: <code>mkdir($path, 0755)</code>."),
    ("Modules", "t", "Topic: modules: {package}, {use}, {no}, {require}, {import}, {EXPORT}, {EXPORT_OK}."),
    ("my", "f", "Declares variables private to the enclosing block: <code>my ($x, @list);</code>."),
    ("ne", "o", "String inequality."),
    ("Networking", "t", "Topic: sockets: {socket}, {socketpair}, {bind}, {listen}, {accept}, {connect}, {send}, {recv}, {shutdown}, {getsockopt}, {setsockopt}, {getpeername}, {getsockname}."),
    ("next", "s", "Starts the next pass of the innermost (or the labelled) loop."),
    ("no", "s", "The opposite of {use}: turns a pragma off or unimports a module: <code>no strict 'refs';</code>."),
    ("not", "o", "Logical negation with low precedence: <code>print \"none\" if not @list;</code>."),
    ("npt", "v", "A word of the editor's keyword list that is not part of Perl (see {not}); it is coloured like a keyword all the same."),
    ("ObjectOrientedProgramming", "t", "Topic: objects in Perl: a class is a {package}, an object a reference made with {bless}, inheritance through {ISA}, methods called with <code>-&gt;</code>."),
    ("oct", "f", "The number an octal text stands for (also <code>0x</code> hexadecimal and <code>0b</code> binary texts)."),
    ("open", "f", "Opens a file, pipe or in-memory handle: <code>open(my $fh, '&lt;', $path) or die $!;</code>."),
    ("opendir", "f", "Opens a directory for {readdir}: <code>opendir(my $dh, $dir)</code>."),
    ("OperationsFile", "t", "Topic: see {FileOperations}."),
    ("Operators", "t", "Topic: Perl's operators and their precedence; the word operators are {and}, {or}, {xor}, {cmp}, {eq}, {ne}, {lt}, {gt}, {le}, {ge}."),
    ("OperatorsFileTest", "t", "Topic: see {FileTestOperators}."),
    ("OptionsCommandLine", "t", "Topic: see {CommandLineOptions}."),
    ("or", "o", "Logical or with the lowest precedence: <code>open(...) or die \"...\";</code>."),
    ("ord", "f", "The code number of the first character of a string: <code>ord('A')</code> is 65."),
    ("OutputInput", "t", "Topic: see {InputOutput}."),
    ("OVERLOAD", "v", "Operator overloading for a class, through the pragma <code>use overload '+' =&gt; \\&amp;add;</code>."),
    ("pack", "f", "Packs a list of values into a binary string by a template: <code>pack('NnC', ...)</code>."),
    ("package", "s", "Declares the namespace the code that follows belongs to: <code>package My::Module;</code>."),
    ("Packages", "t", "Topic: packages, the namespaces of Perl; see {package}."),
    ("PATH", "e", "Environment variable: the directories searched for programs started by {system}, {exec} and backticks."),
    ("PERL5DB", "e", "Environment variable: the code that loads the debugger for <code>perl -d</code>."),
    ("PERL5LIB", "e", "Environment variable: directories put in front of {INC}."),
    ("PERLLIB", "e", "Environment variable: like {PERL5LIB}, used when that is not set."),
    ("pipe", "f", "Opens a pair of connected filehandles, one to read and one to write: <code>pipe(READER, WRITER)</code>."),
    ("pop", "f", "Removes and returns the last element of an array."),
    ("pos", "f", "The offset in a string where the last <code>m//g</code> match ended."),
    ("print", "f", "Prints a list to a filehandle, standard output by default: <code>print STDERR \"oops\\n\";</code>."),
    ("printf", "f", "Prints a formatted text to a filehandle: <code>printf(\"%5.2f\\n\", $x)</code>; see {sprintf}."),
    ("push", "f", "Appends values to the end of an array: <code>push @list, $x;</code>."),
    ("quotemeta", "f", "The string with every character that means something in a pattern backslashed (like <code>\\Q</code>)."),
    ("rand", "f", "A random number from 0 up to (not including) the argument, 1 by default."),
    ("read", "f", "Reads a number of bytes from a filehandle into a variable: <code>read(FH, $buf, 1024)</code>."),
    ("readdir", "f", "The next entry of a directory handle; in list context all remaining entries."),
    ("ReadingDirectoryRoutines", "t", "Topic: see {DirectoryReadingRoutines}."),
    ("readlink", "f", "The target a symbolic link points to."),
    ("recv", "f", "Receives a message on a socket."),
    ("redo", "s", "Runs the current pass of a loop again without testing the condition."),
    ("ref", "f", "The kind of thing a reference points to (<code>HASH</code>, <code>ARRAY</code>, <code>CODE</code> ..., or an object's class); false for a non-reference."),
    ("RegularExpressions", "t", "Topic: pattern matching with {m}, {s}, {tr}: character classes, quantifiers, anchors, captures in <code>$1</code>, <code>$2</code> ..."),
    ("rename", "f", "Renames (moves) a file: <code>rename(OLD, NEW)</code>."),
    ("ReplaceSearchFunctions", "t", "Topic: see {SearchReplaceFunctions}."),
    ("require", "f", "Loads a module or file at run time, once; <code>require 5.010;</code> demands a Perl version."),
    ("reset", "f", "Clears variables whose names begin with the given letters; hardly ever used."),
    ("return", "f", "Leaves a subroutine, giving back a value or list."),
    ("reverse", "f", "A list in reverse order; in scalar context, a string with its characters reversed."),
    ("rewinddir", "f", "Sets a directory handle back to its first entry, so that {readdir} reads the directory again: <code>rewinddir(DH)</code>."),
    ("rewindir", "f", "An old spelling of {rewinddir} in the editor's keyword list; it is coloured like a keyword all the same."),
    ("rindex", "f", "Position of the last occurrence of a text inside a string, or -1."),
    ("rmdir", "f", "Removes an empty directory."),
    ("RoutinesDirectoryReading", "t", "Topic: see {DirectoryReadingRoutines}."),
    ("s", "o", "The substitution operator: <code>s/PATTERN/REPLACEMENT/g</code> replaces matches in a string."),
    ("scalar", "f", "Evaluates an expression in scalar context: <code>scalar(@list)</code> is the number of elements."),
    ("SearchReplaceFunctions", "t", "Topic: searching and replacing: {m}, {s}, {tr}, {y}, {pos}, {quotemeta}, {split}, {study}, {index}, {rindex}."),
    ("seek", "f", "Moves the read and write position of a filehandle: <code>seek(FH, 0, 0)</code> goes to the start."),
    ("seekdir", "f", "Sets the position of a directory handle to one that {telldir} gave."),
    ("select", "f", "Chooses the default output filehandle; with four arguments waits for file descriptors (select(2))."),
    ("send", "f", "Sends a message on a socket."),
    ("setpgrp", "f", "Sets the process group of a process."),
    ("setpriority", "f", "Sets the scheduling priority of a process, process group or user."),
    ("setsockopt", "f", "Sets a socket option: <code>setsockopt(SOCKET, LEVEL, OPTNAME, VALUE)</code>."),
    ("shift", "f", "Removes and returns the first element of an array (<code>@_</code> in a subroutine, <code>@ARGV</code> outside)."),
    ("shutdown", "f", "Shuts down reading, writing or both on a socket connection."),
    ("SIG", "v", "<code>%SIG</code> holds the signal handlers: <code>$SIG{INT} = sub { ... };</code>."),
    ("sin", "f", "Sine of an angle given in radians."),
    ("sleep", "f", "Waits the given number of seconds."),
    ("socket", "f", "Creates a socket: <code>socket(SOCK, PF_INET, SOCK_STREAM, $proto)</code>."),
    ("socketpair", "f", "Creates a pair of connected sockets."),
    ("sort", "f", "Sorts a list, as strings by default or by a block: <code>sort { $a &lt;=&gt; $b } @n</code>."),
    ("SpecialArrays", "t", "Topic: see {ArraysSpecial}."),
    ("SpecialVariables", "t", "Topic: the special variables, such as <code>$_</code>, <code>@_</code>, <code>$0</code>, <code>$!</code>, <code>$@</code>, <code>$/</code>, <code>$\\</code>, <code>$,</code>, <code>$1</code> ..., {ENV}, {ARGV}, {INC}, {SIG}."),
    ("splice", "f", "Removes and/or inserts elements in the middle of an array: <code>splice(@a, OFFSET, LENGTH, LIST)</code>."),
    ("split", "f", "Splits a string into a list at each match of a pattern: <code>split /,/, $line</code>."),
    ("sprintf", "f", "A text formatted from a format and values, as in C: <code>sprintf('%03d', $n)</code>."),
    ("sqrt", "f", "Square root."),
    ("srand", "f", "Seeds the random number generator used by {rand}."),
    ("stat", "f", "A file's status: device, inode, mode, links, owner, group, size, times ... (13 values)."),
    ("Statements", "t", "Topic: statements and control structures: {if}, {elsif}, {else}, {unless}, {while}, {until}, {for}, {foreach}, {last}, {next}, {redo}, {goto}, {do}."),
    ("StringFunctions", "t", "Topic: functions on strings: {chop}, {chomp}, {chr}, {crypt}, {index}, {lc}, {lcfirst}, {length}, {ord}, {reverse}, {rindex}, {sprintf}, {substr}, {uc}, {ucfirst}."),
    ("StructureConversion", "t", "Topic: see {ConversionStructure}."),
    ("study", "f", "A hint that a string will be matched many times; it has no effect in current versions of Perl."),
    ("sub", "s", "Declares a subroutine, or makes an anonymous one: <code>sub name { ... }</code>, <code>my $f = sub { ... };</code>."),
    ("Subroutines", "t", "Topic: subroutines: {sub}, the arguments in <code>@_</code>, {return}, {wantarray}, calling with <code>&amp;</code>."),
    ("substr", "f", "Part of a string: <code>substr($s, OFFSET, LENGTH)</code>; as an lvalue it replaces that part."),
    ("symlink", "f", "Makes a symbolic link: <code>symlink(OLD, NEW)</code>."),
    ("syscall", "f", "Calls an operating-system function by its number."),
    ("sysread", "f", "Reads bytes from a filehandle directly, bypassing Perl's buffering."),
    ("system", "f", "Runs another program and waits for it; gives its exit status (0 for success)."),
    ("SystemFilesInformationFrom", "t", "Topic: see {InformationFromSystemFiles}."),
    ("SystemInteraction", "t", "Topic: working with the operating system: {system}, {exec}, {fork}, {wait}, {waitpid}, {kill}, {sleep}, {alarm}, {getppid}, {umask}, {times}."),
    ("SystemVIPC", "t", "Topic: System V interprocess communication: message queues, semaphores and shared memory (<code>msgget</code>, <code>semop</code>, <code>shmget</code> ...)."),
    ("syswrite", "f", "Writes bytes to a filehandle directly, bypassing Perl's buffering."),
    ("tell", "f", "The current position of a filehandle."),
    ("telldir", "f", "The current position of a directory handle, for {seekdir}."),
    ("TestFileOperators", "t", "Topic: see {FileTestOperators}."),
    ("tie", "f", "Binds a variable to a class that implements it, so that reading and writing call its methods."),
    ("time", "f", "The current time as seconds since the epoch (1 January 1970, UTC)."),
    ("times", "f", "The user and system CPU times of this process and of its children."),
    ("tr", "o", "Transliteration: <code>tr/a-z/A-Z/</code> replaces characters one for one and counts them."),
    ("truncate", "f", "Cuts a file to the given length."),
    ("uc", "f", "The string in upper case."),
    ("ucfirst", "f", "The string with its first character in upper case."),
    ("umask", "f", "Sets or reads the mask applied to the permissions of newly created files."),
    ("undef", "f", "The undefined value; <code>undef $x</code> empties a variable."),
    ("unless", "s", "Runs a block when a condition is false: the opposite of {if}."),
    ("unlink", "f", "Deletes a list of files; gives the number deleted."),
    ("unpack", "f", "Unpacks a binary string into a list of values by a template: the opposite of {pack}."),
    ("unshift", "f", "Puts values in front of the first element of an array."),
    ("untie", "f", "Ends the binding made by {tie}."),
    ("until", "s", "A loop that runs while a condition is false."),
    ("use", "s", "Loads a module at compile time and imports its names; also turns on pragmas: <code>use strict; use warnings;</code>."),
    ("utime", "f", "Sets the access and modification times of a list of files."),
    ("values", "f", "The values of a hash (or the elements of an array)."),
    ("Variables", "t", "Topic: variables: scalars (<code>$x</code>), arrays (<code>@a</code>), hashes (<code>%h</code>), references, and their scope with {my} and {local}."),
    ("VariablesEnvironment", "t", "Topic: see {EnvironmentVariables}."),
    ("VariablesSpecial", "t", "Topic: see {SpecialVariables}."),
    ("vec", "f", "Treats a string as a vector of small unsigned integers and reads or sets one: <code>vec($bits, $i, 1)</code>."),
    ("wait", "f", "Waits for a child process to end; gives its process id."),
    ("waitpid", "f", "Waits for a given child process to end: <code>waitpid($pid, 0)</code>."),
    ("wantarray", "f", "Inside a subroutine: true when called in list context, false in scalar context, undef in void context."),
    ("warn", "f", "Prints a warning on standard error, like {die} without ending the program."),
    ("while", "s", "A loop that runs while a condition is true: <code>while (my $line = &lt;FH&gt;) { ... }</code>."),
    ("write", "f", "Writes a formatted record to a filehandle using its format (see {Formats})."),
    ("xor", "o", "Logical exclusive or with the lowest precedence."),
    ("y", "o", "The same as {tr}: transliteration."),
]

KINDS = {
    "f": "function",
    "o": "operator",
    "s": "statement",
    "v": "variable",
    "e": "environment",
    "t": "topic",
}


def anchor(word):
    return "kw-" + word


def linked(text, known):
    def sub(m):
        w = m.group(1)
        if w not in known:
            raise SystemExit(f"unknown link target {w!r}")
        return f'<a href="#{anchor(w)}"><code>{html.escape(w)}</code></a>'

    # A brace right after a name is Perl ($h{key}), not a link.
    return re.sub(r"(?<![\w$])\{([A-Za-z0-9_]+)\}", sub, text)


def main():
    words = [w for w, _, _ in WORDS]
    assert len(words) == len(set(words)) == 250, len(words)
    assert words == sorted(words, key=str.lower), "keep the list in case-blind order"
    known = set(words)

    letters = []
    for w in words:
        L = w[0].upper()
        if L not in letters:
            letters.append(L)

    rows = []
    current = None
    for w, kind, text in WORDS:
        L = w[0].upper()
        if L != current:
            current = L
            rows.append(f'<tr class="letter" id="letter-{L}"><th colspan="3">{L}</th></tr>')
        rows.append(
            f'<tr id="{anchor(w)}"><td class="word"><code>{html.escape(w)}</code></td>'
            f'<td class="kind {KINDS[kind]}">{KINDS[kind]}</td><td>{linked(text, known)}</td></tr>'
        )

    index = " ".join(f'<a href="#letter-{L}">{L}</a>' for L in letters)
    page = f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Perl Language Help - Tarnel</title>
<style>
  body {{ font-family: "DejaVu Sans", "Segoe UI", Helvetica, Arial, sans-serif; margin: 0; color: #1f2933; background: #f7f9fb; line-height: 1.45; }}
  div.header {{ background-color: #173761; color: #ffffff; padding: 18px 32px; }}
  div.header h1 {{ margin: 0; font-size: 1.6em; color: #ffffff; }}
  div.header p {{ margin: 4px 0 0; color: #bcd7f2; }}
  main {{ max-width: 960px; margin: 0 auto; padding: 12px 32px 40px; }}
  nav.letters {{ position: sticky; top: 0; background: #f7f9fb; padding: 8px 0; border-bottom: 1px solid #d9e2ec; font-size: 1.05em; }}
  nav.letters a {{ display: inline-block; min-width: 1.4em; text-align: center; text-decoration: none; color: #1565c0; font-weight: bold; }}
  table {{ border-collapse: collapse; width: 100%; margin-top: 8px; }}
  td, th {{ padding: 5px 8px; vertical-align: top; border-bottom: 1px solid #e4e9ee; text-align: left; }}
  tr.letter th {{ background: #e3ecf6; color: #173761; font-size: 1.1em; padding-top: 10px; }}
  td.word {{ white-space: nowrap; font-weight: bold; }}
  td.word code {{ color: #0b5cad; }}
  td.kind {{ white-space: nowrap; font-size: 0.85em; color: #52606d; }}
  td.topic {{ color: #8a5a00; }}
  code {{ font-family: "DejaVu Sans Mono", Consolas, monospace; font-size: 0.95em; }}
  a {{ color: #1565c0; }}
  :target {{ background: #fff6d6; }}
</style>
</head>
<body>
<div class="header">
  <h1>Perl Language Help</h1>
  <p>A quick reference to every word Tarnel colours as a Perl keyword.</p>
</div>
<main>
<p>Tarnel shows {len(words)} words in the keyword colour. Most are Perl's built-in functions,
statements and operators; some name special variables, environment variables and blocks;
and some are <span class="kind">topic</span> words, the headings of a Perl reference, which
point here to the words they gather. Case matters: <code>print</code> is a keyword,
<code>Print</code> is not. For the full story, run <code>perldoc perlfunc</code> or
<code>perldoc -f NAME</code> in a terminal.</p>
<nav class="letters">{index}</nav>
<table>
<thead><tr><th>Word</th><th>Kind</th><th>What it is</th></tr></thead>
<tbody>
{chr(10).join(rows)}
</tbody>
</table>
</main>
</body>
</html>
"""
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(page)


if __name__ == "__main__":
    main()
