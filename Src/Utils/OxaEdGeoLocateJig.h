// Drags that place a new object where the user points and then turn it to the angle the user
// shows: a located object of the product, or a block reference, which is open for write and
// changed in place while the cursor moves. Angles the user sees are in the current UCS; the
// rotation an object stores is that angle minus the UCS offset taken when the drag is built.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ed/jig/KoEdJig.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <memory>

class KoDbBlockReference;
class OxaDbGeo;
class OxaDbMvBlockRef;
class OxaKeywordArray;

class OXACORE_EXPORT OxaEdGeoLocateJig : public KoEdJig {
public:
    explicit OxaEdGeoLocateJig(OxaDbGeo* geo);
    // A multi-view block reference (a schedule tag) is placed by its position. An empty answer
    // ends the drag where the creator allowed it in the input controls.
    explicit OxaEdGeoLocateJig(OxaDbMvBlockRef* ref);
    ~OxaEdGeoLocateJig() override;

    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;

    void setPrompt(const wchar_t* prompt);
    void setKeywords(const wchar_t* keywords);
    void setUseOrtho(bool on) { m_ortho = on; }

protected:
    OxaRmCString m_keywords;
    OxaDbGeo* m_geo;
    OxaDbMvBlockRef* m_ref = nullptr;
    KoGePoint3d m_lastPoint;
    KoGePoint3d m_curPoint;
    KoGeVector3d m_ucsZ;
    double m_elevation;
    bool m_ortho = false;
};

class OXACORE_EXPORT OxaEdBlocRefLocateJig : public KoEdJig {
public:
    enum Mode { kLocate = 0, kRotate = 3, kBasePoint = 4 };

    explicit OxaEdBlocRefLocateJig(KoDbBlockReference* ref);
    ~OxaEdBlocRefLocateJig() override;

    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;
    // Mirror the reference about the line through the last point along world X (Y).
    virtual Kova::ErrorStatus Xflip();
    virtual Kova::ErrorStatus Yflip();
    virtual void rotate() { m_mode = kRotate; }

    void setPrompt(const wchar_t* prompt);
    void setUseOrtho(bool on) { m_ortho = on; }
    // On: only the two flips are offered; off: no keyword.
    void setUseKeywords(bool on);
    int mode() const { return m_mode; }

protected:
    Kova::ErrorStatus flip(const KoGeVector3d& axis);

    OxaRmCString m_keywords;
    KoDbBlockReference* m_ref;
    KoGePoint3d m_lastPoint;
    KoGePoint3d m_curPoint;
    KoGeVector3d m_ucsZ;
    double m_elevation;
    double m_curAngle = 0;
    double m_lastAngle = 0;
    double m_ucsAngleOffset = 0;
    double m_initialAngle = 0;
    bool m_ortho = false;
    bool m_useKeywords = false;
    std::unique_ptr<OxaKeywordArray> m_keywordArray;
    int m_mode = kLocate;
};

// The two rotate drags differ only in the object they turn.
template <class Object>
class OXACORE_EXPORT OxaEdRotateJigT : public KoEdJig {
public:
    OxaEdRotateJigT(Object* object, const KoGePoint3d& basePoint);
    ~OxaEdRotateJigT() override = default;

    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;

    // Shown as "text <current angle>: ".
    void setPrompt(const wchar_t* prompt);
    void setKeywords(const wchar_t* keywords) { m_keywords = keywords ? keywords : L""; }

protected:
    OxaRmCString m_keywords;
    Object* m_object;
    KoGePoint3d m_basePoint;
    double m_curAngle = 0;
    double m_lastAngle = 0;
    double m_ucsAngleOffset = 0;
    double m_initialAngle = 0;
};

class OXACORE_EXPORT OxaEdGeoRotateJig : public OxaEdRotateJigT<OxaDbGeo> {
public:
    OxaEdGeoRotateJig(OxaDbGeo* geo, const KoGePoint3d& basePoint) : OxaEdRotateJigT(geo, basePoint) {}
};

class OXACORE_EXPORT OxaEdBlockRefRotateJig : public OxaEdRotateJigT<KoDbBlockReference> {
public:
    OxaEdBlockRefRotateJig(KoDbBlockReference* ref, const KoGePoint3d& basePoint)
        : OxaEdRotateJigT(ref, basePoint)
    {
    }
};

// Locate, then rotate about the new location; true when both drags end normally.
OXACORE_EXPORT bool oxaPlaceByDefaultJig(OxaDbGeo* geo, bool ortho);
OXACORE_EXPORT bool oxaPlaceByDefaultBlockRefJig(KoDbBlockReference* ref, bool ortho, bool keywords);
