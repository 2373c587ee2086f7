/*
 * Returns a fresh empty string for each help or tooltip request, and for the registry key a
 * reference to one static string that callers may hold on to.
 */
#include "osx/OxaResUiUtils.h"

OxaRmCString OxaResUiUtils::getHelpTopicContextId(unsigned int)
{
    return OxaRmCString();
}

OxaRmCString OxaResUiUtils::composeToolTipUriString(const wchar_t*, bool)
{
    return OxaRmCString();
}

OxaRmCString OxaResUiUtils::composeToolTipUriString(unsigned int, bool)
{
    return OxaRmCString();
}

const OxaRmCString& OxaResUiGetAppRegistryKey()
{
    static const OxaRmCString key;
    return key;
}
