#include "db/entities/KoDbSequenceEnd.h"

#include "KoDbEntityFiling.h"

KORX_DEFINE_CREATABLE(KoDbSequenceEnd, KoDbEntity, L"SEQEND", L"Morvik")

template <class Io> void KoDbSequenceEnd::fileFields(Io&) {}

KOHOST_DWG_FILING(KoDbSequenceEnd, KoDbEntity)

Kova::ErrorStatus KoDbSequenceEnd::dxfOutFields(KoDbDxfFiler* f) const
{
    return KoDbEntity::dxfOutFields(f);
}
