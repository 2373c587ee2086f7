#include "db/entities/KoDbTable.h"

KORX_DEFINE(KoDbTable, KoDbBlockReference)
