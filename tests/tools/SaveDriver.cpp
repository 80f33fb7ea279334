// A small stand-in for the program's saves, for scripts that kill a save half way:
//   tarnel_save_driver SOURCE TARGET  loads SOURCE and saves it as TARGET
//   tarnel_save_driver --start        what the program's start does about ended saves; each
//                                     interrupted in-place save it would offer back is printed
//                                     as "offered TARGET<TAB>COPY"
//   tarnel_save_driver --answer COPY  what answering that offer does: the copy goes
// With TARNEL_DIE_BEFORE_RENAME set, the save ends the process (as a kill would) once the new
// text is named beside the target, just before it replaces the target.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "os/File.h"
#include "os/InterruptedSave.h"
#include "os/SafeSave.h"
#include "textbuffer/TextBuffer.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--start") == 0)
    {
        CSafeSave::RemoveLeftoversOfEndedSaves();
        for (const CInterruptedSave& save : FindInterruptedSaves(UserStateFolder()))
            std::printf("offered %s\t%s\n", save.m_strTarget.c_str(), save.m_strCopy.c_str());
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--answer") == 0)
    {
        CInterruptedSave save;
        save.m_strCopy = argv[2];
        save.m_strNote = save.m_strCopy + ".save";
        DiscardInterruptedSave(save);
        return 0;
    }
    if (argc != 3)
    {
        std::fputs("usage: tarnel_save_driver SOURCE TARGET | --start | --answer COPY\n", stderr);
        return 2;
    }
    if (std::getenv("TARNEL_DIE_BEFORE_RENAME"))
        SetFileFault(FileOp::Rename, 1, kFaultKill);
    CTextBuffer buffer;
    if (!buffer.LoadFile(argv[1]))
        return 1;
    return buffer.SaveFile(argv[2]) ? 0 : 1;
}
