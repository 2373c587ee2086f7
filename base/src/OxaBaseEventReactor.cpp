/*
 * Follows deep clone and wblock events of the host. A clone context exists from beginDeepClone
 * until the clone ends or aborts. A wblock pushes a context on the restore manager, and both of
 * its endings go through popWblockContext, which takes it off at most once.
 */
#include "OxaBaseEventReactor.h"

#include "OxaAppStamp.h"
#include "OxaBaseServices.h"
#include "OxaDbRefRestoreMgr.h"
#include "db/KoDbIdMapping.h"

void OxaBaseEventReactor::beginDeepClone(KoDbDatabase*, KoDbIdMapping& idMap)
{
    m_context = OxaDeepCloneContext{static_cast<int>(idMap.deepCloneContext())};
}

void OxaBaseEventReactor::abortDeepClone(KoDbIdMapping&) { m_context.reset(); }

void OxaBaseEventReactor::endDeepClone(KoDbIdMapping& idMap)
{
    m_context.reset();
    OxaAppStamp::noteClonedVersions(idMap);
}

void OxaBaseEventReactor::beginWblock(KoDbDatabase*, KoDbDatabase*)
{
    OxaBaseServices* base = OxaBaseServices::service();
    if (OxaDbRefRestoreMgr* restore = base ? base->restoreMgr() : nullptr) {
        restore->pushRestoreContext(kWblockRestoreContext);
        // Remembers that the push took place; without a restore manager at the start, the end has
        // nothing to pop.
        m_wblockContextPushed = true;
    }
}

void OxaBaseEventReactor::abortWblock(KoDbDatabase*) { popWblockContext(false); }

void OxaBaseEventReactor::endWblock(KoDbDatabase*) { popWblockContext(true); }

void OxaBaseEventReactor::popWblockContext(bool restore)
{
    if (!m_wblockContextPushed)
        return;
    m_wblockContextPushed = false;
    // Whoever ended the command may have popped it already.
    OxaBaseServices* base = OxaBaseServices::service();
    OxaDbRefRestoreMgr* mgr = base ? base->restoreMgr() : nullptr;
    OxaDbRefRestoreContext* ctx = mgr ? mgr->restoreContext() : nullptr;
    // The type check keeps a context of some other kind on the stack.
    if (ctx && ctx->type() == kWblockRestoreContext)
        mgr->popRestoreContext(restore);
}
