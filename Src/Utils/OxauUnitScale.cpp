/*
 * Rescales a drawing from one drawing unit to another inside a single transaction.
 * unitScaleDrawing works out one scale for the drawing and one for paper, opens the brackets of
 * the run, then goes through the product's objects, block definitions, model space, materials and,
 * where wanted, layouts. For blocks, model space and layouts the ids are gathered and the record
 * is closed before OxaDbVarsDwgSetup scales them. The measurement setting and the spatial tree
 * follow once the brackets have ended.
 */
#include "Utils/OxauUnitScale.h"

#include "KoHost.h"
#include "KoText.h"
#include "OxaAnnotationUtil.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbObject.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaObjRelGraph.h"
#include "OxaScaleInfo.h"
#include "OxaSpatialTreeTransSpatial.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauCommon.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbMaterial.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "ge/KoGeTol.h"

#include <cmath>
#include <exception>
#include <memory>

namespace Oxau {

namespace {

enum Message : unsigned int {
    kMsgScalingObjects = 11863,
    kMsgScalingModelSpace = 11864,
    kMsgScalingLayout = 11865,
    kMsgScalingDrawing = 11866,
    kMsgLayoutsKept = 11867,
};

constexpr double kMmPerInch = 25.4;

// A unit that is neither imperial nor one of these three leaves the drawing's measurement setting
// alone.
bool isMeasurementMetricUnit(OxaUnit::BuiltinUnits unit)
{
    return unit == OxaUnit::kMillimeters || unit == OxaUnit::kMeters || unit == OxaUnit::kCentimeters;
}

// Paper is measured in inches or millimetres: only a change of system changes its size.
double paperFactor(OxaUnit::BuiltinUnits from, OxaUnit::BuiltinUnits to)
{
    const bool fromImperial = OxaUnit::isImperial(from);
    const bool toImperial = OxaUnit::isImperial(to);
    // Metres to millimetres stays within one system and gives 1.
    if (fromImperial == toImperial)
        return 1.0;
    // From imperial to metric an 11 inch edge becomes 11 * 25.4 = 279.4 mm; the way back divides
    // by the same number.
    return fromImperial ? kMmPerInch : 1.0 / kMmPerInch;
}

// Stores a converted text height in the drawing setup, but only when both given heights agree
// within tolerance and are above zero. With 0.125 for both and a change from imperial to metric,
// 3.175 is stored.
void convertTextHeight(OxaUnit::BuiltinUnits from, OxaUnit::BuiltinUnits to, double height1, double height2,
                       KoDbDatabase* db)
{
    const double tol = KoGeContext::gTol.equalPoint();
    // Written as a negated comparison so that a NaN is turned away too; height2 <= 0.0 would let
    // it through.
    if (std::fabs(height1 - height2) > tol || !(height2 > 0.0))
        return;
    double converted = height2;
    if (OxaUnit::isImperial(from) && !OxaUnit::isImperial(to))
        converted = height2 * kMmPerInch;
    else if (!OxaUnit::isImperial(from) && OxaUnit::isImperial(to))
        converted = height2 / kMmPerInch;
    // Without a change of system the height is the same as before, so neither the lock nor the
    // setup record is touched.
    if (std::fabs(converted - height2) <= tol)
        return;
    OxaDocLockWrite lock(db);
    // A drawing that cannot be locked keeps its old text height, and the rest of the run goes on.
    if (lock.lock(false) != Kova::eOk)
        return;
    OxaDbVarsDwgSetup* setup = nullptr;
    if (OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db) == Kova::eOk) {
        setup->setTextHeight(converted);
        setup->close();
    }
}

// The brackets of the run: a transaction, the graph's notifications held and anchor updates off.
// finish() ends them in line, every step taken whatever one throws, the first exception passed
// on; left by an exception before, the destructor takes the run back as best it can, since it
// may throw nothing out.
class ScalingBrackets {
public:
    // The anchor state is read in the initialiser list, before the body turns updates off; read
    // after that, it would no longer tell what to restore.
    ScalingBrackets(KoDbDatabase* db, OxaObjRelGraph* graph, OxaBaseServices* base)
        : m_manager(db->transactionManager()), m_graph(graph), m_base(base),
          m_anchorsWereOff(base->isAnchorUpdateDisabled())
    {
        m_manager->startTransaction();
        m_graph->pushSuppressNotification();
        m_base->setDisableAnchorUpdate(true);
    }
    ~ScalingBrackets()
    {
        if (m_open)
            (void)undo(false);
    }
    ScalingBrackets(const ScalingBrackets&) = delete;
    ScalingBrackets& operator=(const ScalingBrackets&) = delete;
    // Ends the run: kept, or (a run that cannot finish) taken back rather than left half scaled.
    void finish(bool keep)
    {
        if (const std::exception_ptr thrown = undo(keep))
            std::rethrow_exception(thrown);
    }

private:
    std::exception_ptr undo(bool keep)
    {
        // Cleared before a step can throw, so that the destructor does not undo the run a second
        // time after finish().
        m_open = false;
        std::exception_ptr first;
        // The transaction ends first, while anchor updates and graph notifications are still held,
        // so its commit or abort runs under the same conditions as the scaling did.
        kohost::keepFirstThrow(first, [&] {
            if (keep)
                m_manager->endTransaction();
            else
                m_manager->abortTransaction();
        });
        // Left off for an operation around the run that holds them off (a reference edit).
        kohost::keepFirstThrow(first, [&] { m_base->setDisableAnchorUpdate(m_anchorsWereOff); });
        kohost::keepFirstThrow(first, [&] { m_graph->popSuppressNotification(); });
        return first;
    }

    bool m_open = true;
    KoDbTransactionManager* m_manager;
    OxaObjRelGraph* m_graph;
    OxaBaseServices* m_base;
    const bool m_anchorsWereOff;
};

// Sorts the block table into the blocks to scale and the layouts other than model space.
Kova::ErrorStatus sortBlocks(KoDbDatabase* db, KoDbObjectIdArray& blocks, KoDbObjectIdArray& layouts)
{
    KoDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KoDb::kForRead) != Kova::eOk)
        return Kova::eOk; // no definitions and no layouts to scale; the rest goes on
    KoDbBlockTableIterator* it = nullptr;
    const Kova::ErrorStatus es = table->newIterator(it, true, true);
    if (es != Kova::eOk || !it) {
        table->close();
        return es != Kova::eOk ? es : Kova::eInvalidInput;
    }
    for (; !it->done(); it->step()) {
        KoDbBlockTableRecord* record = nullptr;
        // A record that cannot be opened is reported and lands in neither list; the walk goes on.
        if (Kova::ErrorStatus rs = it->getRecord(record, KoDb::kForRead); rs != Kova::eOk) {
            Oxa::rxErrorMsg(rs);
            continue;
        }
        const KoDbObjectId id = record->objectId();
        // Model space is a layout as well but goes into neither list, since scaleModelSpace deals
        // with it separately. Putting it among the layouts would scale it again, by the paper
        // factor.
        if (!record->isLayout())
            blocks.append(id);
        else if (!kohost::equalsNoCase(record->name(), KOVA_MODEL_SPACE))
            layouts.append(id);
        record->close();
    }
    // The iterator is deleted before the table it walks is closed.
    delete it;
    table->close();
    return Kova::eOk;
}

void scaleBlockDefinitions(KoDbDatabase* db, const KoDbObjectIdArray& blocks, const OxaScaleInfo& info)
{
    KoDbObjectIdArray ids;
    for (int i = 0; i < blocks.length(); ++i) {
        KoDbBlockTableRecord* block = nullptr;
        if (Kova::ErrorStatus es = kodbOpenObject(block, blocks[i], KoDb::kForRead); es != Kova::eOk) {
            Oxa::rxErrorAlert(es);
            continue;
        }
        // Annotative definitions are drawn at the annotation scale's size, not the unit's.
        if (OxaAnnotationUtil::isBlockDefAnnotative(block)) {
            block->close();
            continue;
        }
        // The block record goes into the list ahead of its entities, and one call after the loop
        // scales everything gathered from all the blocks.
        ids.append(blocks[i]);
        const KoDbObjectIdArray& entities = block->entityIds();
        for (int j = 0; j < entities.length(); ++j)
            if (!entities[j].isErased())
                ids.append(entities[j]);
        block->close();
    }
    OxaDbVarsDwgSetup::unitScaleObjects(ids, info, db, true, true);
}

void scaleModelSpace(KoDbDatabase* db, OxaAppEditorServices* services, const OxaScaleInfo& info)
{
    KoDbBlockTableRecord* model = Oxa::openModelSpaceBlock(KoDb::kForRead, db);
    if (!model)
        return;
    Oxa::koutPrintf(resModule(), kMsgScalingModelSpace);
    // Without editor services nothing is collected, and the scaling call gets an empty list.
    KoDbObjectIdArray ids;
    if (services)
        services->collectBlkEnts(model, ids, true);
    model->close();
    OxaDbVarsDwgSetup::unitScaleObjects(ids, info, db, true, true);
}

// Materials that cannot be opened are passed over.
void scaleMaterials(KoDbDatabase* db, double factor)
{
    KoDbObjectPointer<KoDbDictionary> materials(db->materialDictionaryId(), KoDb::kForRead);
    if (materials.openStatus() != Kova::eOk)
        return;
    std::unique_ptr<KoDbDictionaryIterator> it(materials->newIterator());
    // The test of the pointer covers an iterator that could not be made; the materials then stay
    // as they are.
    for (; it && !it->done(); it->next()) {
        KoDbObject* object = nullptr;
        if (it->getObject(object, KoDb::kForWrite) != Kova::eOk)
            continue;
        // An entry of another class is closed again without being scaled.
        if (KoDbMaterial* material = KoDbMaterial::cast(object))
            OxaDbVarsDwgSetup::unitScaleKoDbMaterial(material, factor);
        object->close();
    }
}

void scaleLayouts(KoDbDatabase* db, OxaAppEditorServices* services, const KoDbObjectIdArray& layouts,
                  const OxaScaleInfo& info)
{
    for (int i = 0; i < layouts.length(); ++i) {
        KoDbBlockTableRecord* layout = nullptr;
        if (kodbOpenObject(layout, layouts[i], KoDb::kForRead) != Kova::eOk)
            continue;
        Oxa::koutPrintf(resModule(), kMsgScalingLayout);
        // Viewports are collected apart from the other entities and scaled in a call of their own,
        // after them and by the same paper scale.
        KoDbObjectIdArray entities, viewports;
        if (services)
            services->collectPaperSpaceBlkEnts(layout, entities, viewports, true);
        layout->close();
        OxaDbVarsDwgSetup::unitScaleObjects(entities, info, db, true, true);
        OxaDbVarsDwgSetup::unitScaleObjects(viewports, info, db, true, true);
    }
}

} // namespace

Kova::ErrorStatus unitScaleDrawing(OxaUnit::BuiltinUnits fromUnit, OxaUnit::BuiltinUnits toUnit, double,
                                   double, double textHeight1, double textHeight2, bool scalePaperSpace,
                                   KoDbDatabase* db)
{
    if (!db)
        return Kova::eInvalidInput;
    // The same unit on both sides is a success with nothing done: no transaction is started and no
    // message printed.
    if (fromUnit == toUnit)
        return Kova::eOk;
    OxaBaseServices* base = OxaBaseServices::service();
    OxaObjRelGraph* graph = base ? base->objRelGraph(db) : nullptr;
    if (!graph)
        return Kova::eInvalidInput;

    const OxaScaleInfo drawingScale(fromUnit, toUnit, db);
    const double paper = paperFactor(fromUnit, toUnit);
    const OxaScaleInfo paperScale(paper);
    OxaAppEditorServices* services = base->editorServices();

    // A watcher that throws as the scaled drawing is kept does not stop the rest of the run
    // from following it; its exception is passed on at the end.
    std::exception_ptr thrown;
    {
        ScalingBrackets brackets(db, graph, base);
        // Inside the run's transaction: a run that fails takes the text height back too.
        convertTextHeight(fromUnit, toUnit, textHeight1, textHeight2, db);
        Oxa::koutPrintf(resModule(), kMsgScalingDrawing);

        Oxa::koutPrintf(resModule(), kMsgScalingObjects);
        KoDbObjectIdArray objects;
        graph->getObjectsOfType(OxaDbObject::desc(), objects, false, true);
        OxaDbVarsDwgSetup::unitScaleObjects(objects, drawingScale, db, true, true);

        KoDbObjectIdArray blocks, layouts;
        if (Kova::ErrorStatus es = sortBlocks(db, blocks, layouts); es != Kova::eOk) {
            Oxa::rxErrorAlert(es);
            // The run is taken back explicitly, so the objects scaled above return to their old
            // size. An exception from one of the closing steps still reaches the caller this way,
            // which the destructor would swallow.
            brackets.finish(false);
            return Kova::eInvalidInput;
        }
        scaleBlockDefinitions(db, blocks, drawingScale);
        scaleModelSpace(db, services, drawingScale);
        // Materials are scaled by a single number, for which the x factor is used.
        scaleMaterials(db, drawingScale.xFactor());

        // Between metres and millimetres the paper factor is 1, so the layouts are kept even when
        // scalePaperSpace is true.
        if (!scalePaperSpace || std::fabs(paper - 1.0) <= 1e-8)
            Oxa::koutPrintf(resModule(), kMsgLayoutsKept);
        else
            scaleLayouts(db, services, layouts, paperScale);
        kohost::keepFirstThrow(thrown, [&] { brackets.finish(true); });
    }

    // Set after the brackets have ended, so the failure return above leaves the setting untouched.
    // Millimetres to an imperial unit gives kEnglish; metres to millimetres changes nothing.
    if (OxaUnit::isImperial(fromUnit) && isMeasurementMetricUnit(toUnit))
        db->setMeasurement(KoDb::kMetric);
    else if (isMeasurementMetricUnit(fromUnit) && OxaUnit::isImperial(toUnit))
        db->setMeasurement(KoDb::kEnglish);

    kohost::keepFirstThrow(thrown, [&] { OxaSpatialTreeTransSpatial::updateSpatialTreeOnUnitChange(db); });
    // If both ending the run and updating the tree threw, the exception from ending the run is the
    // one passed on.
    if (thrown)
        std::rethrow_exception(thrown);
    return Kova::eOk;
}

Kova::ErrorStatus unitScaleDrawing(OxaUnit::BuiltinUnits fromUnit, OxaUnit::BuiltinUnits toUnit,
                                   bool scalePaperSpace, KoDbDatabase* db)
{
    // The heights of -1.0 agree with each other but are not above zero, so convertTextHeight
    // returns without touching the setup.
    return unitScaleDrawing(fromUnit, toUnit, 1.0, 1.0, -1.0, -1.0, scalePaperSpace, db);
}

} // namespace Oxau
