#include "OxaDbMvBlock.h"

#include "OxaAnnoScaleUtil.h"
#include "OxaDbAnchorTagToEnt.h"
#include "OxaDbFiling.h"
#include "OxaDbUtils.h"
#include "OxaStreamKova.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "ed/KoEdUnits.h"
#include "db/entities/KoDbMText.h"
#include "ed/KoutPrintf.h"

#include <algorithm>
#include <cmath>

KORX_DEFINE_CREATABLE(OxaDbMvBlockRef, OxaDbEntity, L"OXA_DB_MV_BLOCK_REF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbMvBlockDef, OxaDbDictRecord, L"OXA_DB_MV_BLOCK_DEF", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDictMvBlockDef, OxaDict, L"OXA_DICT_MV_BLOCK_DEF", L"OxaBase70")

namespace {
// 2: the view block instances and the annotation scale follow the placement; 3: the anchor.
constexpr std::int16_t kRefVersion = 3;
constexpr std::int16_t kDefVersion = 1;
} // namespace

// ---- view block instances and their attributes ----

OxaMvBlockAttribute::OxaMvBlockAttribute(const wchar_t* name, KoDbAttribute* text, double mlattWidth)
    : m_name(name ? name : L""), m_text(text ? text : new KoDbAttribute()),
      m_mlattWidth(std::isfinite(mlattWidth) && mlattWidth > 0 ? mlattWidth : 0)
{
}

OxaMvBlockAttribute::~OxaMvBlockAttribute() = default;

KoDbAttribute* OxaMvBlockAttribute::attributeForWrite()
{
    if (!m_owner || !m_owner->isWriteEnabled())
        return nullptr;
    m_owner->assertWriteEnabled();
    return m_text.get();
}

Kova::ErrorStatus OxaMvBlockAttribute::getMlattAttributeBoundingPoints(KoArray<KoGePoint3d>& corners) const
{
    const std::wstring text = m_text->textString();
    if (text.empty())
        return Kova::eInvalidInput;
    const double h = m_text->height();
    const double length = 0.6 * h * m_text->widthFactor() * static_cast<double>(text.size());
    const KoGeMatrix3d turn = KoGeMatrix3d::rotation(m_text->rotation(), m_text->normal());
    const KoGeVector3d along = turn * KoGeVector3d::kXAxis * length;
    const KoGeVector3d up = turn * KoGeVector3d::kYAxis * h;
    const KoGePoint3d base = m_text->position();
    corners.setLogicalLength(0);
    corners.append(base + up);
    corners.append(base + up + along);
    corners.append(base);
    corners.append(base + along);
    return Kova::eOk;
}

KoDbMText* OxaMvBlockAttribute::createMtextAttribute(const KoDbAttribute* text, double width)
{
    if (!text || text->textString().empty())
        return nullptr;
    auto* mtext = new KoDbMText();
    // The single-line modes map onto the attachment grid: top 1-3, middle 4-6, bottom 7-9.
    const int column = std::clamp(static_cast<int>(text->horizontalMode()), 0, 2);
    const int row = text->verticalMode() == KoDb::kTextTop ? 0 : text->verticalMode() == KoDb::kTextVertMid ? 1 : 2;
    mtext->setAttachment(static_cast<KoDbMText::AttachmentPoint>(row * 3 + column + 1));
    mtext->setNormal(text->normal());
    mtext->setLocation(text->horizontalMode() == KoDb::kTextLeft && text->verticalMode() == KoDb::kTextBase
                           ? text->position()
                           : text->alignmentPoint());
    mtext->setRotation(text->rotation());
    mtext->setTextHeight(text->height());
    mtext->setWidth(std::isfinite(width) && width > 0 ? width : 0);
    mtext->setContents(text->textString().c_str());
    return mtext;
}

void OxaMvBlockViewInstance::setOffset(const KoGeVector3d& offset)
{
    if (m_owner)
        m_owner->assertWriteEnabled();
    m_offset = offset;
}

OxaMvBlockAttribute* OxaMvBlockViewInstance::attributeAt(int index) const
{
    return index >= 0 && index < numAttributes() ? m_attributes[static_cast<size_t>(index)].get() : nullptr;
}

int OxaMvBlockViewInstance::appendAttribute(OxaMvBlockAttribute* attribute)
{
    if (!attribute)
        return -1;
    if (m_owner)
        m_owner->assertWriteEnabled();
    attribute->m_owner = m_owner;
    m_attributes.emplace_back(attribute);
    return numAttributes() - 1;
}

// ---- the reference ----

OxaDbMvBlockRef::OxaDbMvBlockRef(KoDbObjectId definition, const KoGePoint3d& position, double rotation,
                                 double scale)
    : m_def(definition), m_position(position), m_rotation(std::isfinite(rotation) ? rotation : 0),
      m_scale(scale > 0 && std::isfinite(scale) ? scale : 1)
{
}

OxaDbMvBlockRef::~OxaDbMvBlockRef() = default;

KoDbObjectId OxaDbMvBlockRef::definitionId() const
{
    assertReadEnabled();
    return m_def;
}

Kova::ErrorStatus OxaDbMvBlockRef::setDefinitionId(KoDbObjectId id)
{
    if (id.objectClass() != OxaDbMvBlockDef::desc())
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_def = id;
    return Kova::eOk;
}

KoGePoint3d OxaDbMvBlockRef::position() const
{
    assertReadEnabled();
    return m_position;
}

double OxaDbMvBlockRef::rotation() const
{
    assertReadEnabled();
    return m_rotation;
}

double OxaDbMvBlockRef::scale() const
{
    assertReadEnabled();
    return m_scale;
}

Kova::ErrorStatus OxaDbMvBlockRef::setPlacement(const KoGePoint3d& position, double rotation, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(rotation))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_position = position;
    m_rotation = rotation;
    m_scale = scale;
    return Kova::eOk;
}

KoDbObjectId OxaDbMvBlockRef::viewBlockFor(OxaDispRepKind rep, const KoGeVector3d& viewDir) const
{
    assertReadEnabled();
    KoDbObjectPointer<OxaDbMvBlockDef> def(m_def, KoDb::kForRead);
    if (def.openStatus() != Kova::eOk)
        return KoDbObjectId();
    using K = OxaDbDispRepConfig;
    const K::ViewKind kind = rep == OxaDispRepKind::kPlan ? K::kTop : K::viewKindOf(viewDir);
    for (K::ViewKind k : {kind, K::kOther, K::kTop}) {
        const KoDbObjectId b = def->viewBlock(k);
        if (!b.isNull() && !b.isErased())
            return b;
    }
    return KoDbObjectId();
}

OxaMvBlockViewInstance* OxaDbMvBlockRef::getViewBlock(KoDbObjectId viewBlock) const
{
    assertReadEnabled();
    for (const auto& inst : m_instances)
        if (inst->m_viewBlock == viewBlock)
            return inst.get();
    return nullptr;
}

OxaMvBlockViewInstance* OxaDbMvBlockRef::addViewBlock(KoDbObjectId viewBlock)
{
    if (OxaMvBlockViewInstance* inst = getViewBlock(viewBlock))
        return inst;
    assertWriteEnabled();
    m_instances.push_back(std::make_unique<OxaMvBlockViewInstance>(viewBlock));
    m_instances.back()->m_owner = this;
    return m_instances.back().get();
}

bool OxaDbMvBlockRef::isAnnotative(bool /*requireScale*/) const
{
    assertReadEnabled();
    return m_annoScale != 0;
}

std::int64_t OxaDbMvBlockRef::annoScaleId() const
{
    assertReadEnabled();
    return m_annoScale;
}

Kova::ErrorStatus OxaDbMvBlockRef::setAnnoScaleId(std::int64_t scaleId)
{
    if (scaleId < 0)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_annoScale = scaleId;
    return Kova::eOk;
}

void OxaDbMvBlockRef::getEcs(KoGeMatrix3d& ecs) const
{
    assertReadEnabled();
    ecs = KoGeMatrix3d::translation(m_position - KoGePoint3d::kOrigin) *
          KoGeMatrix3d::rotation(m_rotation, KoGeVector3d::kZAxis);
}

Kova::ErrorStatus OxaDbMvBlockRef::getScaleDependentEcs(KoGeMatrix3d& ecs) const
{
    getEcs(ecs);
    return Kova::eOk;
}

KoGeMatrix3d OxaDbMvBlockRef::scaleFactorsMatrix() const
{
    assertReadEnabled();
    return KoGeMatrix3d::scaling(m_scale);
}

Kova::ErrorStatus OxaDbMvBlockRef::getInsertCoordSystem(KoGeMatrix3d& ics) const
{
    assertReadEnabled();
    // Position and rotation are the coordinate system's (getEcs); the insertion adds the scale.
    ics = KoGeMatrix3d::scaling(m_scale);
    return Kova::eOk;
}

void OxaDbMvBlockRef::drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep)
{
    KoGeMatrix3d ecs, ics;
    getEcs(ecs);
    // A reference turned a quarter shows its side view block to a view from the front.
    const KoDbObjectId block = viewBlockFor(rep, ecs.inverse() * stream->viewDir());
    if (block.isNull())
        return;
    getInsertCoordSystem(ics);
    ics = ecs * ics;
    const OxaMvBlockViewInstance* inst = getViewBlock(block);
    if (inst)
        ics = KoGeMatrix3d::translation(inst->offset()) * ics;
    stream->blockRef(block, ics);
    if (!inst || inst->numAttributes() == 0)
        return;
    stream->pushXform(ics);
    for (int i = 0; i < inst->numAttributes(); ++i) {
        const KoDbAttribute* t = inst->attributeAt(i)->attributeForRead();
        const KoGeVector3d dir = KoGeMatrix3d::rotation(t->rotation(), t->normal()) * KoGeVector3d::kXAxis;
        stream->text(t->position(), dir, t->height(), t->textString().c_str());
    }
    stream->popXform();
}

Kova::ErrorStatus OxaDbMvBlockRef::transformBy(const KoGeMatrix3d& m)
{
    const double s = uprightUniformScale(m);
    if (!(s > 0))
        return Kova::eCannotScaleNonUniformly;
    const KoGeVector3d x = m * KoGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0);
    assertWriteEnabled();
    m_position = m * m_position;
    m_rotation = std::atan2(x.y, x.x);
    m_scale *= s;
    for (auto& inst : m_instances)
        inst->m_offset = m * inst->m_offset;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbMvBlockRef::updateAnnotative()
{
    assertWriteEnabled();
    if (m_annoScale == 0)
        return Kova::eOk;
    KoDbDatabase* db = database() ? database() : kodbHostApplicationServices()->workingDatabase();
    const std::int64_t current = db ? OxaAnnoScaleUtil::getDbScaleId(db) : 0;
    if (current > 0)
        m_annoScale = current;
    return Kova::eOk;
}

KoDbObjectId OxaDbMvBlockRef::anchorId() const
{
    assertReadEnabled();
    return m_anchor;
}

Kova::ErrorStatus OxaDbMvBlockRef::setAnchor(OxaDbAnchorTagToEnt* anchor)
{
    if (!anchor)
        return Kova::eNullObjectPointer;
    KoDbDatabase* db = database();
    if (!db)
        return Kova::eNoDatabase;
    if (anchor->referencedId().database() != db)
        return Kova::eWrongDatabase;
    assertWriteEnabled();
    KoDbObjectId id;
    if (Kova::ErrorStatus es = db->addKoDbObject(id, anchor))
        return es;
    anchor->setOwnerId(objectId());
    const Kova::ErrorStatus attached = anchor->attach();
    anchor->close();
    if (!m_anchor.isNull()) {
        KoDbObjectPointer<OxaDbAnchorTagToEnt> old(m_anchor, KoDb::kForWrite);
        if (old.openStatus() == Kova::eOk) {
            old->detach();
            old->erase();
        }
    }
    m_anchor = id;
    return attached;
}

void OxaDbMvBlockRef::list() const
{
    assertReadEnabled();
    OxaDbEntity::list();
    std::wstring name;
    KoDbObjectPointer<KoDbObject> def(m_def, KoDb::kForRead);
    KoDbObjectPointer<KoDbDictionary> dict(def.openStatus() == Kova::eOk ? def->ownerId() : KoDbObjectId(),
                                           KoDb::kForRead);
    if (dict.openStatus() == Kova::eOk)
        dict->nameAt(m_def, name);
    koutPrintf(L"          definition \"%s\"\n", name.c_str());
    koutPrintf(L"       at point  X=%.4f  Y=%.4f  Z=%.4f\n", m_position.x, m_position.y, m_position.z);
    for (const auto& inst : m_instances) {
        std::wstring block;
        KoDbObjectPointer<KoDbBlockTableRecord> btr(inst->viewBlockId(), KoDb::kForRead);
        if (btr.openStatus() == Kova::eOk)
            block = btr->name();
        const KoGeVector3d o = inst->offset();
        koutPrintf(L"       view block \"%s\" offset  X=%.4f  Y=%.4f  Z=%.4f\n", block.c_str(), o.x, o.y, o.z);
        // Where the reference shows each attribute (world).
        KoGeMatrix3d ecs;
        getEcs(ecs);
        const KoGeMatrix3d place = KoGeMatrix3d::translation(o) * ecs * scaleFactorsMatrix();
        for (int i = 0; i < inst->numAttributes(); ++i) {
            const OxaMvBlockAttribute* a = inst->attributeAt(i);
            const KoGePoint3d p = place * a->attributeForRead()->position();
            wchar_t angle[64];
            kodbAngToS(a->attributeForRead()->rotation(), -1, -1, angle, 64);
            koutPrintf(L"         attribute \"%s\" \"%s\" at  X=%.4f  Y=%.4f  Z=%.4f  rotation %s\n",
                       a->name().c_str(), a->attributeForRead()->textString().c_str(), p.x, p.y, p.z, angle);
        }
    }
}

template <class Io> void OxaDbMvBlockRef::fileFields(Io& io)
{
    io.softPointer(m_def);
    io(m_position);
    io(m_rotation);
    io(m_scale);
}

template <class Io> void OxaDbMvBlockRef::fileInstances(Io& io)
{
    io(m_annoScale);
    auto count = static_cast<std::int32_t>(m_instances.size());
    io(count);
    if (count < 0 || count > 100000)
        return;
    m_instances.resize(static_cast<size_t>(count));
    for (auto& inst : m_instances) {
        if (!inst)
            inst = std::make_unique<OxaMvBlockViewInstance>(KoDbObjectId());
        inst->m_owner = this;
        io.softPointer(inst->m_viewBlock);
        io(inst->m_offset);
        auto attrs = static_cast<std::int32_t>(inst->m_attributes.size());
        io(attrs);
        if (attrs < 0 || attrs > 100000)
            return;
        inst->m_attributes.resize(static_cast<size_t>(attrs));
        for (auto& a : inst->m_attributes) {
            if (!a)
                a = std::make_unique<OxaMvBlockAttribute>(L"", nullptr);
            a->m_owner = this;
            KoDbAttribute& t = *a->m_text;
            std::wstring text = t.textString();
            KoGePoint3d position = t.position(), alignment = t.alignmentPoint();
            KoGeVector3d normal = t.normal();
            double height = t.height(), rotation = t.rotation();
            auto hmode = static_cast<std::int32_t>(t.horizontalMode());
            auto vmode = static_cast<std::int32_t>(t.verticalMode());
            io(a->m_name);
            io(a->m_mlattWidth);
            io(text);
            io(position);
            io(alignment);
            io(normal);
            io(height);
            io(rotation);
            io(hmode);
            io(vmode);
            t.setTextString(text.c_str());
            t.setHorizontalMode(static_cast<KoDb::TextHorzMode>(hmode));
            t.setVerticalMode(static_cast<KoDb::TextVertMode>(vmode));
            t.setNormal(normal);
            t.setHeight(height);
            t.setRotation(rotation);
            t.setAlignmentPoint(alignment);
            t.setPosition(position);
        }
    }
}

Kova::ErrorStatus OxaDbMvBlockRef::dwgInFields(KoDbDwgFiler* filer)
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgInFields(filer))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(filer, kRefVersion, version))
        return es;
    oxadb::FieldIn io{filer};
    fileFields(io);
    m_instances.clear();
    m_annoScale = 0;
    m_anchor.setNull();
    if (version >= 2)
        fileInstances(io);
    if (version >= 3)
        io.softPointer(m_anchor);
    return io.status();
}

Kova::ErrorStatus OxaDbMvBlockRef::dwgOutFields(KoDbDwgFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dwgOutFields(filer))
        return es;
    filer->writeInt16(kRefVersion);
    oxadb::FieldOut io{filer};
    auto* self = const_cast<OxaDbMvBlockRef*>(this);
    self->fileFields(io);
    self->fileInstances(io);
    io.softPointer(m_anchor);
    return io.status();
}

Kova::ErrorStatus OxaDbMvBlockRef::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writeObjectId(340, m_def);
    filer->writePoint3d(10, m_position);
    filer->writeDouble(50, m_rotation);
    return filer->writeDouble(41, m_scale);
}

// ---- the definition ----

OxaDbMvBlockDef::~OxaDbMvBlockDef() = default;

KoDbObjectId OxaDbMvBlockDef::viewBlock(OxaDbDispRepConfig::ViewKind kind) const
{
    assertReadEnabled();
    return kind >= 0 && kind < OxaDbDispRepConfig::kViewKinds ? m_blocks[kind] : KoDbObjectId();
}

Kova::ErrorStatus OxaDbMvBlockDef::setViewBlock(OxaDbDispRepConfig::ViewKind kind, KoDbObjectId block)
{
    if (kind < 0 || kind >= OxaDbDispRepConfig::kViewKinds)
        return Kova::eInvalidInput;
    if (!block.isNull() && (block.objectClass() != KoDbBlockTableRecord::desc() ||
                            (database() && block.database() != database())))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_blocks[kind] = block;
    return Kova::eOk;
}

template <class Io> void OxaDbMvBlockDef::fileFields(Io& io)
{
    for (KoDbObjectId& b : m_blocks)
        io.softPointer(b);
}

OXADB_FILING(OxaDbMvBlockDef, OxaDbDictRecord, kDefVersion)

Kova::ErrorStatus OxaDbMvBlockDef::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dxfOutFields(filer))
        return es;
    for (const KoDbObjectId& b : m_blocks)
        filer->writeObjectId(340, b);
    return Kova::eOk;
}

// ---- the dictionary ----

OxaDictMvBlockDef::~OxaDictMvBlockDef() = default;

KoDbObjectId OxaDictMvBlockDef::dictionaryId(KoDbDatabase* db, bool create)
{
    return Oxa::namedDictionaryId(db, dictionaryName(), create, OxaDictMvBlockDef::desc());
}
