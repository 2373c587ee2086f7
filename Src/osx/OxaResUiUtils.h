// Help topics, tooltip links and the resource library's registry key. This platform has no
// help topic ids and no tooltip resources: every answer is empty.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

class OXACORE_EXPORT OxaResUiUtils {
public:
    static OxaRmCString getHelpTopicContextId(unsigned int number);
    static OxaRmCString composeToolTipUriString(const wchar_t* name, bool flag);
    static OxaRmCString composeToolTipUriString(unsigned int number, bool flag);
};

// One empty key, made on first use.
OXACORE_EXPORT const OxaRmCString& OxaResUiGetAppRegistryKey();
