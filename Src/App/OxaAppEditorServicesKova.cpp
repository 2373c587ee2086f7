#include "App/OxaAppEditorServicesKova.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaAppEditorServicesKova, OxaAppEditorServices, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaAppEditorServicesKova(L"OxaAppEditorServicesKova", L"OxaAppEditorServices",
                                                          &OxaAppEditorServicesKova::rxInit,
                                                          &OxaAppEditorServicesKova::desc, &_hdllInstance, -1, -1);

OxaAppEditorServicesKova::OxaAppEditorServicesKova() = default;

OxaAppEditorServicesKova::~OxaAppEditorServicesKova()
{
    // The host's service dictionary may end it before the hub does.
    OxaCoreServices::editorServicesGone(this);
}
