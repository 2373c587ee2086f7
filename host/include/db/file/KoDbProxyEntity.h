// An entity of a class whose module is not loaded. It keeps the class's data and writes it back
// unchanged; its common properties (layer, colour, ...) are its own and may change.
#pragma once

#include "db/KoDbEntity.h"
#include "db/file/KoDbProxyData.h"

class KoDbProxyEntity : public KoDbEntity {
public:
    KORX_DECLARE(KoDbProxyEntity);
    KoDbProxyEntity();
    ~KoDbProxyEntity() override;

    bool isAProxy() const override { return true; }
    int proxyFlags() const;
    std::wstring originalClassName() const;
    std::wstring originalDxfName() const;
    std::wstring applicationDescription() const;

    // The entities it exploded into when it was saved, on the proxy's layer and properties as saved.
    Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const override;
    Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const override;
    bool worldDraw(KoGiWorldDraw* wd) override;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

    kohost::KoDbProxyData& kohostData() { return m_data; }
    const kohost::KoDbProxyData& kohostData() const { return m_data; }

protected:
    // Refused (105) unless the class allows erasing.
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    kohost::KoDbProxyData m_data;
};
