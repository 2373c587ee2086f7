// One per open document: lets the dynamic coordinate system snap to a face of an add-on
// object. When the host picks for the dynamic UCS, the face of the object's body that the pick
// ray meets is recorded in the drawing's dynamic-UCS data and reported as the picked part;
// every other pick is the hatch hit test. Made and owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/select/KoEdInputPointManager.h"

class KoApDocument;

class OXACORE_EXPORT OxaEdDynamicUCSSubSelectFilter : public KoEdSubSelectFilter {
public:
    // The flag bit of a pick for the dynamic UCS.
    enum : long { kDynamicUcsPick = 0x80 };

    explicit OxaEdDynamicUCSSubSelectFilter(KoApDocument* doc);
    ~OxaEdDynamicUCSSubSelectFilter() override;
    OxaEdDynamicUCSSubSelectFilter(const OxaEdDynamicUCSSubSelectFilter&) = delete;
    OxaEdDynamicUCSSubSelectFilter& operator=(const OxaEdDynamicUCSSubSelectFilter&) = delete;

    KoApDocument* document() const { return m_doc; }

    Kova::ErrorStatus subSelectClassList(KoArray<KoRxClass*>& classes) override;
    using KoEdSubSelectFilter::selectEntity;
    bool selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir, const KoGeVector3d& xDir,
                      double width, double height, long flags, const KoGiViewport* viewport,
                      KoDbEntity* entity) const override;
    Kova::ErrorStatus subSelectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                                      const KoGeVector3d& xDir, double width, double height, int selectType,
                                      bool augment, bool isInPickfirstSet, bool every, const KoGiViewport* viewport,
                                      KoDbEntity* entity, KoArray<KoDbFullSubentPath>& paths) override;
    bool reSubSelectEntity(KoDbEntity* entity, KoArray<KoDbFullSubentPath>& paths) override;

private:
    KoApDocument* m_doc; // not owned
};
