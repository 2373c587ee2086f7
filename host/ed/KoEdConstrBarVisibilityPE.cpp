/*
 * Applies KORX_DEFINE to koedConstrBarVisibilityPE and defines its defaulted destructor.
 */
#include "ed/KoEdConstrBarVisibilityPE.h"

KORX_DEFINE(koedConstrBarVisibilityPE, KoRxObject)

koedConstrBarVisibilityPE::~koedConstrBarVisibilityPE() = default;
