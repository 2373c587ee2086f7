// An edit-in-view session: an object worked on in a temporary view of one viewport of one
// layout. Kept in the drawing's named-object dictionary while it runs; it records where it
// runs, the view records from before and of the session, the coordinate system from before
// and whether a reference edit was running when it began.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbObject.h"
#include "ge/KoGeMatrix3d.h"

class OXABASE_EXPORT OxaDbEditInViewEditor : public OxaDbObject {
    KORX_DECLARE(OxaDbEditInViewEditor);

    OxaDbEditInViewEditor() = default;
    ~OxaDbEditInViewEditor() override;

    KoDbObjectId layoutId() const;
    Kova::ErrorStatus setLayoutId(const KoDbObjectId& id);
    int viewportIndex() const;
    Kova::ErrorStatus setViewportIndex(int index);
    // Viewport table records holding the view parameters before and during the session.
    KoDbObjectId oldViewParameterRecordId() const;
    KoDbObjectId newViewParameterRecordId() const;
    Kova::ErrorStatus setViewParameterRecordIds(const KoDbObjectId& oldRecord, const KoDbObjectId& newRecord);
    KoGeMatrix3d oldUcsMatrix() const;
    Kova::ErrorStatus setOldUcsMatrix(const KoGeMatrix3d& ucs);
    bool wasRefEditActiveAtTheStartOfEditInViewSession() const;
    Kova::ErrorStatus setRefEditActiveAtStart(bool active);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    template <class Io>
    void fileFields(Io& io)
    {
        io.softPointer(m_layout);
        io(m_viewport);
        io.softPointer(m_oldView);
        io.softPointer(m_newView);
        io(m_oldUcs);
        io(m_refEditAtStart);
    }

    KoDbObjectId m_layout;
    std::int32_t m_viewport = 0;
    KoDbObjectId m_oldView;
    KoDbObjectId m_newView;
    KoGeMatrix3d m_oldUcs;
    bool m_refEditAtStart = false;
};
