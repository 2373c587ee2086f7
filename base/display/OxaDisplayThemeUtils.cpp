/*
 * Colors entities by display themes, records that pair an entity class with a color index. A block
 * reference or viewport refers to its theme by name in extended data, and the name is resolved in
 * that object's drawing at each lookup. For an entity, themes gathered along the block reference
 * path are tried first, then the theme of the viewport. The theme found is then drawn by pushing
 * its color on the stream around the normal drawing of the entity.
 */
#include "OxaDisplayThemeUtils.h"

#include "OxaAppXdata.h"
#include "OxaDbEntity.h"
#include "OxaDbFiling.h"
#include "OxaDbUtils.h"
#include "OxaDispRepMgr.h"
#include "OxaStreamKova.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "rx/KoRxClass.h"

KORX_DEFINE_CREATABLE(OxaDbDisplayTheme, OxaDbDictRecord, L"OXA_DISPLAY_THEME", L"OxaBase70")

namespace {

constexpr std::int16_t kThemeVersion = 1;
constexpr const wchar_t* kXdataApp = kOxaGuiBaseXdataApp;
// The key of a theme name in the product's extended data.
constexpr int kThemeNameKey = 101;

// The lookup takes a non-const database; the cast is for that signature only, and false asks it
// not to create the dictionary.
KoDbObjectId themeDictionary(const KoDbDatabase* db)
{
    return Oxa::namedDictionaryId(const_cast<KoDbDatabase*>(db), OxaDbDisplayTheme::dictionaryName(), false);
}

// Null for an empty name, a missing dictionary, an unknown name or an erased theme, so callers
// need just one test.
KoDbObjectId themeNamed(const KoDbDatabase* db, const std::wstring& name)
{
    KoDbObjectPointer<KoDbDictionary> dict(themeDictionary(db), KoDb::kForRead);
    KoDbObjectId id;
    if (name.empty() || dict.openStatus() != Kova::eOk || dict->getAt(name.c_str(), id) != Kova::eOk ||
        id.isErased())
        return KoDbObjectId();
    return id;
}

// A theme that does not open, a null id included, counts as not applying.
bool applies(KoDbObjectId themeId, const OxaDbEntity* entity)
{
    KoDbObjectPointer<OxaDbDisplayTheme> theme(themeId, KoDb::kForRead);
    return theme.openStatus() == Kova::eOk && theme->appliesTo(entity);
}

} // namespace

OxaDbDisplayTheme::~OxaDbDisplayTheme() = default;

std::wstring OxaDbDisplayTheme::className() const
{
    assertReadEnabled();
    return m_class;
}

// A null name becomes empty, and an empty class name makes the theme apply to every entity.
Kova::ErrorStatus OxaDbDisplayTheme::setClassName(const wchar_t* name)
{
    assertWriteEnabled();
    m_class = name ? name : L"";
    return Kova::eOk;
}

std::int16_t OxaDbDisplayTheme::colorIndex() const
{
    assertReadEnabled();
    return m_color;
}

// Accepts 1 to 255; 0 and 256 are refused and the old color stays.
Kova::ErrorStatus OxaDbDisplayTheme::setColorIndex(std::int16_t index)
{
    if (index < 1 || index > 255)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_color = index;
    return Kova::eOk;
}

bool OxaDbDisplayTheme::appliesTo(const OxaDbEntity* entity) const
{
    assertReadEnabled();
    if (!entity)
        return false;
    if (m_class.empty())
        return true;
    // Climbs from the entity's own class through its parents, so a theme naming a base class also
    // covers the classes derived from it. The match is case-sensitive.
    for (const KoRxClass* c = entity->isA(); c; c = c->myParent())
        if (m_class == c->name())
            return true;
    return false;
}

// The order of the io calls is the stored order.
template <class Io> void OxaDbDisplayTheme::fileFields(Io& io)
{
    io(m_class);
    std::int32_t color = m_color;
    io(color);
    // The range is tested on the 32-bit value, before narrowing. A stored 300 becomes 7, and 65537
    // does too, although cut to 16 bits it would have passed as 1.
    m_color = color >= 1 && color <= 255 ? static_cast<std::int16_t>(color) : std::int16_t(7);
}

OXADB_FILING(OxaDbDisplayTheme, OxaDbDictRecord, kThemeVersion)

Kova::ErrorStatus OxaDbDisplayTheme::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbDictRecord::dxfOutFields(filer))
        return es;
    filer->writeString(1, m_class);
    return filer->writeInt16(62, m_color);
}

// Creates the theme dictionary on first use. A live theme of the same name gives eDuplicateKey,
// while the name of an erased one can be taken again.
Kova::ErrorStatus OxaDisplayThemeUtils::addTheme(KoDbDatabase* db, const wchar_t* name,
                                                 OxaDbDisplayTheme* theme, KoDbObjectId& id)
{
    if (!db || !name || !*name || !theme)
        return Kova::eInvalidInput;
    KoDbObjectId dictId;
    if (Kova::ErrorStatus es = Oxa::namedDictionaryId(dictId, db, OxaDbDisplayTheme::dictionaryName(), true))
        return es;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    KoDbObjectId taken;
    if (dict->getAt(name, taken) == Kova::eOk && !taken.isErased())
        return Kova::eDuplicateKey;
    return dict->setAt(name, theme, id);
}

// A null themeId stores an empty name, which themeOf resolves to no theme. A non-null id must be
// an entry of the theme dictionary in its own drawing, otherwise nothing is written.
Kova::ErrorStatus OxaDisplayThemeUtils::setThemeOf(KoDbObjectId refOrViewport, KoDbObjectId themeId)
{
    std::wstring name;
    if (!themeId.isNull()) {
        KoDbObjectPointer<KoDbDictionary> dict(themeDictionary(themeId.database()), KoDb::kForRead);
        if (dict.openStatus() != Kova::eOk || dict->nameAt(themeId, name) != Kova::eOk)
            return Kova::eInvalidInput;
    }
    return OxaAppXdata::setStringOf(refOrViewport, kXdataApp, kThemeNameKey, name);
}

KoDbObjectId OxaDisplayThemeUtils::themeOf(KoDbObjectId refOrViewport)
{
    std::wstring name;
    if (OxaAppXdata::getStringOf(refOrViewport, kXdataApp, kThemeNameKey, name) != Kova::eOk)
        return KoDbObjectId();
    return themeNamed(refOrViewport.database(), name);
}

// Adds to themes in path order and does not clear it first. A path whose references carry A, no
// theme and B appends A, B; a theme met again keeps its first position.
Kova::ErrorStatus OxaDisplayThemeUtils::collectDisplayThemesFromBlockRefPath(const KoDbObjectIdArray& refPath,
                                                                             KoDbObjectIdArray& themes)
{
    for (KoDbObjectId ref : refPath) {
        const KoDbObjectId theme = themeOf(ref);
        if (!theme.isNull() && !themes.contains(theme))
            themes.append(theme);
    }
    return Kova::eOk;
}

bool OxaDisplayThemeUtils::hasDisplayThemeForEntity(const KoGsView* view, KoDbObjectId viewport,
                                                    KoDbObjectId configId, const OxaDbEntity* entity,
                                                    KoDbDatabase* db, const KoDbObjectIdArray& /*refPath*/,
                                                    const KoDbObjectIdArray& themes, KoDbObjectId& themeId)
{
    themeId = KoDbObjectId();
    // Searched from the end, so the last theme that applies wins: with A, B both applying the
    // result is B. The viewport's theme is tried only when none of these applies.
    for (int i = themes.length() - 1; i >= 0; --i)
        if (applies(themes[i], entity)) {
            themeId = themes[i];
            return true;
        }
    return hasDisplayThemeForEntity(view, viewport, configId, entity, db, themeId);
}

// Considers the viewport's theme alone. On false, themeId is null.
bool OxaDisplayThemeUtils::hasDisplayThemeForEntity(const KoGsView*, KoDbObjectId viewport, KoDbObjectId,
                                                    const OxaDbEntity* entity, KoDbDatabase*,
                                                    KoDbObjectId& themeId)
{
    themeId = KoDbObjectId();
    const KoDbObjectId theme = themeOf(viewport);
    if (theme.isNull() || !applies(theme, entity))
        return false;
    themeId = theme;
    return true;
}

// Returns false with nothing drawn when the theme cannot be used, so the caller can still draw the
// entity normally.
bool OxaDisplayThemeUtils::drawWithDisplayTheme(OxaDbEntity* entity, OxaStreamKova* stream,
                                                KoDbObjectId themeId, OxaDispRepMgr* mgr)
{
    if (!entity || !stream)
        return false;
    std::int16_t color = 0;
    {
        KoDbObjectPointer<OxaDbDisplayTheme> theme(themeId, KoDb::kForRead);
        if (theme.openStatus() != Kova::eOk || !theme->appliesTo(entity))
            return false;
        color = theme->colorIndex();
    }
    // The manager draws the stream's current entity, so this entity must be on top. It is pushed
    // only if it is not there already, and the pops below undo exactly what was pushed, in reverse
    // order.
    const bool pushed = stream->currentEnt() != entity;
    if (pushed)
        stream->pushEnt(entity);
    stream->pushColor(color);
    if (mgr)
        mgr->drawViews(stream);
    else
        entity->draw(stream);
    stream->popColor();
    if (pushed)
        stream->popEnt();
    return true;
}
