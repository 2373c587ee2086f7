/*
 * Keeps a list of named display components inside a database object and files them with it. The
 * properties object owns its components and sets itself as their parent, which a hatch component
 * needs when it recalculates its displayed scale from the drawing's annotation scale. Names and
 * components sit in two vectors matched by index.
 */
#include "OxaDispComp.h"

#include "OxaDbDispProps.h"
#include "OxaDbFiling.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"

#include <memory>

KORX_DEFINE(OxaImpObj, KoRxObject)
KORX_DEFINE(OxaDispComp, OxaImpObj)
KORX_DEFINE_CREATABLE(OxaDispCompHatch, OxaDispComp, nullptr, nullptr)
KORX_DEFINE_CREATABLE(OxaDbDispProps, OxaDbObject, L"OXA_DISP_PROPS", L"OxaBase70")

OxaImpObj::~OxaImpObj() = default;
OxaDispComp::~OxaDispComp() = default;
OxaDispCompHatch::~OxaDispCompHatch() = default;

void OxaDispCompHatch::initializeStandardsAndDefaults(KoDbDatabase*)
{
    m_type = 1;
    m_color = KoCmColor();
    m_scale = 1.0;
    m_annotative = false;
    // Agrees with a pattern scale of 1 and no annotative factor, so the values fit together
    // without a call to updateAnnotativeInfo.
    m_displayed = 1.0;
}

namespace {

// Version 2 adds the scales and the annotative switch of hatch components.
constexpr std::int16_t kPropsVersion = 2;

// How a component files its kind: the classes the base library can make again on reading.
enum CompKind : std::int32_t { kPlain = 0, kHatch = 1 };

} // namespace

// Needs a parent that is open for write, because the component's values are filed as part of the
// parent. Without one nothing is changed.
Kova::ErrorStatus OxaDispCompHatch::updateAnnotativeInfo()
{
    KoDbObject* parent = dbParent();
    if (!parent || !parent->isWriteEnabled())
        return Kova::eInvalidInput;
    parent->assertWriteEnabled();
    // Stays 1 when the hatch is not annotative, when there is no database, or when the current
    // scale is absent or has a unit value that is not positive. The last case also avoids a
    // division by zero.
    double factor = 1.0;
    if (m_annotative && parent->database()) {
        std::unique_ptr<KoDbAnnotationScale> current(parent->database()->cannoscale());
        double paper = 0.0, drawing = 0.0;
        if (current && current->getPaperUnits(paper) == Kova::eOk && current->getDrawingUnits(drawing) == Kova::eOk &&
            paper > 0.0 && drawing > 0.0)
            factor = drawing / paper;
    }
    m_displayed = m_scale * factor;
    return Kova::eOk;
}

OxaDbDispProps::~OxaDbDispProps() { clear(); }

// Both vectors are emptied together, since a leftover name would shift every later pair.
void OxaDbDispProps::clear()
{
    for (OxaDispComp* c : m_comps)
        delete c;
    m_comps.clear();
    m_names.clear();
}

Kova::ErrorStatus OxaDbDispProps::addDisplayComponent(const wchar_t* name, OxaDispComp* component)
{
    if (!component)
        return Kova::eNullObjectPointer;
    // A component has one owner. Accepting it into a second list would have both owners delete it.
    if (component->dbParent())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    // From here on this object deletes the component. After an error return above it still belongs
    // to the caller.
    component->setDbParent(this);
    m_names.emplace_back(name ? name : L"");
    m_comps.push_back(component);
    return Kova::eOk;
}

// The array receives the owned pointers themselves, so the caller must not delete them or keep
// them beyond the life of this object.
void OxaDbDispProps::getApplicableDisplayComponents(OxaRmCStringArray& names, KoArray<OxaDispComp*>& components) const
{
    assertReadEnabled();
    names.RemoveAll();
    components.removeAll();
    for (std::size_t i = 0; i < m_comps.size(); ++i) {
        names.Add(OxaRmCString(m_names[i].c_str()));
        components.append(m_comps[i]);
    }
}

// An index out of range, negative ones included, gives null.
OxaDispComp* OxaDbDispProps::componentAt(int index) const
{
    return index >= 0 && index < componentCount() ? m_comps[static_cast<std::size_t>(index)] : nullptr;
}

Kova::ErrorStatus OxaDbDispProps::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(filer))
        return es;
    filer->writeInt16(kPropsVersion);
    filer->writeUInt32(static_cast<std::uint32_t>(m_comps.size()));
    for (std::size_t i = 0; i < m_comps.size(); ++i) {
        filer->writeString(m_names[i]);
        // The kind goes ahead of the values because the reader must choose the class to create
        // before it knows whether hatch fields follow.
        filer->writeInt32(OxaDispCompHatch::cast(m_comps[i]) ? kHatch : kPlain);
        filer->writeBool(m_comps[i]->isVisible());
        if (const OxaDispCompHatch* h = OxaDispCompHatch::cast(m_comps[i])) {
            filer->writeDouble(h->patternScale());
            filer->writeBool(h->isAnnotative());
            filer->writeDouble(h->displayedScale());
        }
    }
    return filer->filerStatus();
}

Kova::ErrorStatus OxaDbDispProps::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kPropsVersion, version))
        return es;
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = filer->readCount(&n))
        return es;
    std::vector<std::wstring> names;
    std::vector<OxaDispComp*> comps;
    // Stops at the first filer error, so a damaged count does not keep the loop creating
    // components.
    for (std::uint32_t i = 0; i < n && filer->filerStatus() == Kova::eOk; ++i) {
        std::wstring name;
        std::int32_t kind = kPlain;
        bool visible = true;
        filer->readString(name);
        filer->readInt32(&kind);
        filer->readBool(&visible);
        // Any kind other than kHatch is read as a plain component.
        OxaDispComp* c = kind == kHatch ? new OxaDispCompHatch : new OxaDispComp;
        // Version 1 filed no scale fields. Reading them there would consume the start of the next
        // component, so such a hatch keeps the values it was constructed with.
        if (auto* h = OxaDispCompHatch::cast(c); h && version >= 2) {
            double scale = 1.0, displayed = 1.0;
            bool annotative = false;
            filer->readDouble(&scale);
            filer->readBool(&annotative);
            filer->readDouble(&displayed);
            h->setPatternScale(scale);
            h->setIsAnnotative(annotative);
            h->setDisplayedScale(displayed);
        }
        c->setIsVisible(visible);
        c->setDbParent(this);
        names.push_back(name);
        comps.push_back(c);
    }
    // The new components are still held by bare pointers, so they are deleted here. The present
    // list has not been touched.
    if (Kova::ErrorStatus es = filer->filerStatus()) {
        for (OxaDispComp* c : comps)
            delete c;
        return es;
    }
    // The old components go only after the whole list has been read.
    clear();
    m_names = std::move(names);
    m_comps = std::move(comps);
    return Kova::eOk;
}
