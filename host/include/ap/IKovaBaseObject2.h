// The host's component interface of an object of its tool and property framework, handed
// between modules by interface pointer.
#pragma once

#include "win/KoWinCom.h"

class IKovaBaseObject2 : public IUnknown {
protected:
    ~IKovaBaseObject2() = default;
};
