#include "commands/KoHostCommands.h"

#include "KoCmdFiles.h"
#include "ed/KoEdCommandStack.h"

namespace kohost {

namespace {

struct KoHostCommand {
    const wchar_t* name;
    int flags;
    KoRxFunctionPtr fn;
};

const KoHostCommand kCommands[] = {
    {L"NEW", Kova::kModal, cmdNew},
    {L"OPEN", Kova::kModal, cmdOpen},
    {L"SAVE", Kova::kModal, cmdSave},
    {L"SAVEAS", Kova::kModal, cmdSaveAs},
    {L"QUIT", Kova::kModal, cmdQuit},
};

} // namespace

void registerHostCommands()
{
    KoEdCommandStack* stack = koedCommandStack();
    for (const KoHostCommand& c : kCommands)
        stack->addCommand(kHostCommandGroup, c.name, c.name, c.flags, c.fn);
}

} // namespace kohost
