/*
 * Both constructors ignore their argument, and destruction has nothing to restore.
 */
#include "osx/OxaRmResource.h"

OxaRmResource::OxaRmResource(const wchar_t*) {}
OxaRmResource::OxaRmResource(HINSTANCE) {}
OxaRmResource::~OxaRmResource() = default;
