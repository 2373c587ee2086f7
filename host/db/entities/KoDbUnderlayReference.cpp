#include "db/entities/KoDbUnderlayReference.h"

KORX_DEFINE(KoDbUnderlayReference, KoDbEntity)
KORX_DEFINE(KoDbDgnReference, KoDbUnderlayReference)
KORX_DEFINE(KoDbDwfReference, KoDbUnderlayReference)
KORX_DEFINE(KoDbPdfReference, KoDbUnderlayReference)
