#include "Utils/OxauLayerKey.h"

#include "Keying/OxaLayerKeyAPI.h"
#include "OxaBaseUtils.h"
#include "OxaDbEntity.h"
#include "db/KoDbEntity.h"
#include "db/KoDbObjectPointer.h"

#include <algorithm>
#include <vector>

namespace {

// The overrides set for one object, cleared again however the layer setting ends.
class TemporaryOverrides {
public:
    TemporaryOverrides(KoDbDatabase* db, const OxaRmCString& style) : m_db(db), m_style(style) {}
    ~TemporaryOverrides()
    {
        if (m_fields.empty())
            return;
        OxaLayerKeyAPI api(m_db, false);
        for (const OxaRmCString& field : m_fields)
            api.setLayerKeyOverride(m_style.GetString(), field.GetString(), L"");
    }
    TemporaryOverrides(const TemporaryOverrides&) = delete;
    TemporaryOverrides& operator=(const TemporaryOverrides&) = delete;

    // Sets the values of the fields that carry no override of their own yet.
    void set(const OxaRmCStringArray& values)
    {
        OxaLayerKeyAPI api(m_db, false);
        OxaRmCString current;
        if (api.currentLayerKeyStyle(current) != Kova::eOk || current.CompareNoCase(m_style.GetString()) != 0)
            return;
        OxaRmCStringArray fields;
        if (api.layerKeyOverrideList(m_style.GetString(), fields) != Kova::eOk)
            return;
        const int n = std::min(fields.GetSize(), values.GetSize());
        for (int i = 0; i < n; ++i) {
            if (fields[i].IsEmpty() || values[i].IsEmpty())
                continue;
            OxaRmCString stored;
            if (api.layerKeyOverride(m_style.GetString(), fields[i].GetString(), stored) != Kova::eOk ||
                !stored.IsEmpty())
                continue;
            if (api.setLayerKeyOverride(m_style.GetString(), fields[i].GetString(), values[i].GetString()) ==
                Kova::eOk)
                m_fields.push_back(fields[i]);
        }
    }

private:
    KoDbDatabase* m_db;
    OxaRmCString m_style;
    std::vector<OxaRmCString> m_fields;
};

} // namespace

namespace Oxau {

void extractLayerKeyOverrides(const OxaRmCString& text, OxaRmCString& layerKey, OxaRmCStringArray& values)
{
    if (text.IsEmpty())
        return;
    const int colon = text.Find(L':');
    if (colon < 0) {
        layerKey = text;
        return;
    }
    layerKey = text.Left(colon);
    const OxaRmCString rest = text.Mid(colon + 1);
    int from = 0;
    for (int comma = rest.Find(L','); comma >= 0; comma = rest.Find(L',', from)) {
        values.Add(rest.Mid(from, comma - from));
        from = comma + 1;
    }
    values.Add(rest.Mid(from));
}

void setLayerFromLayerKeyAndLayerKeyOverrides(KoDbEntity* entity, const OxaRmCString& styleName,
                                              const OxaRmCString& layerKey, OxaRmCStringArray& values)
{
    if (!entity || (layerKey.IsEmpty() && values.GetSize() == 0))
        return;
    if (values.GetSize() == 0) {
        Oxa::setLayer(entity, layerKey.GetString());
        return;
    }
    KoDbDatabase* db = entity->database();
    TemporaryOverrides overrides(db, styleName);
    if (db)
        overrides.set(values);
    if (!layerKey.IsEmpty())
        Oxa::setLayer(entity, layerKey.GetString());
    else if (OxaDbEntity* own = OxaDbEntity::cast(entity))
        Oxa::setLayer(own);
}

void setLayerFromLayerKeyAndLayerKeyOverrides(const KoDbObjectId& id, const OxaRmCString& styleName,
                                              const OxaRmCString& layerKey, OxaRmCStringArray& values)
{
    if (layerKey.IsEmpty() && values.GetSize() == 0)
        return;
    KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForWrite);
    if (entity.openStatus() == Kova::eOk)
        setLayerFromLayerKeyAndLayerKeyOverrides(entity.object(), styleName, layerKey, values);
}

} // namespace Oxau
