// Documents: the document manager, locks, long transactions.
#pragma once

#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ap/KoApHostDialog.h"
#include "ap/KoApLongTransactionManager.h"
