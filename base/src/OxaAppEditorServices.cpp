#include "OxaAppEditorServices.h"

KORX_DEFINE(OxaAppEditorServices, KoRxService)

OxaAppEditorServices::~OxaAppEditorServices() = default;
