// Where the host enters the module: attach and detach, and the application messages.
#pragma once

#include "App/OxaCoreExport.h"
#include "rx/KoRxDynamicLinker.h"
#include "win/KoWinModule.h"

extern "C" {
OXACORE_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
OXACORE_EXPORT BOOL OxaUiBaseInitialize();
OXACORE_EXPORT BOOL OxaUiBaseShutDown();
OXACORE_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void* pkt);
}
