/*
 * Keeps a linetype as a comment and a list of signed dash lengths, files it to DWG and DXF, and
 * loads one by name from a linetype text file. The loader reads the file into local values first,
 * builds a record from them, and upgrades the symbol table to write only when the record is
 * complete. The dash limit is checked both when dashes are set and when they are read back.
 */
#include "db/KoDbLinetypeTable.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"
#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdFindFile.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

KODB_SYMBOL_TABLE_DEFINE(KoDbLinetypeTable, KoDbLinetypeTableRecord, KoDbLinetypeTableIterator)
KORX_DEFINE_CREATABLE(KoDbLinetypeTableRecord, KoDbSymbolTableRecord, L"LTYPE", nullptr)

KoDbLinetypeTableRecord::KoDbLinetypeTableRecord() = default;
KoDbLinetypeTableRecord::~KoDbLinetypeTableRecord() = default;

KODB_TEXT_SETTER(KoDbLinetypeTableRecord, setComments, m_comments)

// Entities and layers name these by id everywhere: a drawing without them is damaged.
Kova::ErrorStatus KoDbLinetypeTableRecord::subErase(bool erasing)
{
    // Unerasing and records outside a drawing skip this test, and the base class decides on them.
    if (KoDbDatabase* db = database(); erasing && db &&
        (objectId() == db->continuousLinetype() || objectId() == db->byLayerLinetype() ||
         objectId() == db->byBlockLinetype()))
        return Kova::eCannotBeErasedByCaller;
    return KoDbSymbolTableRecord::subErase(erasing);
}

double KoDbLinetypeTableRecord::dashLengthAt(int i) const
{
    // An index outside the list gives 0.0 instead of failing, so callers need no range check of
    // their own.
    return i >= 0 && i < numDashes() ? m_dashes[static_cast<std::size_t>(i)] : 0.0;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::setDashes(const std::vector<double>& dashes)
{
    // The same 12 is passed to readCount in dwgInFields; change both together, or a record set
    // here may not read back.
    if (dashes.size() > 12)
        return Kova::eTooManyLineTypeElements;
    assertWriteEnabled();
    m_dashes = dashes;
    return Kova::eOk;
}

double KoDbLinetypeTableRecord::patternLength() const
{
    // Gaps are stored as negative lengths, so magnitudes are added: dashes of 0.5 and -0.25 give
    // 0.75, where a plain sum would give 0.25.
    double len = 0;
    for (double d : m_dashes)
        len += std::fabs(d);
    return len;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgOutFields(f))
        return es;
    f->writeString(m_comments);
    f->writeUInt32(static_cast<std::uint32_t>(m_dashes.size()));
    for (double d : m_dashes)
        f->writeDouble(d);
    return f->filerStatus();
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbSymbolTableRecord::dwgInFields(f))
        return es;
    // Comment and dashes are read into locals and moved into the members after the status check,
    // so a failed read leaves the old pattern in place.
    std::wstring comments;
    std::uint32_t n = 0;
    f->readString(comments);
    f->readCount(&n, 12);
    std::vector<double> dashes(n);
    for (double& d : dashes)
        f->readDouble(&d);
    if (f->filerStatus() != Kova::eOk)
        return f->filerStatus();
    m_comments = std::move(comments);
    m_dashes = std::move(dashes);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbLinetypeTableRecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbSymbolTableRecord::dxfOutFields(f);
    f->writeString(3, m_comments);
    f->writeInt16(72, 65);
    // The narrowing cast cannot lose anything, as a record holds at most 12 dashes.
    f->writeInt16(73, static_cast<std::int16_t>(m_dashes.size()));
    f->writeDouble(40, patternLength());
    for (double d : m_dashes)
        f->writeDouble(49, d);
    return f->filerStatus();
}

Kova::ErrorStatus kodbLoadLineTypeFile(KoDbDatabase* db, const wchar_t* ltypeName, const wchar_t* fileName)
{
    if (!db || !ltypeName || !*ltypeName || !fileName)
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbLinetypeTable> table(db->linetypeTableId(), KoDb::kForRead);
    if (Kova::ErrorStatus es = table.openStatus())
        return es;
    // A linetype already in the table counts as success and is not refreshed from the file.
    if (table->has(ltypeName))
        return Kova::eOk;
    const std::wstring path = kohost::findFile(fileName);
    if (path.empty())
        return Kova::eFileNotFound;
    // Binary mode leaves the carriage return of CRLF lines in place, so the loop strips it. A
    // stream that fails to open yields no lines and ends as eUndefinedLineType.
    std::ifstream in(kohost::toUtf8(path), std::ios::binary);
    std::string line;
    const std::string wanted = kohost::toUtf8(kohost::toUpper(ltypeName));
    std::string comments;
    bool found = false;
    std::vector<double> dashes;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The line straight after the matching header has to be the pattern. Anything else there,
        // even a blank line, ends the load with an error.
        if (found) {
            if (line.rfind("A,", 0) != 0 && line.rfind("a,", 0) != 0)
                return Kova::eUndefinedLineType;
            std::istringstream values(line.substr(2));
            std::string v;
            while (std::getline(values, v, ',')) {
                char* end = nullptr;
                // strtod leaves end at the start when a field holds no number, so empty fields and
                // bracketed shape items are refused. "A,.5,-.25" gives 0.5 and -0.25.
                const double d = std::strtod(v.c_str(), &end);
                if (end == v.c_str() || !std::isfinite(d))
                    return Kova::eUndefinedLineType;
                dashes.push_back(d);
            }
            break;
        }
        if (line.empty() || line[0] != '*')
            continue;
        const auto comma = line.find(',');
        // A header "*DASHED,Dashed __ __" gives the name DASHED and the text after the comma as
        // comment; without a comma the whole rest is the name.
        std::string name = line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == wanted) {
            found = true;
            comments = comma == std::string::npos ? std::string() : line.substr(comma + 1);
        }
    }
    if (!found || dashes.empty())
        return Kova::eUndefinedLineType;
    // A pattern longer than a record holds would join the table as a continuous line.
    auto* rec = new KoDbLinetypeTableRecord();
    // The record belongs to this function until add succeeds, so each failure up to then deletes
    // it.
    Kova::ErrorStatus es = rec->setName(ltypeName);
    if (es == Kova::eOk)
        es = rec->setDashes(dashes);
    if (es == Kova::eOk)
        es = table->upgradeOpen();
    if (es != Kova::eOk) {
        delete rec;
        return es;
    }
    rec->setComments(kohost::fromUtf8(comments).c_str());
    KoDbObjectId id;
    es = table->add(id, rec);
    if (es != Kova::eOk) {
        delete rec;
        return es;
    }
    // An added record stays open for write until closed, and nobody else could open it meanwhile.
    rec->close();
    return Kova::eOk;
}
