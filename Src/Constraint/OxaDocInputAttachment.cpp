#include "Constraint/OxaDocInputAttachment.h"

#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/select/KoEdInputPointManager.h"

namespace {

KoApDocument* currentDocument()
{
    KoApDocManager* dm = kohost::KoHost::exists() && !kohost::KoHost::shuttingDown() ? kodocManager() : nullptr;
    return dm ? dm->curDocument() : nullptr;
}

template <class T> bool attachTo(KoApDocument*& doc, T* what)
{
    KoApDocument* cur = currentDocument();
    if (doc || !cur || !what)
        return false;
    KoEdInputPointManager* m = cur->inputPointManager();
    Kova::ErrorStatus es = Kova::eNullObjectPointer;
    if constexpr (std::is_base_of_v<KoEdInputPointMonitor, T>)
        es = m ? m->addPointMonitor(what) : es;
    else
        es = m ? m->addInputContextReactor(what) : es;
    if (es != Kova::eOk)
        return false;
    doc = cur;
    return true;
}

} // namespace

KoEdInputPointManager* OxaDocInputAttachment::manager() const
{
    if (!m_doc || !kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    KoApDocManager* dm = kodocManager();
    return dm && dm->isOpen(m_doc) ? m_doc->inputPointManager() : nullptr;
}

KoEdInputPointManager* OxaDocInputAttachment::attachedManager()
{
    KoEdInputPointManager* m = manager();
    m_doc = nullptr;
    return m;
}

bool OxaDocInputAttachment::attach(KoEdInputPointMonitor* monitor)
{
    return attachTo(m_doc, monitor);
}

bool OxaDocInputAttachment::attach(KoEdInputContextReactor* reactor)
{
    return attachTo(m_doc, reactor);
}

bool OxaDocInputAttachment::detach(KoEdInputPointMonitor* monitor)
{
    KoEdInputPointManager* m = attachedManager();
    return m && m->removePointMonitor(monitor) == Kova::eOk;
}

bool OxaDocInputAttachment::detach(KoEdInputContextReactor* reactor)
{
    KoEdInputPointManager* m = attachedManager();
    return m && m->removeInputContextReactor(reactor) == Kova::eOk;
}
