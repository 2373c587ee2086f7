// Display themes: named records of a drawing's dictionary "OXA_DISPLAY_THEMES" that draw the
// product entities of one class (all of them when no class is named) in a colour of their own.
// A theme applies through a block reference or a viewport that names it in its "OXAGUIBASE"
// extended data: everything seen through that reference, or in that viewport, takes it.
#pragma once

#include "OxaBaseExport.h"
#include "OxaDbDictRecord.h"
#include "db/KoDbObjectId.h"
#include "db/entities/KoDbEntityFilingDecl.h"

#include <string>

class KoDbDatabase;
class KoGsView;
class OxaDbEntity;
class OxaDispRepMgr;
class OxaStreamKova;

class OXABASE_EXPORT OxaDbDisplayTheme : public OxaDbDictRecord {
    KORX_DECLARE(OxaDbDisplayTheme);

    OxaDbDisplayTheme() = default;
    ~OxaDbDisplayTheme() override;

    static const wchar_t* dictionaryName() { return L"OXA_DISPLAY_THEMES"; }

    // The runtime class name of the entities it applies to ("" all product entities).
    std::wstring className() const;
    Kova::ErrorStatus setClassName(const wchar_t* name);
    std::int16_t colorIndex() const;
    // Status 3 outside 1..255.
    Kova::ErrorStatus setColorIndex(std::int16_t index);
    bool appliesTo(const OxaDbEntity* entity) const;

    KODB_DECLARE_FILING()

private:
    std::wstring m_class;
    std::int16_t m_color = 7;
};

class OXABASE_EXPORT OxaDisplayThemeUtils {
public:
    // Adds a theme to the drawing's dictionary (made when missing); 23 for a name in use (the
    // theme stays the caller's).
    static Kova::ErrorStatus addTheme(KoDbDatabase* db, const wchar_t* name, OxaDbDisplayTheme* theme,
                                      KoDbObjectId& id);
    // Names the theme on a block reference or viewport (null removes it).
    static Kova::ErrorStatus setThemeOf(KoDbObjectId refOrViewport, KoDbObjectId themeId);
    // The theme a block reference or viewport names; null when none.
    static KoDbObjectId themeOf(KoDbObjectId refOrViewport);

    // The themes the references of the path name, outermost first, each once.
    static Kova::ErrorStatus collectDisplayThemesFromBlockRefPath(const KoDbObjectIdArray& refPath,
                                                                  KoDbObjectIdArray& themes);
    // Of the path's themes the innermost one that applies to the entity, else the viewport's.
    static bool hasDisplayThemeForEntity(const KoGsView* view, KoDbObjectId viewport, KoDbObjectId configId,
                                         const OxaDbEntity* entity, KoDbDatabase* db,
                                         const KoDbObjectIdArray& refPath, const KoDbObjectIdArray& themes,
                                         KoDbObjectId& themeId);
    // The viewport's theme when it applies to the entity.
    static bool hasDisplayThemeForEntity(const KoGsView* view, KoDbObjectId viewport, KoDbObjectId configId,
                                         const OxaDbEntity* entity, KoDbDatabase* db, KoDbObjectId& themeId);
    // Draws the stream's current entity in the theme's colour; false (nothing drawn) when the
    // theme cannot be read or does not apply.
    static bool drawWithDisplayTheme(OxaDbEntity* entity, OxaStreamKova* stream, KoDbObjectId themeId,
                                     OxaDispRepMgr* mgr);
};
