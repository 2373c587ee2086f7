/*
 * Keeps one selection callback in a host area: registering replaces the former one, and the host
 * asks for the current one.
 */
#include "assoc/KoConstraintSelectionCallback.h"

#include "KoHost.h"

namespace {

struct CallbackArea : kohost::KoHostArea {
    KoConstraintSelectionCallback* callback = nullptr;
};

CallbackArea& callbackArea()
{
    return kohost::KoHost::instance().area<CallbackArea>();
}

} // namespace

void koedRegisterConstraintSelectionCallback(KoConstraintSelectionCallback* callback)
{
    callbackArea().callback = callback;
}

void koedUnregisterConstraintSelectionCallback(KoConstraintSelectionCallback* callback)
{
    // With the host gone or ending, the area is left alone.
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    CallbackArea& a = callbackArea();
    // A callback replaced meanwhile must not clear its successor.
    if (a.callback == callback)
        a.callback = nullptr;
}

namespace kohost {

KoConstraintSelectionCallback* constraintSelectionCallback()
{
    return callbackArea().callback;
}

} // namespace kohost
