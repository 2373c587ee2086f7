/*
 * Puts OxaDbEntity into the runtime class tree under KoDbEntity.
 */
#include "OxaDbEntity.h"

KORX_DEFINE(OxaDbEntity, KoDbEntity)

OxaDbEntity::OxaDbEntity() = default;
OxaDbEntity::~OxaDbEntity() = default;
