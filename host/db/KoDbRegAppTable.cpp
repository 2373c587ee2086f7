#include "db/KoDbRegAppTable.h"

#include "KoDbInternal.h"
#include "KoResbuf.h"
#include "KoText.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"

#include <cstdlib>

KODB_SYMBOL_TABLE_DEFINE(KoDbRegAppTable, KoDbRegAppTableRecord, KoDbRegAppTableIterator)
KORX_DEFINE_CREATABLE(KoDbRegAppTableRecord, KoDbSymbolTableRecord, L"APPID", nullptr)

namespace kohost {

// Extended data names its application (1001) and the layers it refers to (1003) by text;
// renaming one renames it in every object of the drawing, erased ones too (they may come back),
// so that no data is orphaned.
void recordRenamed(const KoDbSymbolTableRecord* rec, const std::wstring& old)
{
    // A record just made or not yet in a drawing has no data naming it: asked before its class.
    if (old.empty() || rec->objectId().isNull())
        return;
    const short code = KoDbRegAppTableRecord::cast(rec) ? 1001 : KoDbLayerTableRecord::cast(rec) ? 1003 : 0;
    if (!code || old == rec->name())
        return;
    KoDbDatabase* db = rec->database();
    if (!db)
        return;
    const std::wstring now = rec->name();
    db->kohostState().stubs.forEach([&](KoDbStub& s) {
        KoDbObjectExtras* x = s.object ? KoDbOpenAccess::findExtras(s.object) : nullptr;
        if (!x)
            return;
        for (resbuf* rb = x->xdata; rb; rb = rb->rbnext)
            if (rb->restype == code && rb->resval.rstring && equalsNoCase(rb->resval.rstring, old.c_str())) {
                std::free(rb->resval.rstring);
                rb->resval.rstring = koutNewString(now.c_str());
            }
    });
}

} // namespace kohost

KoDbRegAppTableRecord::KoDbRegAppTableRecord() = default;
KoDbRegAppTableRecord::~KoDbRegAppTableRecord() = default;

int kodbRegApp(const wchar_t* appName)
{
    if (!kohost::validSymbolName(appName))
        return KoRes::kError;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return KoRes::kError;
    const auto* t = kohost::peek<KoDbRegAppTable>(db->regAppTableId());
    if (!t)
        return KoRes::kError;
    if (t->has(appName))
        return KoRes::kNorm;
    auto* rec = new KoDbRegAppTableRecord();
    rec->setName(appName);
    KoDbObjectId id;
    return kohost::addRecord(db, kohost::kRegAppSlot, rec, id) == Kova::eOk ? KoRes::kNorm : KoRes::kError;
}
