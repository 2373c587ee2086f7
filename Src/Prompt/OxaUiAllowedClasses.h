// The classes a prompt accepts, each either with the classes derived from it or alone.
#pragma once

#include "KoStatus.h"
#include "ge/KoArray.h"

#include <cstdint>

class KoRxClass;
class KoRxObject;

class OxaUiAllowedClasses {
public:
    // eNullObjectPointer for null, eDuplicateKey (nothing changes) for a class already listed.
    Kova::ErrorStatus add(KoRxClass* cls, bool exactClassOnly);
    // True when none is listed, or the object is of a listed class (or derived from one
    // that allows it), in the order they were added.
    bool matches(const KoRxObject* object) const;

    bool isEmpty() const { return m_classes.isEmpty(); }
    int length() const { return m_classes.length(); }
    KoRxClass* at(int i) const { return m_classes[i]; }
    bool exactOnly(int i) const { return m_exact[i] != 0; }
    const KoArray<KoRxClass*>& classes() const { return m_classes; }
    // The classes listed and, for those not listed alone, every class of the host's class
    // dictionary derived from them.
    KoArray<KoRxClass*> expanded() const;
    // True when the class is listed, or a class listed not alone derives from it.
    bool allowsClassOf(const KoRxClass* cls) const;
    void clear()
    {
        m_classes.removeAll();
        m_exact.removeAll();
    }

private:
    KoArray<KoRxClass*> m_classes;
    KoArray<std::int32_t> m_exact; // one per class: nonzero for that exact class only
};
