// An object holding a chain of typed values.
#pragma once

#include "db/KoDbObject.h"

class KoDbXrecord : public KoDbObject {
public:
    KORX_DECLARE(KoDbXrecord);
    KoDbXrecord();
    ~KoDbXrecord() override;

    // A copy of the data; the caller frees it with koutRelRb. Null when empty.
    Kova::ErrorStatus rbChain(resbuf** chain, KoDbDatabase* db = nullptr) const;
    // Replaces the data with a copy of the chain (null empties it). Needs the record open for write.
    Kova::ErrorStatus setFromRbChain(const resbuf* chain, KoDbDatabase* db = nullptr);
    Kova::ErrorStatus setFromRbChain(const resbuf& chain, KoDbDatabase* db = nullptr) { return setFromRbChain(&chain, db); }

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    resbuf* m_data = nullptr;
};
