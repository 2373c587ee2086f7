/*
 * Keeps fields, each an evaluator name, a code and a last value, as database objects in a
 * dictionary under their owner's extension dictionary, keyed by the property they fill. Setting,
 * evaluating and converting a field each push its value onto the owner through one helper, so the
 * text shown follows the field. Evaluators are functions in a map held by the host and looked up
 * by name during evaluation. The calls that work on a whole drawing gather the owners first and
 * open them one by one afterwards.
 */
#include "db/KoDbField.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbMText.h"
#include "entities/KoDbEntityFiling.h"
#include "db/entities/KoDbText.h"

#include "KoHost.h"

#include <algorithm>
#include <map>
#include <vector>

KORX_DEFINE_CREATABLE(KoDbField, KoDbObject, L"FIELD", nullptr)

KoDbField::KoDbField(const wchar_t* fieldCode) : m_code(fieldCode ? fieldCode : L"") {}

std::wstring KoDbField::evaluatorId() const
{
    assertReadEnabled();
    return m_evaluator;
}
KODB_TEXT_SETTER(KoDbField, setEvaluatorId, m_evaluator)

std::wstring KoDbField::fieldCode() const
{
    assertReadEnabled();
    return m_code;
}
KODB_TEXT_SETTER(KoDbField, setFieldCode, m_code)

std::wstring KoDbField::value() const
{
    assertReadEnabled();
    return m_value;
}
KODB_TEXT_SETTER(KoDbField, setValue, m_value)

template <class Io>
void KoDbField::fileFields(Io& io)
{
    // The order of these calls is the order of the strings in the filed data; swapping two would
    // put strings filed earlier into the wrong members.
    io(m_evaluator);
    io(m_code);
    io(m_value);
}

KOHOST_DWG_FILING(KoDbField, KoDbObject)

Kova::ErrorStatus KoDbField::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    f->writeString(1, m_evaluator);
    f->writeString(2, m_code);
    f->writeString(300, m_value);
    return f->filerStatus();
}

namespace {

// What the object shows for the property; only text has a property a field can fill.
void showValue(KoDbObject* obj, const std::wstring& prop, const std::wstring& value)
{
    // For any other property the value stays in the field alone and the owner is left as it is.
    if (!kohost::equalsNoCase(prop, L"TEXT"))
        return;
    if (auto* t = KoDbText::cast(obj))
        t->setTextString(value.c_str());
    else if (auto* m = KoDbMText::cast(obj))
        m->setContents(value.c_str());
}

KoDbObjectId fieldDictionary(const KoDbObject* obj)
{
    return kohost::extensionSubDictionary(obj, kKodbFieldDictionary);
}

} // namespace

// Files the field under prop, shows its value on the object and closes the field, so after success
// the caller goes on with fieldId and not with the pointer. When filing fails, nothing is shown or
// closed here.
Kova::ErrorStatus kodbSetField(KoDbObject* obj, const wchar_t* prop, KoDbField* field, KoDbObjectId& fieldId)
{
    if (Kova::ErrorStatus es = kohost::setExtensionEntry(obj, kKodbFieldDictionary, prop, field, fieldId))
        return es;
    showValue(obj, prop, field->value());
    field->close();
    return Kova::eOk;
}

// Answers a null id for a null argument, a missing dictionary or entry, and an entry whose field
// is erased, so callers have one case to test.
KoDbObjectId kodbGetField(const KoDbObject* obj, const wchar_t* prop)
{
    if (!obj || !prop)
        return KoDbObjectId();
    KoDbObjectPointer<KoDbDictionary> dict(fieldDictionary(obj), KoDb::kForRead);
    KoDbObjectId id;
    if (dict.openStatus() != Kova::eOk || dict->getAt(prop, id) != Kova::eOk || id.isErased())
        return KoDbObjectId();
    return id;
}

// Turns the fields of the listed evaluators into plain text that keeps their last value. The
// result is the first error met in opening an owner; the remaining owners are still converted.
Kova::ErrorStatus kodbConvertFieldsToText(KoDbDatabase* db, const KoArray<KoString>& evaluators, int)
{
    if (!db)
        return Kova::eNoDatabase;
    if (evaluators.length() == 0)
        return Kova::eOk;
    auto listed = [&evaluators](const std::wstring& id) {
        for (int i = 0; i < evaluators.length(); ++i)
            if (kohost::equalsNoCase(evaluators[i], id))
                return true;
        return false;
    };
    // The objects with fields, found first: converting changes the drawing under the walk.
    std::vector<KoDbObjectId> owners;
    db->kohostForEachObject([&](KoDbObject* o) {
        if (!o->extensionDictionary().isNull() && !fieldDictionary(o).isNull())
            owners.push_back(o->objectId());
    });
    Kova::ErrorStatus first = Kova::eOk;
    for (const KoDbObjectId& ownerId : owners) {
        KoDbObject* owner = nullptr;
        // Converting is no edit of the user's: texts on locked layers change too.
        if (Kova::ErrorStatus es = kodbOpenObjectOnLockedLayerForWrite(owner, ownerId)) {
            if (first == Kova::eOk)
                first = es;
            continue;
        }
        const KoDbObjectId dictId = fieldDictionary(owner);
        KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
        if (dict.openStatus() == Kova::eOk) {
            // The live entries are copied out because the loop below removes from the dictionary,
            // which must not happen while walking it.
            std::vector<std::pair<std::wstring, KoDbObjectId>> entries;
            for (const auto& [key, e] : dict->entries())
                if (!e.id.isErased())
                    entries.emplace_back(e.key, e.id);
            for (const auto& [prop, fieldId] : entries) {
                KoDbObjectPointer<KoDbField> field(fieldId, KoDb::kForWrite);
                // A field of an unlisted evaluator stays whole, and its entry then keeps the
                // dictionary in place below.
                if (field.openStatus() != Kova::eOk || !listed(field->evaluatorId()))
                    continue;
                showValue(owner, prop, field->value());
                dict->remove(fieldId);
                field->erase();
            }
            // With two fields of which one is listed, an entry is left and the dictionary stays.
            // Once the last is gone, the dictionary is unlinked from the extension dictionary and
            // then erased.
            if (dict->numEntries() == 0) {
                KoDbObjectPointer<KoDbDictionary> ext(owner->extensionDictionary(), KoDb::kForWrite);
                if (ext.openStatus() == Kova::eOk)
                    ext->remove(dictId);
                dict->erase();
            }
        }
        // The owner is held by a plain pointer, so each pass has to close it by hand.
        owner->close();
    }
    return first;
}

namespace {

struct FieldEvaluatorArea : kohost::KoHostArea {
    std::map<std::wstring, KoDbFieldEvaluateFn> evaluators; // by upper-cased name
};

FieldEvaluatorArea& evaluatorArea() { return kohost::KoHost::instance().area<FieldEvaluatorArea>(); }

// Upper-cases the name just as registration does, so abc and ABC find the same function. Null
// means none is registered, and evaluation then skips the field.
KoDbFieldEvaluateFn evaluatorOf(const std::wstring& id)
{
    auto& all = evaluatorArea().evaluators;
    auto it = all.find(kohost::toUpper(id));
    return it == all.end() ? nullptr : it->second;
}

} // namespace

// A second function under the same name replaces the first, and a null function takes the name
// out.
void kodbRegisterFieldEvaluator(const wchar_t* evaluatorId, KoDbFieldEvaluateFn fn)
{
    if (!evaluatorId)
        return;
    auto& all = evaluatorArea().evaluators;
    if (fn)
        all[kohost::toUpper(evaluatorId)] = fn;
    else
        all.erase(kohost::toUpper(evaluatorId));
}

// Null ids stand for every object with fields, a null propName for every property. A field with no
// evaluator, or whose evaluator refuses, is no error: it keeps its old value and is not counted.
Kova::ErrorStatus kodbEvaluateFields(const KoDbObjectIdArray* ids, int context, const wchar_t* propName,
                                     KoDbDatabase* db, int, int* evaluated)
{
    if (evaluated)
        *evaluated = 0;
    if (!db)
        return Kova::eNoDatabase;
    std::vector<KoDbObjectId> owners;
    if (ids) {
        for (int i = 0; i < ids->length(); ++i)
            owners.push_back((*ids)[i]);
    } else {
        db->kohostForEachObject([&](KoDbObject* o) {
            if (!o->extensionDictionary().isNull() && !fieldDictionary(o).isNull())
                owners.push_back(o->objectId());
        });
    }
    Kova::ErrorStatus first = Kova::eOk;
    for (const KoDbObjectId& ownerId : owners) {
        // Opened for read, so owners with nothing to update are not opened for write; the upgrade
        // below waits for a new value.
        KoDbObjectPointer<KoDbObject> owner(ownerId, KoDb::kForRead);
        if (owner.openStatus() != Kova::eOk) {
            if (first == Kova::eOk)
                first = owner.openStatus();
            continue;
        }
        KoDbObjectPointer<KoDbDictionary> dict(fieldDictionary(owner.object()), KoDb::kForRead);
        if (dict.openStatus() != Kova::eOk)
            continue;
        std::vector<std::pair<std::wstring, KoDbObjectId>> entries;
        for (const auto& [key, e] : dict->entries())
            if (!e.id.isErased() && (!propName || kohost::equalsNoCase(e.key, propName)))
                entries.emplace_back(e.key, e.id);
        // Closed here so that the dictionary is not held open while the evaluators run.
        dict.close();
        for (const auto& [prop, fieldId] : entries) {
            KoDbObjectPointer<KoDbField> field(fieldId, KoDb::kForRead);
            if (field.openStatus() != Kova::eOk)
                continue;
            KoDbFieldEvaluateFn fn = evaluatorOf(field->evaluatorId());
            std::wstring value;
            if (!fn || !fn(field.object(), context, db, value))
                continue;
            // An owner with two fields is upgraded for the first and still open for write at the
            // second, so that answer counts as success too.
            auto writable = [](Kova::ErrorStatus es) { return es == Kova::eOk || es == Kova::eWasOpenForWrite; };
            if (!writable(field->upgradeOpen()) || !writable(owner->upgradeOpen()))
                continue;
            field->setValue(value.c_str());
            showValue(owner.object(), prop, value);
            // Counts fields given a value, even one equal to the old or for a property that
            // showValue passes over.
            if (evaluated)
                ++*evaluated;
        }
    }
    return first;
}
