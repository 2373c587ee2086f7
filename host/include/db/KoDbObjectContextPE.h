// Protocol extensions of objects shown at annotation scales: whether an object is annotative,
// and the scales (object contexts) it is drawn for. The host registers them for every object
// (the annotative flag and the scales kept in its extended data) and for block references,
// which are annotative when their block is.
#pragma once

#include "KoStatus.h"
#include "rx/KoRxObject.h"

#include <string>
#include <vector>

class KoDbAnnotationScale;
class KoDbDatabase;
class KoDbObject;

class KoDbAnnotativeObjectPE : public KoRxObject {
public:
    KORX_DECLARE(KoDbAnnotativeObjectPE);
    virtual bool annotative(const KoDbObject* obj) const;
    // The object is open for write and in a database.
    virtual Kova::ErrorStatus setAnnotative(KoDbObject* obj, bool annotative);
};

class KoDbObjectContextPE : public KoRxObject {
public:
    KORX_DECLARE(KoDbObjectContextPE);
    // The extension of the object's class, or null.
    static KoDbObjectContextPE* getObjectContextPE(const KoRxObject* obj);

    // Only the annotation-scale collection is known.
    virtual bool supportsCollection(const KoDbObject* obj, const wchar_t* collectionName) const;
    // Scales compare by name, ignoring case.
    virtual bool hasContext(const KoDbObject* obj, const KoDbAnnotationScale& context) const;
    // The object is open for write. It files its scales with the drawing it is in, or else with
    // the drawing given (the one it is about to be added to).
    virtual Kova::ErrorStatus addContext(KoDbObject* obj, const KoDbAnnotationScale& context,
                                         KoDbDatabase* db = nullptr);
    virtual Kova::ErrorStatus removeContext(KoDbObject* obj, const KoDbAnnotationScale& context);
    // Gives the object the collection's context in force in the drawing: the locked one, else
    // the current annotation scale. eInvalidInput for a collection the host does not have.
    virtual Kova::ErrorStatus addCurrentContext(KoDbObject* obj, const wchar_t* collectionName,
                                                KoDbDatabase* db = nullptr);
    // The names of the scales, in the order added.
    virtual std::vector<std::wstring> contextNames(const KoDbObject* obj) const;
};

namespace kohost {
// Called when the host starts; a second call changes nothing.
void registerObjectContextPEs();
} // namespace kohost
