// A material: a named record of the drawing's material dictionary that entities may use.
#pragma once

#include "db/KoDbObject.h"

#include <string>

class KoDbMaterial : public KoDbObject {
public:
    KORX_DECLARE(KoDbMaterial);
    KoDbMaterial();
    ~KoDbMaterial() override;

    static const wchar_t* dictionaryKey() { return L"KOVA_MATERIAL"; }

    const std::wstring& name() const { return m_name; }
    Kova::ErrorStatus setName(const wchar_t* name);
    const std::wstring& description() const { return m_description; }
    Kova::ErrorStatus setDescription(const wchar_t* text);
    // The drawing units one tile of the material's maps covers (its real-world scale), so it
    // follows the drawing unit; 0 when the maps are fitted to each object instead.
    double mapTileSize() const { return m_mapTileSize; }
    Kova::ErrorStatus setMapTileSize(double size);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    std::wstring m_name;
    std::wstring m_description;
    double m_mapTileSize = 0.0;
};
