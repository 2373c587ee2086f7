// Array of runtime objects, as explode and similar calls fill it.
#pragma once

#include "korx.h"
#include "ge/KoArray.h"

using KoRxObjectArray = KoArray<KoRxObject*>;
