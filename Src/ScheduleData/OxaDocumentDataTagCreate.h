// The placement defaults of schedule tags in one document, which the tagging commands remember
// from one tag to the next. Owned by the document's data.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"

class OXACORE_EXPORT OxaDocumentDataTagCreate {
public:
    // The leader type: 0 straight, 1 spline.
    enum leaderTypeType : int { kStraight = 0, kSpline = 1 };

    OxaDocumentDataTagCreate();
    virtual ~OxaDocumentDataTagCreate() = default;
    // Back to the defaults: no drawing or block named, a straight leader, the current
    // dimension style, no property sets.
    virtual void init();

    const OxaRmCString& getPropertySetDwg() const { return m_propertySetDwg; }
    void setPropertySetDwg(const OxaRmCString& dwg) { m_propertySetDwg = dwg; }
    const OxaRmCString& getMvBlockName() const { return m_mvBlockName; }
    void setMvBlockName(const OxaRmCString& name) { m_mvBlockName = name; }
    int getLeaderType() const { return m_leaderType; }
    void setLeaderType(int type) { m_leaderType = type; }
    const OxaRmCString& getDimStyleName() const { return m_dimStyleName; }
    void setDimStyleName(const OxaRmCString& name) { m_dimStyleName = name; }
    const OxaRmCStringArray& getPropertySetNames() const { return m_propertySetNames; }
    void setPropertySetNames(const OxaRmCStringArray& names);

private:
    OxaRmCString m_propertySetDwg;
    OxaRmCString m_mvBlockName;
    int m_leaderType = kStraight;
    OxaRmCString m_dimStyleName;
    OxaRmCStringArray m_propertySetNames;
};
