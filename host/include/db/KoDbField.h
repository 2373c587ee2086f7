// Fields: an object's property (a text's "TEXT") whose value an evaluator works out. The field
// keeps the last value as text; the object shows it. Fields live in the object's extension
// dictionary, under "KOVA_FIELD", keyed by property name.
#pragma once

#include "KoString.h"
#include "db/KoDbObject.h"
#include "ge/KoArray.h"

#include <string>

class KoDbField : public KoDbObject {
public:
    KORX_DECLARE(KoDbField);
    KoDbField() = default;
    explicit KoDbField(const wchar_t* fieldCode);

    // The evaluator that works out the value (an application's name for its kind of fields).
    std::wstring evaluatorId() const;
    Kova::ErrorStatus setEvaluatorId(const wchar_t* id);
    std::wstring fieldCode() const;
    Kova::ErrorStatus setFieldCode(const wchar_t* code);
    // The value last worked out, as the object shows it.
    std::wstring value() const;
    Kova::ErrorStatus setValue(const wchar_t* text);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    template <class Io>
    void fileFields(Io& io);
    std::wstring m_evaluator, m_code, m_value;
};

constexpr const wchar_t* kKodbFieldDictionary = L"KOVA_FIELD";

// Gives the property `prop` of obj (open for write, in a database) the field, which obj's field
// dictionary then owns; the field and the object show its value. A field the property had goes.
Kova::ErrorStatus kodbSetField(KoDbObject* obj, const wchar_t* prop, KoDbField* field, KoDbObjectId& fieldId);
// The field of a property, null when it has none.
KoDbObjectId kodbGetField(const KoDbObject* obj, const wchar_t* prop);

// Turns every field of db that one of the evaluators works out into plain text: the object keeps
// the field's value and loses the field (and its field dictionary when that empties). An empty
// list converts nothing. Evaluator names compare ignoring case. `option` is reserved (0).
Kova::ErrorStatus kodbConvertFieldsToText(KoDbDatabase* db, const KoArray<KoString>& evaluators, int option = 0);

// An evaluator works out a field's value for the evaluation context; false leaves the field as
// it is.
using KoDbFieldEvaluateFn = bool (*)(const KoDbField* field, int context, KoDbDatabase* db, std::wstring& value);
// Evaluators are known by their name (compared ignoring case); a null function removes one.
void kodbRegisterFieldEvaluator(const wchar_t* evaluatorId, KoDbFieldEvaluateFn fn);
// Works the fields of the objects out again through their registered evaluators (every object of
// db when ids is null); a named property limits it to that property's field. The objects show
// the new values. `option` is reserved. evaluated, when given, receives the number of fields
// that took a value. eNoDatabase for a null db; otherwise the first failure to open an object.
Kova::ErrorStatus kodbEvaluateFields(const KoDbObjectIdArray* ids, int context, const wchar_t* propName,
                                     KoDbDatabase* db, int option = 0, int* evaluated = nullptr);
