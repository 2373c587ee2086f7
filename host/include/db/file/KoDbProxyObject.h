// A non-entity object of a class whose module is not loaded; it keeps the class's data and writes
// it back unchanged.
#pragma once

#include "db/KoDbObject.h"
#include "db/file/KoDbProxyData.h"

class KoDbProxyObject : public KoDbObject {
public:
    KORX_DECLARE(KoDbProxyObject);
    KoDbProxyObject();
    ~KoDbProxyObject() override;

    bool isAProxy() const override { return true; }
    int proxyFlags() const;
    std::wstring originalClassName() const;
    std::wstring originalDxfName() const;
    std::wstring applicationDescription() const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

    kohost::KoDbProxyData& kohostData() { return m_data; }
    const kohost::KoDbProxyData& kohostData() const { return m_data; }

protected:
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    kohost::KoDbProxyData m_data;
};
