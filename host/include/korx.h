// Runtime classes, system registry, services and the dynamic linker.
#pragma once

#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxEvent.h"
#include "rx/KoRxObject.h"
#include "rx/KoRxService.h"
#include "rx/KoRxSystem.h"
#include "rx/KoRxVariable.h"
