// A small stand-in for the program's saves, for scripts that kill a save half way:
//   tarnel_save_driver SOURCE TARGET  loads SOURCE and saves it as TARGET
//   tarnel_save_driver --start        what the program's start does about ended saves
// With TARNEL_DIE_BEFORE_RENAME set, the save ends the process (as a kill would) once the new
// text is named beside the target, just before it replaces the target.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/File.h"
#include "os/SafeSave.h"
#include "textbuffer/TextBuffer.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0)
    {
        CSafeSave::RemoveLeftoversOfEndedSaves();
        return 0;
    }
    if (argc != 3)
    {
        std::fputs("usage: tarnel_save_driver SOURCE TARGET | --start\n", stderr);
        return 2;
    }
    if (std::getenv("TARNEL_DIE_BEFORE_RENAME"))
        SetFileFault(FileOp::Rename, 1, kFaultKill);
    CTextBuffer buffer;
    if (!buffer.LoadFile(argv[1]))
        return 1;
    return buffer.SaveFile(argv[2]) ? 0 : 1;
}
