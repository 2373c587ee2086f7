#include "rx/KoRxObject.h"

#include "rx/KoRxClass.h"

static kohost::KoRxClassSpec korxSpec_KoRxObject(L"KoRxObject", nullptr, nullptr, nullptr, nullptr, 0);

KoRxObject::~KoRxObject() = default;

KoRxClass* KoRxObject::desc() { return korxSpec_KoRxObject.desc(); }
void KoRxObject::rxInit() { (void)korxSpec_KoRxObject.desc(); }
KoRxClass* KoRxObject::isA() const { return KoRxObject::desc(); }

KoRxObject* KoRxObject::clone() const
{
    KoRxObject* copy = isA()->create();
    if (copy && copy->copyFrom(this) != Kova::eOk) {
        delete copy;
        copy = nullptr;
    }
    return copy;
}

Kova::ErrorStatus KoRxObject::copyFrom(const KoRxObject*) { return Kova::eNotApplicable; }
bool KoRxObject::isEqualTo(const KoRxObject* other) const { return other == this; }
KoRx::Ordering KoRxObject::comparedTo(const KoRxObject*) const { return KoRx::kNotOrderable; }

bool KoRxObject::isKindOf(const KoRxClass* cls) const { return cls && isA()->isDerivedFrom(cls); }

KoRxObject* KoRxObject::queryX(const KoRxClass* protocolClass) const { return subQueryX(protocolClass); }

KoRxObject* KoRxObject::subQueryX(const KoRxClass* protocolClass) const
{
    return protocolClass ? isA()->queryX(protocolClass) : nullptr;
}
