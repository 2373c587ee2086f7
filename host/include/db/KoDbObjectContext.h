// The object contexts of a drawing: the contexts objects are drawn for. The host knows one kind,
// the annotation scales, in the collection named by kodbAnnotationScaleCollectionName. Locking the
// collection on a scale makes that scale the one objects are drawn for until it is unlocked,
// whatever the drawing's current scale (CANNOSCALE) says; an export locks it on each view's scale.
#pragma once

#include "KoStatus.h"
#include "db/KoDbAnnotationScale.h"

#include <memory>
#include <optional>
#include <string>

class KoDbDatabase;

class KoDbObjectContextCollection {
public:
    explicit KoDbObjectContextCollection(KoDbDatabase* db) : m_db(db) {}
    const wchar_t* name() const { return kodbAnnotationScaleCollectionName(); }
    // eInvalidInput for a scale the drawing does not list, eInvalidContext when already locked.
    Kova::ErrorStatus lockContext(const KoDbAnnotationScale& scale);
    // eNotApplicable when not locked.
    Kova::ErrorStatus unlockContext();
    bool locked() const { return m_locked.has_value(); }
    // The scale objects are drawn for: the locked one, else the drawing's current one. The caller
    // deletes it.
    KoDbAnnotationScale* currentContext() const;

private:
    KoDbDatabase* m_db;
    std::optional<KoDbAnnotationScale> m_locked;
};

class KoDbObjectContextManager {
public:
    explicit KoDbObjectContextManager(KoDbDatabase* db) : m_scales(db) {}
    // The collection of that name (compared ignoring case); null when the host has none.
    KoDbObjectContextCollection* contextCollection(const wchar_t* name);

private:
    KoDbObjectContextCollection m_scales;
};
