#include "osx/OxaContributingApps.h"

Kova::ErrorStatus kodbSetContributingApp(KoDbDatabase*, const GUID&)
{
    return Kova::eOk;
}

Kova::ErrorStatus kodbGetContributingApps(KoDbDatabase*, std::vector<GUID>&)
{
    return Kova::eOk;
}

void kodbSetOwnerAppGuid(KoDbDatabase*, const GUID&) {}

void kodbGetOwnerAppGuid(KoDbDatabase*, GUID&) {}
