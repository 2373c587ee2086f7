/*
 * Gives the archive's destructor its definition, with the default behaviour.
 */
#include "OxaArchive.h"

OxaArchive::~OxaArchive() = default;
