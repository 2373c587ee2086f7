// The explode stream: records what an entity displays as plain host entities (lines,
// polylines, arcs, circles, solids, texts, block references) outside any database, in an
// entity list its creator owns, then adds them to a block. Product entities reached while an
// entity draws (another entity it shows) are not flattened: a copy of each is recorded, so
// that it can be exploded in turn. Working on a drawing and its working copy, the stream
// draws from the source and writes into the target: the identifier mapping translates the
// blocks it references, and layers and linetypes are taken by name in the target.
#pragma once

#include "OxaRefPtr.h"
#include "OxaStreamKova.h"
#include "db/KoDbAnnotationScale.h"
#include "ge/KoArray.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class KoDbBlockReference;
class KoDbBlockTable;
class OxaExportToMorvikMappings;
namespace Oxa {
class DrawOrderPlacements;
}

using OxaEntityPtrArray = KoArray<KoDbEntity*>;

class OXABASE_EXPORT OxaStreamObjExplode : public OxaStreamKova {
    KORX_DECLARE(OxaStreamObjExplode);

    // The list is filled by the stream; the mapping may be null.
    OxaStreamObjExplode(KoDbDatabase* db, OxaEntityPtrArray* entities,
                        OxaExportToMorvikMappings* mapping = nullptr);
    ~OxaStreamObjExplode() override;

    // With maintained properties, an object drawn into a block of its own keeps its
    // properties on the block reference: the graphics in the block are on layer "0" and "by
    // block". Otherwise each entity carries the properties it was drawn with.
    void setIsMaintainProperties(bool maintain) { m_maintainProps = maintain; }
    bool isMaintainProperties() const { return m_maintainProps; }
    // Deletes the recorded entities that were not added and empties the list.
    void resetEntArrays();
    // The same as pushViewDir/popViewDir, named for the explode.
    void pushViewDir(const KoGeVector3d& dir) { OxaStreamKova::pushViewDir(dir); }
    void popViewDir() { OxaStreamKova::popViewDir(); }
    // The viewport the graphics are made for, and its annotation scale (null: none).
    void setViewportId(KoDbObjectId viewport) { m_viewportId = viewport; }
    KoDbObjectId viewportId() const { return m_viewportId; }
    void setAnnotationScale(const OxaRefPtr<KoDbAnnotationScale>& scale) { m_annotationScale = scale; }
    void setAnnotationScale(std::nullptr_t) { m_annotationScale.reset(); }
    const OxaRefPtr<KoDbAnnotationScale>& annotationScale() const { return m_annotationScale; }
    // Applied to every recorded entity after the pushed transforms (for a block of one object:
    // the inverse of its placement).
    void setLocalTransform(const KoGeMatrix3d& xform) { setLocalXform(xform); }
    // The source references through which the entity is seen, outermost first.
    KoDbObjectIdArray& sourceRefPath() { return m_sourceRefPath; }

    // Makes the recorded entities resident in the block (of the target drawing) and appends
    // every block reference among them to collectedRefs; the list is empty afterwards. With a
    // null block the entities go into a new anonymous block of the target, and the list holds
    // one new block reference to it (not resident, its properties those of the object), whose
    // id block receives. db becomes the drawing that received the entities. Status 3 for a
    // target that cannot be had, or the block's open status.
    Kova::ErrorStatus addExplodedEntsToSpaceAndCollectBlockRefs(KoDbObjectId& block,
                                                                KoDbObjectIdArray& collectedRefs,
                                                                KoDbDatabase*& db);
    // While given, the target's block table open for write, which takes the new anonymous blocks
    // without an open and a close of its own for each.
    void setBlockTable(KoDbBlockTable* table) { m_blockTable = table; }

    // What replaces an object in its block is placed in the draw order through the batch while
    // one is given (the caller applies it), else at once.
    void setDrawOrderPlacements(Oxa::DrawOrderPlacements* batch) { m_drawOrder = batch; }

    // Gives the recorded entities of the list the properties they were drawn with, taken by
    // name in the drawing, while they stay in the list (for an explode that hands them out).
    void applyRecordedProperties(KoDbDatabase* db);

    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamPolygonWcs(const KoGePoint3d* points, int count) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;
    void streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal, const KoGeVector3d& direction,
                       double height, const std::wstring& string) override;
    void streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform) override;
    void streamEntity(KoDbEntity* entity) override;
    // A product entity below the top one is recorded as a transformed copy.
    Kova::ErrorStatus stream(KoDbEntity* entity, bool pushProps = true) override;

private:
    struct PropertySet;
    struct Pending;
    // What a recorded entity's maker knows of it: a block reference, an entity that owns none
    // (a line, a solid, a text), or just not a reference.
    enum class Made : std::uint8_t { kUnknown, kReference, kPlain, kOther };
    void record(KoDbEntity* entity, bool ownProperties = false, Made made = Made::kUnknown);
    // The set of the properties in force, shared by what is recorded while they stay the same.
    std::size_t currentSet();
    // A new set of those properties, in the room of one no longer used.
    std::size_t addSet(const OxaStreamProperties& props);
    KoDbDatabase* targetDatabase() const;
    void applyProperties(KoDbEntity* entity, PropertySet& set, KoDbDatabase* target, bool byBlock,
                         Made made = Made::kUnknown) const;
    // The same for a pending entity as it is added.
    void applyPendingProperties(const Pending& p, KoDbDatabase* target, bool byBlock);
    void lookUpRecords(PropertySet& set, KoDbDatabase* target) const;
    // The sets are no longer used; the last is kept for the next set of the same properties.
    void retireSets();
    // What is "by block" in p (layer "0" among them) takes the properties of the block drawn as its
    // entities around it, as its display would; outside one, p stays.
    void resolveByBlock(OxaStreamProperties& p) const;
    // Properties of a block drawn as its entities, while its entities are recorded.
    class Enclosing;
    // kind 0 a layer, 1 a linetype.
    KoDbObjectId symbolId(int kind, const std::wstring& name, KoDbDatabase* target) const;
    void placeAtObject(KoDbObjectId block, const KoDbObjectIdArray& made) const;

    OxaEntityPtrArray* m_entities;
    OxaExportToMorvikMappings* m_mapping;
    Oxa::DrawOrderPlacements* m_drawOrder = nullptr;
    KoDbBlockTable* m_blockTable = nullptr;
    bool m_maintainProps = false;
    KoDbObjectId m_viewportId;
    OxaRefPtr<KoDbAnnotationScale> m_annotationScale;
    KoDbObjectIdArray m_sourceRefPath;
    std::vector<Pending> m_pending;
    // What addExplodedEntsToSpaceAndCollectBlockRefs takes over, kept for its room.
    std::vector<Pending> m_taken;
    // What the pending entities were recorded with (nearly all of an object's graphics share one):
    // the first m_setCount. Those past them keep their room for the sets of the objects that follow;
    // while m_hasSpareSet the first is the set last retired, which the next object mostly has too.
    std::vector<PropertySet> m_sets;
    std::size_t m_setCount = 0;
    bool m_hasSpareSet = false;
    // Whether the spare set is the one in force at m_currentStamp.
    bool m_spareInForce = false;
    static constexpr std::size_t kNoSet = ~std::size_t{0};
    std::size_t m_currentSet = kNoSet;
    std::uint64_t m_currentStamp = 0;
    // The properties of the blocks being drawn as their entities, innermost last, each resolved
    // against the one around it.
    std::vector<OxaStreamProperties> m_enclosing;
    // The properties of the object last streamed at the top, for the reference to its block.
    std::optional<OxaStreamProperties> m_objectProps;
    // Layers [0] and linetypes [1] of m_symbolsDb by name, each with the round it was last found
    // to hold the name in: a record kept is asked again once in every round (an add of what was
    // recorded), so that one renamed meanwhile is not found under its old name.
    mutable KoDbDatabase* m_symbolsDb = nullptr;
    struct KnownSymbol {
        KoDbObjectId id;
        std::uint64_t checked = 0;
    };
    mutable std::unordered_map<std::wstring, KnownSymbol> m_symbols[2];
    std::uint64_t m_round = 0;
    // The name last looked up of each kind, and its record.
    mutable std::wstring m_lastName[2];
    mutable KnownSymbol m_last[2];
    // A plain entity as it is made, and one that took the properties of a set as a plain entity
    // made takes them (m_like), from the records and values the setters were given: the entities
    // as made that are to take the same take its properties by a copy rather than each through
    // the setters' checks, also in later rounds.
    std::unique_ptr<KoDbEntity> m_asMade, m_like;
    std::uint64_t m_likeRound = 0;
    std::size_t m_likeSet = kNoSet;
    KoDbDatabase* m_likeTarget = nullptr;
    bool m_likeByBlock = false;
    KoDbObjectId m_likeLayer, m_likeLinetype;
    bool m_likeLayerHidden = false;
    std::uint32_t m_likeColor = 0;
    double m_likeLinetypeScale = 0;
    KoDb::LineWeight m_likeLineWeight = KoDb::kLnWtByLayer;
    bool m_likeChanges = false;
};
