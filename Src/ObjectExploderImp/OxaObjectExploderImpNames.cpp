// Symbol names for file versions before 2000: no blanks, at most maxNameLength characters, and
// names that became equal (ignoring case) told apart by "~<n>" suffixes.
#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"

#include <memory>

namespace {

// Guards the renaming of one name; far more than any table holds.
constexpr int kMaxRenamings = 32767;

bool sameName(const OxaRmCString& a, const OxaRmCString& b) { return a.CompareNoCase(b.GetString()) == 0; }

// Cuts the name, never the suffix, to make room: with a limit of 20 and k = 1 at most 18
// characters are kept before "~1". If the limit leaves no room for the name, the suffix stands
// alone.
OxaRmCString withSuffix(const OxaRmCString& name, int k, int limit)
{
    OxaRmCString suffix;
    suffix.Format(L"~%d", k);
    const int keep = limit - suffix.GetLength();
    return (keep > 0 ? name.Left(keep) : OxaRmCString()) + suffix;
}

// Takes out the blanks before cutting, so they do not use up the limit: "A B" becomes "AB". An
// empty name stays empty.
OxaRmCString squeezed(const OxaRmCString& name, int limit)
{
    OxaRmCString s = name;
    s.Remove(L' ');
    // A name of blanks only is legal but would become no name, which no table takes.
    if (s.IsEmpty() && !name.IsEmpty())
        s = L"_";
    return s.GetLength() > limit ? s.Left(limit) : s;
}

// The entry at self is left out because it still holds the old name that the candidate is to
// replace.
bool equalsAnyOther(const OxaRmCStringArray& names, int self, const OxaRmCString& candidate)
{
    for (int i = 0; i < names.GetSize(); ++i)
        if (i != self && sameName(names[i], candidate))
            return true;
    return false;
}

// Every later name equal to an earlier one gets the earlier one's text with a numbered suffix;
// the number grows until the new name equals no other name of the list.
void makeUnique(OxaRmCStringArray& names, int limit)
{
    for (int i = 0; i < names.GetSize(); ++i) {
        // The counter lives as long as one base name, so "Plan", "plan", "PLAN" become "Plan",
        // "Plan~1", "Plan~2" without trying ~1 twice.
        int k = 1;
        const OxaRmCString base = names[i];
        for (int j = i + 1; j < names.GetSize(); ++j) {
            if (!sameName(names[j], base))
                continue;
            OxaRmCString candidate;
            // Looks at the whole list, not just the names before j: in "A", "A", "A~1" the second
            // entry must skip "~1", which the third already has, and becomes "A~2".
            do
                candidate = withSuffix(base, k++, limit);
            while (equalsAnyOther(names, j, candidate) && k <= kMaxRenamings);
            names[j] = candidate;
        }
    }
}

} // namespace

// Squeezes every name first and then settles clashes from front to back, so the earliest of
// several equal names keeps its text. newNames[i] belongs to names[i], which shortenSymbolNames
// relies on. newNames is emptied before names is read, so the two must be different lists.
Kova::ErrorStatus OxaObjectExploderImp::shortenNames(const OxaRmCStringArray& names, OxaRmCStringArray& newNames)
{
    const int m = maxNameLength;
    newNames.RemoveAll();
    for (int i = 0; i < names.GetSize(); ++i)
        newNames.Add(squeezed(names[i], m));
    if (newNames.GetSize() != names.GetSize())
        return Kova::eInvalidInput;
    // Only earlier names are compared, since those are final by now. "Wall", "wall", "WALL" end as
    // "Wall", "wall~1", "WALL~1~2": the third first becomes "WALL~1", meets the second, and gets
    // the next suffix on top.
    for (int i = 1; i < newNames.GetSize(); ++i) {
        // Suffixes pile up: a renamed name that meets a further equal one is renamed again.
        for (int r = 0;;) {
            bool clash = false;
            for (int j = 0; j < i && !clash; ++j)
                clash = sameName(newNames[i], newNames[j]);
            if (!clash)
                break;
            // Ends the search with an error instead of looping on when no free name turns up.
            if (++r > kMaxRenamings)
                return Kova::eInvalidInput;
            newNames[i] = withSuffix(newNames[i], r, m);
        }
    }
    return Kova::eOk;
}

// Changes the list in place and keeps 12 characters below maxNameLength: with 20 the limit is 8,
// and "Ground Floor" becomes "Ground F". Unlike squeezed, it leaves blanks in.
Kova::ErrorStatus OxaObjectExploderImp::shortenLayoutNames(OxaRmCStringArray& names)
{
    const int limit = maxNameLength - 12;
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i].GetLength() > limit)
            names[i] = names[i].Left(limit > 0 ? limit : 0);
    makeUnique(names, limit);
    return Kova::eOk;
}

// Several viewport records can carry one name and together form one arrangement, so shortenNames
// would tear them apart with suffixes. The work is done on the distinct names, and the result is
// then dealt out to the records.
Kova::ErrorStatus OxaObjectExploderImp::shortenViewportNames(const OxaRmCStringArray& names,
                                                             OxaRmCStringArray& shortNames)
{
    // Records that share a name keep sharing the short one.
    OxaRmCStringArray distinct;
    // For each record, the index of its name in distinct: "*Active", "*Active", "My View" give 0,
    // 0, 1 and come back as "*Active", "*Active", "MyView".
    std::vector<int> slot;
    for (int i = 0; i < names.GetSize(); ++i) {
        int found = -1;
        for (int d = 0; d < distinct.GetSize() && found < 0; ++d)
            if (sameName(distinct[d], names[i]))
                found = d;
        if (found < 0) {
            found = distinct.GetSize();
            distinct.Add(names[i]);
        }
        slot.push_back(found);
    }
    for (int d = 0; d < distinct.GetSize(); ++d)
        distinct[d] = squeezed(distinct[d], maxNameLength);
    // Only names that differed before can meet here, such as "A B" and "AB", which both squeeze to
    // "AB".
    makeUnique(distinct, maxNameLength);
    shortNames.RemoveAll();
    for (int s : slot)
        shortNames.Add(distinct[s]);
    return Kova::eOk;
}

// Adds each record's name and id at the same index. The lists are not emptied first, so callers
// must pass empty ones, and after an error they hold the records read up to then.
Kova::ErrorStatus OxaObjectExploderImp::getSymbolNamesAndIds(KoDbSymbolTable* table, OxaRmCStringArray& names,
                                                             KoDbObjectIdArray& ids)
{
    if (!table)
        return Kova::eNullObjectPointer;
    KoDbSymbolTableIterator* raw = nullptr;
    if (Kova::ErrorStatus es = table->newIterator(raw, true, true); es != Kova::eOk)
        return es;
    // Takes over the iterator, so the early returns inside the loop free it too.
    std::unique_ptr<KoDbSymbolTableIterator> it(raw);
    for (; !it->done(); it->step(true, true)) {
        KoDbObjectId id;
        if (Kova::ErrorStatus es = it->getRecordId(id); es != Kova::eOk)
            return es;
        if (id.isNull())
            return Kova::eNullObjectId;
        KoDbObjectPointer<KoDbSymbolTableRecord> record(id, KoDb::kForRead);
        if (record.openStatus() != Kova::eOk)
            return record.openStatus();
        std::wstring name;
        if (Kova::ErrorStatus es = record->getName(name); es != Kova::eOk)
            return es;
        names.Add(OxaRmCString(name));
        ids.append(id);
    }
    return Kova::eOk;
}

// Reads all names, works out all new ones, and only then touches the records, so a failure in the
// first two steps changes nothing. A failure while renaming returns its status without taking back
// the names already set.
Kova::ErrorStatus OxaObjectExploderImp::shortenSymbolNames(KoDbSymbolTable* table)
{
    try {
        OxaRmCStringArray names, newNames;
        KoDbObjectIdArray ids;
        if (Kova::ErrorStatus es = getSymbolNamesAndIds(table, names, ids); es != Kova::eOk)
            throw es;
        // The kind of table decides the rule: viewport records may go on sharing a name, all
        // others must end up with different ones.
        Kova::ErrorStatus es = KoDbViewportTable::cast(table) ? shortenViewportNames(names, newNames)
                                                              : shortenNames(names, newNames);
        if (es != Kova::eOk)
            throw es;
        // A record may be given the name a later record still has ("A B" becomes "AB" while
        // "AB" becomes "AB~1"): records whose name changes first step aside under a free name.
        for (int i = 0; i < ids.length(); ++i) {
            if (names[i] == newNames[i])
                continue;
            KoDbObjectPointer<KoDbSymbolTableRecord> record(ids[i], KoDb::kForWrite);
            if (record.openStatus() != Kova::eOk)
                throw record.openStatus();
            OxaRmCString aside;
            // The index makes each name set aside different from the others of this table.
            aside.Format(L"OxaRename~%d", i);
            if (es = record->setName(aside.GetString()); es != Kova::eOk)
                throw es;
        }
        // Sets every record, including those that did not step aside, for which it is the name
        // they already have.
        for (int i = 0; i < ids.length(); ++i) {
            KoDbObjectPointer<KoDbSymbolTableRecord> record(ids[i], KoDb::kForWrite);
            if (record.openStatus() != Kova::eOk)
                throw record.openStatus();
            if (es = record->setName(newNames[i].GetString()); es != Kova::eOk)
                throw es;
            if (!verbose)
                continue;
            // Names that differ at most in case are reported as kept, with one name; the others
            // are reported with the old and the new one.
            if (sameName(names[i], newNames[i]))
                Oxa::koutPrintf(GetOxaCoreAppName(), 12006, names[i].GetString());
            else
                Oxa::koutPrintf(GetOxaCoreAppName(), 12007, names[i].GetString(), newNames[i].GetString());
        }
    } catch (Kova::ErrorStatus es) {
        return es;
    }
    return Kova::eOk;
}

// Works through nine symbol tables in a fixed order and stops at the first that fails; tables
// already done keep their new names.
Kova::ErrorStatus OxaObjectExploderImp::shortenAllSymbolNames(KoDbDatabase* db)
{
    if (!db)
        return Kova::eNullObjectPointer;
    struct Table {
        KoDbObjectId id;
        unsigned int message;
    };
    // Each table is paired with the number of the heading printed before it when verbose is set,
    // so an entry must be moved or added as a pair.
    const Table tables[] = {{db->blockTableId(), 11997},    {db->dimStyleTableId(), 11998},
                            {db->layerTableId(), 11999},    {db->linetypeTableId(), 12000},
                            {db->regAppTableId(), 12001},   {db->textStyleTableId(), 12002},
                            {db->UCSTableId(), 12003},      {db->viewTableId(), 12005},
                            {db->viewportTableId(), 12004}};
    for (const Table& t : tables) {
        if (verbose)
            Oxa::koutPrintf(GetOxaCoreAppName(), t.message);
        // The table is only read; shortenSymbolNames opens the single records for writing.
        KoDbObjectPointer<KoDbSymbolTable> table(t.id, KoDb::kForRead);
        if (table.openStatus() != Kova::eOk)
            return table.openStatus();
        if (Kova::ErrorStatus es = shortenSymbolNames(table.object()); es != Kova::eOk)
            return es;
    }
    return Kova::eOk;
}
