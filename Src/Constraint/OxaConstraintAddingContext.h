// The state of the host constraint command in progress, as far as the product's objects are
// concerned: the kind of command and constraint, the pick under way (vertex or edge, where,
// how often TAB was pressed), the parts picked so far and the constraints added only for the
// time of the command. The sibling modules read it and add their rules through it.
#pragma once

#include "App/OxaCoreExport.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>
#include <unordered_map>

class KoDbEntity;

class OXACORE_EXPORT OxaConstraintAddingContext {
public:
    enum ESubentSelectingMode { kSelectingNone = 0, kSelectingVertex = 1, kSelectingEdge = 2 };
    enum EConstraintCommandType {
        kCommandTypeNotSet = -1,
        kNoConstraintCommand = 0,
        kGeomConstraintCommand = 1,
        kDimConstraintCommand = 2,
        kAutoConstrainCommand = 3,
    };
    enum GeomConstraintAddingType {
        kGeomNotSet = -1,
        kGeomNone = 0,
        kGeomHorizontal,
        kGeomVertical,
        kGeomPerpendicular,
        kGeomTangent,
        kGeomParallel,
        kGeomSmooth,
        kGeomCoincident,
        kGeomCollinear,
        kGeomConcentric,
        kGeomSymmetric,
        kGeomEqual,
        kGeomFix,
    };
    enum DimConstraintAddingType {
        kDimNotSet = -1,
        kDimNone = 0,
        kDimLinear,
        kDimAligned,
        kDimHorizontal,
        kDimVertical,
        kDimAngular,
        kDimRadius,
        kDimDiameter,
    };
    // Whether a rule accepts a part; every rule of a kind must accept it.
    typedef bool (*SubentRule)(const KoDbEntity* entity, const KoDbSubentId& subent,
                               const OxaConstraintAddingContext* context);

    virtual ~OxaConstraintAddingContext();

    static OxaConstraintAddingContext* instance();
    // Back to the state of a new command; the rules and the selectable cache stay.
    static void init();
    void doInit();

    // Setting the command type resets both adding types to none.
    static void setConstraintCommandType(EConstraintCommandType type);
    static EConstraintCommandType getConstraintCommandType();
    static void setGeomConstraintAddingType(GeomConstraintAddingType type);
    static GeomConstraintAddingType getGeomConstraintAddingType();
    static void setDimConstraintAddingType(DimConstraintAddingType type);
    static DimConstraintAddingType getDimConstraintAddingType();

    static void setSelectingPointWhileAddingConstraint(const KoGePoint3d& point);
    static KoGePoint3d getSelectingPointWhileAddingConstraint();
    static void setSubentSelectingMode(ESubentSelectingMode mode);
    static ESubentSelectingMode getSubentSelectingMode();

    // On: the selectable test becomes a rule of the base library's valid parts. Off: the
    // selecting mode goes back to none and the rule goes. The cache is cleared either way.
    static void setIsSelectingSubentityForAddingConstraint(bool on);
    static bool isSelectingSubentityForAddingConstraint();
    static void addCallBackFuncToCheckSubentIsSelectable();
    static void removeCallBackFuncToCheckSubentIsSelectable();

    // The TAB count; each change clears the selectable cache.
    static void resetSubEntityTabMode();
    static void increaseSubEntityTabMode();
    static void setSubEntityTabMode(int count);
    // The count modulo n (the count itself for n = 0).
    static int getSubEntityTabMode(int n);

    static void addSelectedSubent(const KoDbFullSubentPath& path);
    static void clearSelectedSubents();
    // False when nothing was picked; otherwise appends every pick to paths.
    static bool getAllSelectedSubents(KoArray<KoDbFullSubentPath>& paths);
    // The first (second) pick; true when there is one and it names a part.
    static bool getFirstSelectedSubent(KoDbFullSubentPath& path);
    static bool getSecondSelectedSubent(KoDbFullSubentPath& path);

    // Node ids of the constraints that live only while the command runs.
    static void addTemporaryConstraint(unsigned int id);
    static void removeTemporaryConstraint(unsigned int id);
    static int countOfTemporaryConstraints();
    // 0 for an index outside the list.
    static unsigned int getTemporaryConstraint(int i);
    // Deletes the temporary constraints from the model-space XY group of the working drawing.
    static void clearTemporaryConstraint();
    // With two parts of two different product objects picked, fixes the first one for the time
    // of the command.
    static void addTempFixConstraintOnFirstSubent();

    static void addRuleOfSelectableOnSubent(SubentRule rule);
    static void removeRuleOfSelectableOnSubent(SubentRule rule);
    static void addRuleOfDisplaySubent(SubentRule rule);
    static void removeRuleOfDisplaySubent(SubentRule rule);

    // Every selectable rule accepts the part (answers cached until the TAB count or the
    // selecting flag changes); false for an entity without a valid id.
    static bool isSubentSelectable(const KoDbEntity* entity, KoDbSubentId subent);
    // Every display rule accepts the part; false for an entity without a valid id.
    static bool isDisplaySubentForSubent(const KoDbEntity* entity, KoDbSubentId subent);

    static void resetSubentSelectableCache();
    static void cacheSubentSelectable(const KoDbEntity* entity, KoDbSubentId subent, bool selectable);
    static bool getSubentSelectableInCache(const KoDbEntity* entity, KoDbSubentId subent, bool& selectable);

private:
    OxaConstraintAddingContext();
    OxaConstraintAddingContext(const OxaConstraintAddingContext&) = delete;
    OxaConstraintAddingContext& operator=(const OxaConstraintAddingContext&) = delete;

    // A vertex and an edge of one index are different parts: the type is in the key.
    static std::uint64_t cacheKey(KoDbSubentId subent);

    int m_tabCount = 0;
    ESubentSelectingMode m_selectingMode = kSelectingNone;
    EConstraintCommandType m_commandType = kCommandTypeNotSet;
    bool m_selecting = false;
    KoGePoint3d m_selectingPoint;
    GeomConstraintAddingType m_geomType = kGeomNotSet;
    DimConstraintAddingType m_dimType = kDimNotSet;
    KoArray<SubentRule> m_selectableRules;
    KoArray<SubentRule> m_displayRules;
    KoArray<KoDbFullSubentPath> m_selected;
    KoArray<unsigned int> m_temporary;
    std::unordered_map<std::uint64_t, std::unordered_map<std::uint64_t, bool>> m_cache;
};
