/*
 * Drives a sheet of two prompts, insertion point and rotation, and ends by adding the dragged
 * reference to the drawing. onInit builds m_preview and chooses the first prompt, onDraw moves or
 * turns it, and onOk stores the accepted value and goes on to the rotation or to addBlock. Until
 * addBlock the preview is held in UCS coordinates, while the insertion prompt gives world points.
 * Once appended, the reference belongs to the drawing and m_preview is null, so addBlock returns
 * false until onInit builds another.
 */
#include "Prompt/OxaUiPromptBlockReference.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "OxaAnnoScaleUtil.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaDbUtils.h"
#include "OxaStreamKova.h"
#include "Utils/OxauCoordinates.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectContextPE.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttribute.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdCommandLine.h"

#include <memory>
#include <utility>

namespace {

// Accept three-dimensional coordinates, any blank ends the input, an empty reply is taken.
constexpr int kInsertionControls = 642;
// Any blank ends the input.
constexpr int kRotationControls = 512;

const KoDbAnnotativeObjectPE* annotativePE(const KoDbObject* obj)
{
    return obj ? KoDbAnnotativeObjectPE::cast(obj->queryX(KoDbAnnotativeObjectPE::desc())) : nullptr;
}

// Makes the drawing the working one for the scope.
class WorkingDatabaseScope {
public:
    explicit WorkingDatabaseScope(KoDbDatabase* db) : m_previous(kodbHostApplicationServices()->workingDatabase())
    {
        // A null m_previous means that nothing was switched, for a null db or one already working,
        // and the destructor then leaves the host alone.
        if (db && db != m_previous)
            kodbHostApplicationServices()->setWorkingDatabase(db);
        else
            m_previous = nullptr;
    }
    ~WorkingDatabaseScope()
    {
        if (m_previous)
            kodbHostApplicationServices()->setWorkingDatabase(m_previous);
    }
    // A copy would put the previous drawing back a second time.
    WorkingDatabaseScope(const WorkingDatabaseScope&) = delete;
    WorkingDatabaseScope& operator=(const WorkingDatabaseScope&) = delete;

private:
    KoDbDatabase* m_previous;
};

} // namespace

OxaUiPromptBlockReference::OxaUiPromptBlockReference(KoDbDatabase* db)
    : m_insertionPrompt(OxaRmCString(GetOxaCoreAppName(), 11938).GetString(), L"", this),
      m_rotationPrompt(OxaRmCString(GetOxaCoreAppName(), 11939).GetString(), L"", this),
      m_insertionText(GetOxaCoreAppName(), 11938), m_rotationText(GetOxaCoreAppName(), 11939),
      m_db(db ? db : kodbHostApplicationServices()->workingDatabase())
{
    // Both matrices and the angle are taken once, here; a UCS changed later in the sheet's life is
    // not followed.
    Oxau::getUcsToWcsOffsetByElevation(m_ucsToWcs, m_db);
    m_wcsToUcs = m_ucsToWcs.inverse();
    m_ecsAngle = -Oxa::getEcsXAxisRotationFromUcsXAxis(m_db);
    addPrompt(&m_insertionPrompt, &m_rotationPrompt, nullptr);
    addPrompt(&m_rotationPrompt, &m_rotationPrompt, nullptr);
    m_insertionPrompt.setUserInputControls(kInsertionControls);
    m_rotationPrompt.setUserInputControls(kRotationControls);
}

OxaUiPromptBlockReference::~OxaUiPromptBlockReference()
{
    // Frees only a preview that never reached the drawing; addBlock clears the pointer for one
    // that did.
    delete m_preview;
}

void OxaUiPromptBlockReference::setBlock(const wchar_t* name)
{
    m_block = name ? Oxa::nameToSymbolId(KoDbBlockTableRecord::desc(), name, m_db) : KoDbObjectId();
}

void OxaUiPromptBlockReference::setAnnoScale(double scale, const wchar_t* name, double paperUnits,
                                             double drawingUnits)
{
    m_annoScale = scale;
    m_annoScaleName = OxaRmCString(name);
    m_paperUnits = paperUnits;
    m_drawingUnits = drawingUnits;
}

void OxaUiPromptBlockReference::setAttributeDefault(const wchar_t* value) { m_attributeDefault = OxaRmCString(value); }

void OxaUiPromptBlockReference::setAttributeDefault(const wchar_t* tag, const wchar_t* value)
{
    // The tag is upper-cased here and again at the lookup in addAttributesToBlock, so both must
    // use the same conversion. A null value is stored as an empty text, which still counts as a
    // value for the tag.
    if (tag)
        m_tagDefaults[kohost::toUpper(tag)] = value ? value : L"";
}

void OxaUiPromptBlockReference::setInsertionPromptString(const wchar_t* text)
{
    m_insertionText = OxaRmCString(text);
    m_insertionPrompt.setMessage(m_insertionText.GetString());
}

void OxaUiPromptBlockReference::setRotationPromptString(const wchar_t* text)
{
    m_rotationText = OxaRmCString(text);
    m_rotationPrompt.setMessage(m_rotationText.GetString());
}

void OxaUiPromptBlockReference::setAttributesAfterAppend(bool after, const KoDbObjectIdArray& definitions)
{
    m_attributesAfterAppend = after;
    m_definitions = definitions;
}

bool OxaUiPromptBlockReference::isAnnotative(const KoDbObject* obj) const
{
    const KoDbAnnotativeObjectPE* pe = annotativePE(obj);
    return pe && pe->annotative(obj);
}

KoDbAnnotationScale* OxaUiPromptBlockReference::ownScale() const
{
    // An m_annoScale of 50 looks for the factor 1 / 50 = 0.02. Zero means no scale and never
    // reaches the division.
    return m_annoScale != 0.0 ? OxaAnnoScaleUtil::findScale(m_db, 1.0 / m_annoScale) : nullptr;
}

std::int8_t OxaUiPromptBlockReference::onInit()
{
    if (m_block.isNull() || !m_db)
        return 0;
    // A preview left from an earlier run that was not added is still ours, so it is freed before
    // the pointer is replaced.
    delete m_preview;
    m_preview = new KoDbBlockReference(m_insertionPoint, m_block);
    m_preview->setDatabaseDefaults(m_db);
    m_preview->setRotation(m_rotation);
    m_preview->setScaleFactors(m_scale);

    KoDbObjectContextPE* contexts = KoDbObjectContextPE::getObjectContextPE(m_preview);
    if (isAnnotative(m_preview) && contexts) {
        if (m_annoScale != 0.0) {
            std::unique_ptr<KoDbAnnotationScale> scale(ownScale());
            if (!scale) {
                // The drawing has no such scale: one is built from the given name and units and
                // added to the drawing before the preview gets it as a context.
                scale = std::make_unique<KoDbAnnotationScale>(m_annoScaleName.GetString(), m_paperUnits, m_drawingUnits);
                OxaAnnoScaleUtil::addScale(m_db, scale.get());
            }
            contexts->addContext(m_preview, *scale, m_db);
        } else {
            contexts->addCurrentContext(m_preview, kodbAnnotationScaleCollectionName(), m_db);
        }
    }

    if (m_promptForInsertion) {
        setNextFocus(&m_insertionPrompt);
    } else if (m_rotationAsk != 0) {
        // The turn is asked about the point the command gave.
        m_rotationPrompt.fixReferencePoint(m_ucsToWcs * m_insertionPoint);
        setNextFocus(&m_rotationPrompt);
    } else {
        setNextFocus(nullptr);
        if (!m_promptForScale)
            addBlock();
    }
    return 1;
}

void OxaUiPromptBlockReference::streamPreview(OxaStreamKova* stream)
{
    m_preview->transformBy(m_ucsToWcs);
    stream->stream(m_preview, true);
    // Without this step each redraw would apply the UCS transform on top of the previous one.
    m_preview->transformBy(m_wcsToUcs);
}

std::int8_t OxaUiPromptBlockReference::onDraw(OxaUiPrompt* prompt, OxaStreamKova* stream)
{
    if (prompt != &m_insertionPrompt && prompt != &m_rotationPrompt)
        return 0;
    if (!m_preview || !stream)
        return 1;
    // The prompt gives a world point, and the preview needs a UCS one because streamPreview
    // applies m_ucsToWcs itself.
    if (prompt == &m_insertionPrompt)
        m_preview->setPosition(m_wcsToUcs * m_insertionPrompt.point());
    else
        m_preview->setRotation(m_rotationPrompt.angle());
    streamPreview(stream);
    return 1;
}

std::int8_t OxaUiPromptBlockReference::onOk(OxaUiPrompt* prompt)
{
    if (prompt == &m_insertionPrompt) {
        m_insertionPoint = m_wcsToUcs * m_insertionPrompt.point();
        if (m_preview)
            m_preview->setPosition(m_insertionPoint);
        // With a rotation still to ask, the method returns before addBlock; the reference is added
        // when that prompt ends.
        if (m_rotationAsk != 0) {
            // The drag turns about a world point: the accepted one, not its UCS coordinates.
            m_rotationPrompt.fixReferencePoint(m_insertionPrompt.point());
            setNextFocus(&m_rotationPrompt);
            return 1;
        }
        addBlock();
        setNextFocus(nullptr);
        return 1;
    }
    if (prompt == &m_rotationPrompt) {
        m_rotation = m_rotationPrompt.angle();
        if (m_preview) {
            m_preview->setRotation(m_rotation);
            addBlock();
        }
        setNextFocus(nullptr);
        return 1;
    }
    return 0;
}

std::int8_t OxaUiPromptBlockReference::onNone(OxaUiPrompt* prompt)
{
    // An empty reply to the rotation still adds the reference, and 0 reports that addBlock failed.
    // An empty reply to the insertion point adds nothing.
    if (prompt == &m_rotationPrompt)
        return addBlock() ? 1 : 0;
    return 1;
}

std::int8_t OxaUiPromptBlockReference::onKeyWord(OxaUiPrompt*) { return 1; }

std::int8_t OxaUiPromptBlockReference::onUpdate(OxaUiPrompt*) { return 0; }

// Completes the preview, appends it, and then handles the attribute editor and the annotation
// scale. False means that there was no preview, that the append failed, or that the reference
// could not be reopened; in the last case it is already in the drawing and objectId() is set.
bool OxaUiPromptBlockReference::addBlock()
{
    if (!m_preview)
        return false;
    if (!m_layerKey.IsEmpty())
        Oxa::setLayer(m_preview, m_layerKey.GetString());
    // Has to come before the attributes, which are placed by the reference's blockTransform() and
    // so pick up the UCS from it.
    if (m_transformToWorld)
        m_preview->transformBy(m_ucsToWcs);

    KoDbObjectIdArray definitions(0, 8);
    m_attributesAdded = false;
    if (Oxa::collectAttDefs(m_block, definitions, true) == Kova::eOk && !definitions.isEmpty()) {
        if (!m_attributesAfterAppend || m_definitions.isEmpty()) {
            addAttributesToBlock(definitions, m_attributesAdded, nullptr);
        } else {
            KoDbObjectIdArray before(0, 8);
            // With definitions A, B and C and only B in m_definitions, A and C are added now and B
            // after the append.
            for (const KoDbObjectId& id : definitions)
                if (!m_definitions.contains(id))
                    before.append(id);
            addAttributesToBlock(before, m_attributesAdded, nullptr);
        }
    }

    KoDbObjectId id;
    if (Oxa::addToCurrentSpace(m_preview, id, m_db) != Kova::eOk)
        return false;
    m_newReference = id;
    if (m_attributesAfterAppend && !m_definitions.isEmpty()) {
        try {
            // Only this call collects ids, so appendedAttributeIds() lists just the attributes
            // added after the append.
            addAttributesToBlock(m_definitions, m_attributesAdded, &m_appendedAttributes);
        } catch (...) {
            // The reference is the drawing's now: closed, and never freed with the sheet.
            std::exchange(m_preview, nullptr)->close();
            throw;
        }
    }

    KoDbBlockReference* added = m_preview;
    // The drawing owns the reference now; clearing the member keeps the destructor and onInit from
    // deleting it.
    m_preview = nullptr;
    // Read while the reference is still open, for use after the close.
    const bool annotative = isAnnotative(added);
    added->close();

    // The reference is closed by now, and the editor command finds it through m_newReference.
    if (m_attributesAdded && m_attributePrompt != 0)
        popupAttributeEditDialogBox();

    KoDbObjectPointer<KoDbBlockReference> ref(m_newReference, KoDb::kForWrite);
    if (ref.openStatus() != Kova::eOk)
        return false;
    // The attributes were given only the drawing's current scale when they were made; the sheet's
    // own scale is added to them here.
    if (annotative && m_annoScale != 0.0) {
        std::unique_ptr<KoDbAnnotationScale> scale(ownScale());
        const KoDbObjectIdArray attributes = ref->attributeIds();
        // The reference is held for read only while its attributes are opened for write, then
        // raised again.
        ref->downgradeOpen();
        for (const KoDbObjectId& attId : attributes) {
            KoDbObjectPointer<KoDbAttribute> att(attId, KoDb::kForWrite);
            KoDbObjectContextPE* contexts = KoDbObjectContextPE::getObjectContextPE(att.object());
            if (scale && att.openStatus() == Kova::eOk && contexts)
                contexts->addContext(att.object(), *scale, m_db);
        }
        ref->upgradeOpen();
    }
    return true;
}

void OxaUiPromptBlockReference::addAttributesToBlock(const KoDbObjectIdArray& definitions, bool& attributesAdded,
                                                     KoDbObjectIdArray* ids)
{
    KoDbBlockReference* ref = m_preview;
    if (!ref)
        return;
    const bool annotative = isAnnotative(ref) && m_annoScale != 0.0;
    // The angle correction applies only when the reference has been moved to world coordinates;
    // otherwise it is 0.
    const double base = m_transformToWorld ? m_ecsAngle : 0.0;
    for (const KoDbObjectId& defId : definitions) {
        KoDbObjectPointer<KoDbAttributeDefinition> def(defId, KoDb::kForRead);
        // A constant definition gets no attribute and does not count towards attributesAdded, so a
        // block with only constant ones never opens the editor.
        if (def.openStatus() != Kova::eOk || def->isConstant())
            continue;
        // Raised here and never cleared: addBlock resets it once before its two calls, so the
        // second keeps what the first found.
        attributesAdded = true;
        // Ours until the reference takes it, also when a reactor's throw refuses it.
        KoDbObjectPointer<KoDbAttribute> att(new KoDbAttribute());
        {
            // The new attribute is in no drawing yet, so m_db is made the working one while its
            // properties are set from the definition.
            WorkingDatabaseScope working(m_db);
            att->setAttributeFromBlock(def.object(), ref->blockTransform());
        }
        if (annotative) {
            if (KoDbObjectContextPE* contexts = KoDbObjectContextPE::getObjectContextPE(att))
                contexts->addCurrentContext(att, kodbAnnotationScaleCollectionName(), m_db);
            updateAnnotative(att);
        }
        att->setTextStyle(m_textStyle.isNull() ? def->textStyle() : m_textStyle);
        // The common value wins over one given for the tag; with neither, no text is set here.
        if (!m_attributeDefault.IsEmpty()) {
            att->setTextString(m_attributeDefault.GetString());
        } else if (auto found = m_tagDefaults.find(kohost::toUpper(def->tag())); found != m_tagDefaults.end()) {
            att->setTextString(found->second.c_str());
        }
        // An explicit text rotation replaces the block's turn: a definition at 0.5 with a text
        // rotation of 0.25 and a base of 0 gives 0.75, whatever m_rotation is. Otherwise
        // m_rotation is added and adjustAngle applies the text-angle type before the base is
        // added.
        if (m_textRotationSet)
            att->setRotation(def->rotation() + m_textRotation + base);
        else
            att->setRotation(OxaAnnotationUtil::adjustAngle(def->rotation() + m_rotation, m_textAngle) + base);

        // A reference already in the drawing yields an id for each attribute; one outside it
        // yields none, and ids stays untouched.
        if (!ref->objectId().isNull()) {
            KoDbObjectId attId;
            if (ref->appendAttribute(attId, att) == Kova::eOk && ids)
                ids->append(attId);
        } else if (ref->appendAttribute(att) == Kova::eOk) {
            // A reference outside the drawing owns its attributes.
            (void)att.release_ownership();
        }
    }
}

void OxaUiPromptBlockReference::updateAnnotative(KoDbAttribute* attribute) const
{
    if (!attribute || m_annoScale == 0.0)
        return;
    std::unique_ptr<KoDbAnnotationScale> current(OxaAnnoScaleUtil::getDbScale(m_db));
    double factor = 0.0;
    // An unreadable or zero factor leaves the height alone, which also keeps the division below
    // from running on zero.
    if (!current || current->getScale(factor) != Kova::eOk || factor == 0.0)
        return;
    // With m_annoScale 50 and a current factor of 0.02 the divisor is 1 and the height stays; with
    // 0.01 it is 0.5, and a height of 2.5 becomes 5.
    attribute->setHeight(attribute->height() / (m_annoScale * factor));
}

bool OxaUiPromptBlockReference::popupAttributeEditDialogBox()
{
    // An editor that was not asked for counts as success.
    if (m_attributePrompt == 0)
        return true;
    kods_name name{};
    if (kodbGetKodsName(name, m_newReference) != Kova::eOk)
        return false;
    // The underscore selects the command's global name, so it also runs in a localized host.
    resbuf* list = koutBuildList(KoRt::kStr, L"_DDATTE", KoRt::kEName, name, KoRt::kNone, 0);
    if (!list)
        return false;
    koedCmd(list);
    // The list built above is released here once the command has returned; true then means that
    // the command was issued, not that a value was changed.
    koutRelRb(list);
    return true;
}
