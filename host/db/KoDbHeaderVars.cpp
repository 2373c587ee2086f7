/*
 * Keeps a drawing's header variables as a list of names and typed values, searched from the front
 * by exact name. The constructor supplies the whole list; set replaces values but adds no names,
 * so a name missing there stays unknown. The typed getters go through get and find and report no
 * error.
 */
#include "db/KoDbHeaderVars.h"

namespace kohost {

namespace {
using I = std::int16_t;
}

// The type written here is the one a variable keeps, since set refuses any other; hence the I(...)
// casts on the 16-bit ones. EXTMIN starts at 1e20 and EXTMAX at -1e20, an inverted box that no
// point lies in.
KoDbHeaderVars::KoDbHeaderVars()
{
    // Defaults of a new metric drawing; ids are filled in by the database once its records exist.
    m_vars = {
        {L"ANGBASE", 0.0},
        {L"ANGDIR", I(0)},
        {L"ATTMODE", I(1)},
        {L"AUNITS", I(0)},
        {L"AUPREC", I(0)},
        {L"CANNOSCALE", std::wstring(L"1:1")},
        {L"CECOLOR", std::int32_t(0xC0000000)},
        {L"CELTSCALE", 1.0},
        {L"CELTYPE", KoDbObjectId()},
        {L"CELWEIGHT", I(-1)},
        {L"CLAYER", KoDbObjectId()},
        {L"CTAB", std::wstring(L"Model")},
        {L"DIMDLI", 3.75},
        {L"DIMSCALE", 1.0},
        {L"DIMSTYLE", KoDbObjectId()},
        {L"DIMZIN", I(8)},
        {L"ELEVATION", 0.0},
        {L"EXTMAX", KoGePoint3d(-1e20, -1e20, -1e20)},
        {L"EXTMIN", KoGePoint3d(1e20, 1e20, 1e20)},
        {L"EXTNAMES", I(1)},
        {L"FILLMODE", I(1)},
        {L"INSBASE", KoGePoint3d()},
        {L"INSUNITS", I(4)},
        {L"LIMMAX", KoGePoint3d(420, 297, 0)},
        {L"LIMMIN", KoGePoint3d()},
        {L"LTSCALE", 1.0},
        {L"LUNITS", I(2)},
        {L"LUPREC", I(4)},
        {L"MEASUREMENT", I(1)},
        {L"MIRRTEXT", I(0)},
        {L"PDMODE", I(0)},
        {L"PDSIZE", 0.0},
        {L"PELEVATION", 0.0},
        {L"PLINEWID", 0.0},
        {L"PSLTSCALE", I(1)},
        {L"PSTYLEMODE", I(1)},
        {L"TEXTSIZE", 2.5},
        {L"TEXTSTYLE", KoDbObjectId()},
        {L"TILEMODE", I(1)},
        {L"UCSORG", KoGePoint3d()},
        {L"UCSXDIR", KoGePoint3d(1, 0, 0)},
        {L"UCSYDIR", KoGePoint3d(0, 1, 0)},
    };
}

// The pointer refers to the stored value itself, so a later set of that name shows through it.
const KoDbHeaderValue* KoDbHeaderVars::find(std::wstring_view name) const
{
    for (const auto& [n, v] : m_vars)
        if (n == name)
            return &v;
    return nullptr;
}

Kova::ErrorStatus KoDbHeaderVars::set(std::wstring_view name, const KoDbHeaderValue& value)
{
    for (auto& [n, v] : m_vars)
        if (n == name) {
            // The held types must match exactly: LUNITS holds an int16, so an int32 of 2 is
            // refused and nothing changes.
            if (v.index() != value.index())
                return Kova::eInvalidInput;
            v = value;
            // Counted even when the new value equals the old one.
            ++m_changes;
            return Kova::eOk;
        }
    return Kova::eKeyNotFound;
}

// An unknown name and a variable of another type both give T(): getReal of LUNITS returns 0.0, not
// 2.0. Callers that must tell this from a stored zero need find.
template <class T>
static T get(const KoDbHeaderVars& h, std::wstring_view name)
{
    const KoDbHeaderValue* v = h.find(name);
    const T* t = v ? std::get_if<T>(v) : nullptr;
    return t ? *t : T();
}

std::int16_t KoDbHeaderVars::getInt16(std::wstring_view n) const { return get<std::int16_t>(*this, n); }
std::int32_t KoDbHeaderVars::getInt32(std::wstring_view n) const { return get<std::int32_t>(*this, n); }
double KoDbHeaderVars::getReal(std::wstring_view n) const { return get<double>(*this, n); }
KoGePoint3d KoDbHeaderVars::getPoint(std::wstring_view n) const { return get<KoGePoint3d>(*this, n); }
std::wstring KoDbHeaderVars::getString(std::wstring_view n) const { return get<std::wstring>(*this, n); }
KoDbObjectId KoDbHeaderVars::getId(std::wstring_view n) const { return get<KoDbObjectId>(*this, n); }

} // namespace kohost
