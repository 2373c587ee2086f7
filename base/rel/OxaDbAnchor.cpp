/*
 * Defines the runtime class of OxaDbAnchor, derived from OxaDbObject, and its destructor.
 */
#include "OxaDbAnchor.h"

KORX_DEFINE(OxaDbAnchor, OxaDbObject)

OxaDbAnchor::~OxaDbAnchor() = default;
