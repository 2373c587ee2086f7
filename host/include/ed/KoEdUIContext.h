// Context menus: a module offers a menu for objects of a class, or for the application.
// The host asks the context for its menu when the user wants one, and hands back the
// chosen item to onCommand.
#pragma once

#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxObject.h"

#include <vector>

class KoDbFullSubentPath;

// Runtime class name "KoEdUiContext".
class KoEdUIContext : public KoRxObject {
    KORX_DECLARE(KoEdUIContext);

    // A pointer to the native menu handle to show for the selected objects, or null for none.
    virtual void* getMenuContext(const KoRxClass* pClass, const KoDbObjectIdArray& ids) = 0;
    // With the picked subentities; by default as without them.
    virtual void* getMenuContext(const KoRxClass* pClass, const KoDbObjectIdArray& ids,
                                 const KoArray<KoArray<KoDbFullSubentPath>>& /*subentIds*/)
    {
        return getMenuContext(pClass, ids);
    }
    virtual void onCommand(unsigned int cmdIndex) = 0;
    virtual void OnUpdateMenu() {}
};

// True when registered; false for a null argument or a context already registered for the class.
bool koedAddObjectContextMenu(KoRxClass* pClass, KoEdUIContext* pContext, const void* appId);
bool koedRemoveObjectContextMenu(KoRxClass* pClass, KoEdUIContext* pContext);
bool koedAddDefaultContextMenu(KoEdUIContext* pContext, const void* appId, const wchar_t* appName = nullptr);
bool koedRemoveDefaultContextMenu(KoEdUIContext* pContext);

namespace kohost {

// The contexts offered for objects of cls: those registered for its class first, then
// for each parent class in turn.
std::vector<KoEdUIContext*> objectContextMenusFor(const KoRxClass* cls);
// The applications' default contexts, in the order they were added.
std::vector<KoEdUIContext*> defaultContextMenus();

} // namespace kohost
