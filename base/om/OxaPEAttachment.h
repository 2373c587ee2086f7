// One protocol extension of the base library, made and attached to a class while the base
// services live, and detached and deleted with them. Classes do not own their extensions.
#pragma once

#include "KoHost.h"
#include "rx/KoRxClass.h"

#include <memory>

namespace OxaPEAttachment {

template <class PE> struct Area : kohost::KoHostArea {
    std::unique_ptr<PE> pe;
};

template <class PE> void attach(KoRxClass* cls, const KoRxClass* protocol)
{
    Area<PE>& a = kohost::KoHost::instance().area<Area<PE>>();
    if (a.pe || !cls)
        return;
    a.pe = std::make_unique<PE>();
    cls->addX(protocol, a.pe.get());
}

template <class PE> void detach(KoRxClass* cls, const KoRxClass* protocol)
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    Area<PE>& a = kohost::KoHost::instance().area<Area<PE>>();
    if (!a.pe)
        return;
    if (cls && cls->getX(protocol) == a.pe.get())
        cls->delX(protocol);
    a.pe.reset();
}

} // namespace OxaPEAttachment
