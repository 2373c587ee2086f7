// COMMANDGROUP at the command line: the global names of a group's commands, in the order the
// group holds them, so that a person or a script sees what a module registered.
#include "KoCmdGroups.h"

#include "KoCmdSupport.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdIo.h"

#include <memory>

namespace kohost {

void cmdCommandGroup()
{
    std::wstring group;
    if (askText(L"\nCommand group: ", group, false) != KoAsk::kValue)
        return;
    KoEdCommandStack* stack = koedCommandStack();
    std::unique_ptr<KoEdCommandIterator> it(stack->iterator(group.c_str()));
    std::wstring text;
    int count = 0;
    for (; it && !it->done(); it->next()) {
        text += L"\n  ";
        text += it->command()->globalName();
        ++count;
    }
    if (count == 0) {
        hostWrite(L"\nNo command group \"" + group + L"\".\n");
        return;
    }
    hostWrite(L"\nCommand group \"" + group + L"\": " + std::to_wstring(count) +
              (count == 1 ? L" command" : L" commands") + text + L"\n");
}

} // namespace kohost
