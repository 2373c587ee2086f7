/*
 * Registers a creatable polygon class whose behavior comes from OxaDbProfileGeo.
 */
#include "OxaDbPolygon.h"

KORX_DEFINE_CREATABLE(OxaDbPolygon, OxaDbProfileGeo, L"OXA_DB_POLYGON", L"OxaBase70")

OxaDbPolygon::~OxaDbPolygon() = default;
