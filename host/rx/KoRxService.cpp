#include "rx/KoRxService.h"

KORX_DEFINE(KoRxService, KoRxObject)

KoRxService::~KoRxService() { delete m_sysInfo; }

void KoRxService::setSysInfo(KoRxObject* info)
{
    if (info == m_sysInfo)
        return;
    delete m_sysInfo;
    m_sysInfo = info;
}
