// The message objects of an in-place edit session: on the parent entity, on the session
// object and on each in-place edit entity.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaMsgObject.h"

class KoDbEntity;
class OxaDbInplaceEditor;

// Erasing the parent closes its session through the commands of the session's class.
class OXACORE_EXPORT OxaMsgObjInplaceEditorParentEntity : public OxaMsgObject {
    OXACORE_RX_DECLARE(OxaMsgObjInplaceEditorParentEntity);

    OxaMsgObjInplaceEditorParentEntity() = default;
    ~OxaMsgObjInplaceEditorParentEntity() override;
    void message(int code, const KoDbObjectId& watchedId, const KoDbObject* watched) override;
    virtual void onErased(const KoDbObject* parent);
};

// An undo that takes the session object away or brings it back.
class OXACORE_EXPORT OxaMsgObjInplaceEditor : public OxaMsgObject {
    OXACORE_RX_DECLARE(OxaMsgObjInplaceEditor);

    OxaMsgObjInplaceEditor() = default;
    ~OxaMsgObjInplaceEditor() override;
    void message(int code, const KoDbObjectId& watchedId, const KoDbObject* watched) override;
    virtual void onErased(const OxaDbInplaceEditor* editor);
    virtual void onUnErased(const OxaDbInplaceEditor* editor);
};

// An in-place edit entity erased (handed to its session) or brought back (its edit state).
class OXACORE_EXPORT OxaMsgObjInplaceEditorComponent : public OxaMsgObject {
    OXACORE_RX_DECLARE(OxaMsgObjInplaceEditorComponent);

    OxaMsgObjInplaceEditorComponent() = default;
    ~OxaMsgObjInplaceEditorComponent() override;
    void message(int code, const KoDbObjectId& watchedId, const KoDbObject* watched) override;
    virtual void onErased(const KoDbObjectId& entityId);
    virtual void onModified(const KoDbObjectId& entityId);
    virtual void onUnErased(const KoDbObjectId& entityId);
};
