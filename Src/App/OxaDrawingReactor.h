// A reactor of one drawing that attaches itself while it lives and forgets the drawing when
// the drawing says goodbye first.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbDatabaseReactor.h"

class OXACORE_EXPORT OxaDrawingReactor : public KoDbDatabaseReactor {
public:
    explicit OxaDrawingReactor(KoDbDatabase* db);
    ~OxaDrawingReactor() override;
    OxaDrawingReactor(const OxaDrawingReactor&) = delete;
    OxaDrawingReactor& operator=(const OxaDrawingReactor&) = delete;

    // Null once the drawing has gone.
    KoDbDatabase* database() const { return m_db; }
    void goodbye(const KoDbDatabase* db) override;

private:
    KoDbDatabase* m_db;
};
