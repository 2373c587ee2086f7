/*
 * Attaches annotation behaviour to database objects through protocol extensions registered on
 * their class descriptors. Scale contexts are handled as a list of names: each change reads the
 * whole list, edits it and writes it back, comparing names without regard to case. Block
 * references get their own annotative extension, which answers from the block they refer to.
 * Registration must run before a lookup can find these extensions, and a host area owns them until
 * it is destroyed.
 */
#include "db/KoDbObjectContextPE.h"

#include "KoDbInternal.h"
#include "KoHost.h"
#include "KoText.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbAnnotative.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectContext.h"
#include "db/entities/KoDbBlockReference.h"

#include <algorithm>
#include <memory>

KORX_DEFINE(KoDbAnnotativeObjectPE, KoRxObject)
KORX_DEFINE(KoDbObjectContextPE, KoRxObject)

bool KoDbAnnotativeObjectPE::annotative(const KoDbObject* obj) const { return kodbIsAnnotative(obj); }

Kova::ErrorStatus KoDbAnnotativeObjectPE::setAnnotative(KoDbObject* obj, bool annotative)
{
    return kodbSetAnnotative(obj, annotative);
}

// Returns null for a null object, and also when the object's query yields no such extension.
KoDbObjectContextPE* KoDbObjectContextPE::getObjectContextPE(const KoRxObject* obj)
{
    return obj ? KoDbObjectContextPE::cast(obj->queryX(KoDbObjectContextPE::desc())) : nullptr;
}

bool KoDbObjectContextPE::supportsCollection(const KoDbObject* obj, const wchar_t* collectionName) const
{
    return obj && collectionName && kohost::equalsNoCase(collectionName, kodbAnnotationScaleCollectionName());
}

namespace {

std::wstring nameOf(const KoDbAnnotationScale& scale)
{
    std::wstring name;
    scale.getName(name);
    return name;
}

} // namespace

bool KoDbObjectContextPE::hasContext(const KoDbObject* obj, const KoDbAnnotationScale& context) const
{
    const std::wstring name = nameOf(context);
    const std::vector<std::wstring> names = contextNames(obj);
    return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return kohost::equalsNoCase(n, name); });
}

Kova::ErrorStatus KoDbObjectContextPE::addContext(KoDbObject* obj, const KoDbAnnotationScale& context, KoDbDatabase* db)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    const std::wstring name = nameOf(context);
    if (name.empty())
        return Kova::eInvalidInput;
    std::vector<std::wstring> names = contextNames(obj);
    // A scale already present counts as success and nothing is written. With "A" in the list,
    // adding "a" leaves the list as it was.
    if (std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return kohost::equalsNoCase(n, name); }))
        return Kova::eOk;
    names.push_back(name);
    return kodbSetObjectContextNames(obj, names, db);
}

Kova::ErrorStatus KoDbObjectContextPE::removeContext(KoDbObject* obj, const KoDbAnnotationScale& context)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    const std::wstring name = nameOf(context);
    std::vector<std::wstring> names = contextNames(obj);
    // Moves the names to keep to the front and returns the new logical end. For {"A", "B", "C"}
    // and "b", "A" and "C" stay and one slot is left to erase. If nothing matched, the result
    // equals end() and the object is not written.
    const auto end = std::remove_if(names.begin(), names.end(),
                                    [&](const std::wstring& n) { return kohost::equalsNoCase(n, name); });
    if (end == names.end())
        return Kova::eKeyNotFound;
    names.erase(end, names.end());
    return kodbSetObjectContextNames(obj, names, nullptr);
}

Kova::ErrorStatus KoDbObjectContextPE::addCurrentContext(KoDbObject* obj, const wchar_t* collectionName,
                                                         KoDbDatabase* db)
{
    if (!obj)
        return Kova::eNullObjectPointer;
    // The object's own database wins; the db argument counts only for an object that is not in a
    // database yet.
    KoDbDatabase* owner = obj->database() ? obj->database() : db;
    if (!owner)
        return Kova::eNoDatabase;
    // A null or unknown collection name gives a null collection here, reported below as invalid
    // input.
    KoDbObjectContextCollection* collection =
        owner->objectContextManager() ? owner->objectContextManager()->contextCollection(collectionName) : nullptr;
    if (!collection)
        return Kova::eInvalidInput;
    // The collection hands over a scale that must be deleted, so it is held here for every return
    // path.
    std::unique_ptr<KoDbAnnotationScale> current(collection->currentContext());
    if (!current)
        return Kova::eNotApplicable;
    return addContext(obj, *current, owner);
}

std::vector<std::wstring> KoDbObjectContextPE::contextNames(const KoDbObject* obj) const
{
    return kodbObjectContextNames(obj);
}

namespace {

// A reference is annotative when its block is.
class KoDbBlockRefAnnotativePE : public KoDbAnnotativeObjectPE {
public:
    bool annotative(const KoDbObject* obj) const override
    {
        const auto* ref = KoDbBlockReference::cast(obj);
        // Anything that is not a block reference falls back to the general test.
        if (!ref)
            return KoDbAnnotativeObjectPE::annotative(obj);
        return kodbIsAnnotative(kohost::peek<KoDbBlockTableRecord>(ref->blockTableRecord()));
    }
    // The state is derived from the block, so it cannot be set on a single reference.
    Kova::ErrorStatus setAnnotative(KoDbObject*, bool) override { return Kova::eNotApplicable; }
};

// Owns the extension objects, while the class descriptors are given only raw pointers. The
// destructor body runs before the members are destroyed, so the descriptors drop their entries
// while the objects still exist. A null object means registration never took place and there is
// nothing to remove.
struct ObjectContextPEArea : kohost::KoHostArea {
    ~ObjectContextPEArea() override
    {
        if (!object)
            return;
        KoDbObject::desc()->delX(KoDbAnnotativeObjectPE::desc());
        KoDbObject::desc()->delX(KoDbObjectContextPE::desc());
        KoDbBlockReference::desc()->delX(KoDbAnnotativeObjectPE::desc());
    }
    std::unique_ptr<KoDbAnnotativeObjectPE> object;
    std::unique_ptr<KoDbBlockRefAnnotativePE> blockRef;
    std::unique_ptr<KoDbObjectContextPE> contexts;
};

} // namespace

namespace kohost {

void registerObjectContextPEs()
{
    ObjectContextPEArea& a = KoHost::instance().area<ObjectContextPEArea>();
    // Makes repeated calls harmless: the first extension doubles as the mark that registration was
    // done.
    if (a.object)
        return;
    a.object = std::make_unique<KoDbAnnotativeObjectPE>();
    a.blockRef = std::make_unique<KoDbBlockRefAnnotativePE>();
    a.contexts = std::make_unique<KoDbObjectContextPE>();
    KoDbObject::desc()->addX(KoDbAnnotativeObjectPE::desc(), a.object.get());
    // Uses the same protocol key as the line above but on the more derived class, so both entries
    // need their own removal in the area's destructor.
    KoDbBlockReference::desc()->addX(KoDbAnnotativeObjectPE::desc(), a.blockRef.get());
    KoDbObject::desc()->addX(KoDbObjectContextPE::desc(), a.contexts.get());
}

} // namespace kohost
