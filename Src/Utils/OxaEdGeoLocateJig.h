// The drag that places a new product object: the object, open for write and not yet in the
// drawing, follows the cursor on the current UCS plane at the current elevation until the user
// picks its place, answers a keyword, gives an empty answer or cancels.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ed/jig/KoEdJig.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class OxaDbEntity;
class OxaDbGeo;
class OxaDbMvBlockRef;

class OXACORE_EXPORT OxaEdGeoLocateJig : public KoEdJig {
public:
    explicit OxaEdGeoLocateJig(OxaDbGeo* object);
    // A multi-view block reference is placed by its position.
    explicit OxaEdGeoLocateJig(OxaDbMvBlockRef* object);
    ~OxaEdGeoLocateJig() override;

    // The host's display prompt; null gives the empty prompt.
    void setPrompt(const wchar_t* prompt);
    // The host keyword list; null gives none.
    void setKeywords(const wchar_t* keywords);
    void setUseOrtho(bool ortho) { m_ortho = ortho; }

    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;

private:
    void init();
    void setLocation(const KoGePoint3d& at);

    OxaRmCString m_keywords;
    OxaDbGeo* m_geo = nullptr;
    OxaDbMvBlockRef* m_ref = nullptr;
    KoGePoint3d m_lastPoint{0, 0, 0};
    KoGePoint3d m_curPoint{0, 0, 0};
    KoGeVector3d m_ucsZAxis{0, 0, 1};
    double m_elevation = 0;
    bool m_ortho = false;
};
