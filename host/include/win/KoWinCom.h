// The root of the layer's component interfaces: reference counting and interface queries.
#pragma once

#include "win/KoWinGuid.h"
#include "win/KoWinTypes.h"

#define E_NOINTERFACE (static_cast<HRESULT>(0x80004002))

class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // Frees the object when the last reference goes.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
