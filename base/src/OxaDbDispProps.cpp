/*
 * Stores named display components, plain or hatch, and files them with the drawing. addComponent
 * gives each component a back pointer to its owner, which a hatch needs to reach the database and
 * work out its displayed scale. When read back, the components are built in a local list and get
 * the same back pointer. The list order is the order of adding and survives filing.
 */
#include "OxaDbDispProps.h"

#include "OxaDbFiling.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"

KORX_DEFINE_CREATABLE(OxaDbDispProps, OxaDbObject, L"OXA_DISP_PROPS", L"OxaBase70")

namespace {
constexpr std::int16_t kPropsVersion = 1;
// More components than any display could use means a damaged record.
constexpr std::uint32_t kMaxComponents = 4096;
} // namespace

// A plain component has no data of its own, so only its name and kind are filed.
void OxaDispComp::fileFields(KoDbDwgFiler*, bool) {}

OxaDispCompHatch::OxaDispCompHatch(const wchar_t* pattern, double scale, bool annotative)
    : m_pattern(pattern ? pattern : L""), m_scale(scale), m_annotative(annotative), m_displayed(scale)
{
}

Kova::ErrorStatus OxaDispCompHatch::updateAnnotativeInfo()
{
    // A hatch that was not yet added has no parent, and the parent must already be open for write
    // because its data changes here.
    if (!m_parent || !m_parent->isWriteEnabled())
        return Kova::eInvalidInput;
    m_parent->assertWriteEnabled();
    double factor = 1.0;
    if (m_annotative && m_parent->database()) {
        std::unique_ptr<KoDbAnnotationScale> current(m_parent->database()->cannoscale());
        double paper = 1.0, drawing = 1.0;
        // Missing, zero or negative units leave the factor at 1, so the displayed scale equals the
        // plain one.
        if (current && current->getPaperUnits(paper) == Kova::eOk && current->getDrawingUnits(drawing) == Kova::eOk &&
            paper > 0.0 && drawing > 0.0)
            factor = drawing / paper;
    }
    // At a scale of 1 paper unit to 50 drawing units the factor is 50, so a hatch scale of 2 is
    // displayed as 100. It starts from m_scale each time, so repeated calls do not add up.
    m_displayed = m_scale * factor;
    return Kova::eOk;
}

void OxaDispCompHatch::fileFields(KoDbDwgFiler* f, bool reading)
{
    // Both branches must name the same fields in the same order, or the fields that follow are
    // misread.
    if (reading) {
        oxadb::FieldIn io{f};
        io(m_pattern), io(m_scale), io(m_annotative), io(m_displayed);
    } else {
        oxadb::FieldOut io{f};
        io(m_pattern), io(m_scale), io(m_annotative), io(m_displayed);
    }
}

OxaDbDispProps::~OxaDbDispProps() = default;

Kova::ErrorStatus OxaDbDispProps::addComponent(const wchar_t* name, OxaDispComp* comp)
{
    // Takes ownership at once, so the component is freed on every failing return and the caller
    // must not delete it or use it then.
    std::unique_ptr<OxaDispComp> owned(comp);
    if (!name || !*name || !comp)
        return Kova::eInvalidInput;
    for (const auto& c : m_comps)
        if (c.first == name)
            return Kova::eDuplicateKey;
    assertWriteEnabled();
    owned->m_parent = this;
    m_comps.emplace_back(name, std::move(owned));
    return Kova::eOk;
}

void OxaDbDispProps::getApplicableDisplayComponents(OxaRmCStringArray& names, std::vector<OxaDispComp*>& comps) const
{
    assertReadEnabled();
    names.RemoveAll();
    comps.clear();
    for (const auto& [name, comp] : m_comps) {
        names.Add(name.c_str());
        // The pointers stay owned by this object, and names and comps match by index.
        comps.push_back(comp.get());
    }
}

Kova::ErrorStatus OxaDbDispProps::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kPropsVersion);
    f->writeUInt32(static_cast<std::uint32_t>(m_comps.size()));
    for (const auto& [name, comp] : m_comps) {
        f->writeString(name);
        // The kind goes before the fields because the reader needs it to choose the class to
        // create.
        f->writeInt32(comp->kindCode());
        comp->fileFields(f, false);
    }
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbDispProps::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(f, kPropsVersion, version))
        return es;
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    // Checked before the loop so that a damaged count cannot drive thousands of allocations.
    if (n > kMaxComponents)
        return Kova::eDwgObjectImproperlyRead;
    std::vector<std::pair<std::wstring, std::unique_ptr<OxaDispComp>>> read;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::wstring name;
        // Starts at a value that is no valid kind, so a read that leaves it unset is refused.
        std::int32_t kind = -1;
        f->readString(name);
        f->readInt32(&kind);
        if (f->filerStatus() != Kova::eOk || (kind != 0 && kind != 1))
            return Kova::eDwgObjectImproperlyRead;
        std::unique_ptr<OxaDispComp> comp(kind == 1 ? new OxaDispCompHatch() : new OxaDispComp());
        comp->fileFields(f, true);
        comp->m_parent = this;
        read.emplace_back(std::move(name), std::move(comp));
    }
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    // Swapped in only after all components were read, so a failed read keeps the old list.
    m_comps = std::move(read);
    return Kova::eOk;
}
