// The base library's public headers.
#pragma once

#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaGripManager.h"
#include "OxaRegistryInfo.h"
#include "OxaRxClassDecorator.h"
