#include "Utils/LispImp.h"

#include "KoResbuf.h"
#include "ed/KoEdScript.h"

const LispImp::Entry LispImp::m_funcList[] = {
    {L"wuv_endcheckin_message", &wuv_endcheckin_message, L"wuv_endcheckin_message"},
    {L"OxaDisplayConfigCurrent", &oxa_current_display_config, L"OxaDisplayConfigCurrent"},
    {nullptr, nullptr, nullptr},
};

int LispImp::loadFunc()
{
    for (short i = 0; m_funcList[i].name; ++i)
        if (koedDefun(m_funcList[i].name, i) != KoRes::kNorm)
            return 0;
    return 1;
}

int LispImp::unloadFunc()
{
    for (short i = 0; m_funcList[i].name; ++i)
        koedUndef(m_funcList[i].name, i);
    return 1;
}

int LispImp::doFunc()
{
    const int code = koedGetFunCode();
    int count = 0;
    while (m_funcList[count].name)
        ++count;
    if (code < 0 || code >= count) {
        // A code of another module's functions is not ours to answer.
        if (code < 0)
            koedRetNil();
        return 1;
    }
    m_funcList[code].function();
    return 1;
}

void wuv_endcheckin_message()
{
    const resbuf* args = koedGetArgs();
    if (!args || args->restype != KoRt::kLong)
        return;
    // This host hands out no 32-bit object ids, so no block table can be named this way.
}

void oxa_current_display_config()
{
    // The base library keeps no display configurations yet: no current one to name.
    koedRetNil();
}
