#include "BldgModelView/OxaBldgModelViewNodeData.h"

#include "App/OxaCoreApp.h"
#include "BldgModelView/OxaBldgModelViewNode.h"
#include "OxaDbEntity.h"
#include "OxaDbObject.h"
#include "OxaRxClassDecorator.h"
#include "db/KoDbObjectPointer.h"

namespace {

KoRxObject* makeOxaBldgModelViewNodeDataDescription()
{
    return new OxaBldgModelViewNodeDataDescription();
}

constexpr Kova::ErrorStatus kNoOwner = static_cast<Kova::ErrorStatus>(222);

} // namespace

OXACORE_RX_DEFINE(OxaBldgModelViewNodeData, KoRxObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaBldgModelViewNodeData(L"OxaBldgModelViewNodeData", L"KoRxObject",
                                                          &OxaBldgModelViewNodeData::rxInit,
                                                          &OxaBldgModelViewNodeData::desc, &_hdllInstance, -1, -1);

OXACORE_RX_DEFINE_PROXY(OxaBldgModelViewNodeDataDescription, OxaBldgModelViewNodeData,
                        &makeOxaBldgModelViewNodeDataDescription, 70)
OxaRxClassDecorator gOxaDecoratorOxaBldgModelViewNodeDataDescription(
    L"OxaBldgModelViewNodeDataDescription", L"OxaBldgModelViewNodeData", &OxaBldgModelViewNodeDataDescription::rxInit,
    &OxaBldgModelViewNodeDataDescription::desc, &_hdllInstance, -1, -1);

Kova::ErrorStatus OxaBldgModelViewNodeDataDescription::getDescription(OxaRmCString& text)
{
    if (!owner())
        return kNoOwner;
    std::wstring description;
    {
        KoDbObjectPointer<OxaDbEntity> entity(owner()->id(), KoDb::kForRead);
        if (entity.openStatus() == Kova::eOk) {
            entity->getDescription(description);
        } else {
            KoDbObjectPointer<OxaDbObject> object(owner()->id(), KoDb::kForRead);
            if (object.openStatus() == Kova::eOk)
                object->getDescription(description);
        }
    }
    if (description.empty()) {
        KoDbObjectPointer<KoDbObject> any(owner()->id(), KoDb::kForRead);
        if (Kova::ErrorStatus es = any.openStatus())
            return es;
        wchar_t handle[17] = {};
        any->handle().getIntoAsciiBuffer(handle, 17);
        description = handle;
    }
    text = OxaRmCString(description.c_str());
    return Kova::eOk;
}
