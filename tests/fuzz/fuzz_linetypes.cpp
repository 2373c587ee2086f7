// Linetype files (kodbLoadLineTypeFile). The input's first line is the linetype asked for, the
// rest the file. A linetype that loads is the one asked for, with a pattern the drawing can hold,
// and it survives a save; one that does not load leaves the table as it was.
#include "FuzzSupport.h"

#include "KoText.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> names(KoDbDatabase* db)
{
    std::vector<std::wstring> out;
    KoDbObjectPointer<KoDbLinetypeTable> table(db->linetypeTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        std::abort();
    KoDbSymbolTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it && !it->done(); it->step()) {
        KoDbSymbolTableRecord* rec = nullptr;
        if (it->getRecord(rec, KoDb::kForRead) != Kova::eOk)
            std::abort();
        out.push_back(rec->name());
        rec->close();
    }
    delete it;
    return out;
}

// The dashes of the named linetype; false when the drawing has none of that name.
bool dashes(KoDbDatabase* db, const std::wstring& name, std::vector<double>& out)
{
    KoDbObjectPointer<KoDbLinetypeTable> table(db->linetypeTableId(), KoDb::kForRead);
    KoDbLinetypeTableRecord* rec = nullptr;
    if (table.openStatus() != Kova::eOk || table->getAt(name.c_str(), rec, KoDb::kForRead) != Kova::eOk)
        return false;
    out.clear();
    for (int i = 0; i < rec->numDashes(); ++i)
        out.push_back(rec->dashLengthAt(i));
    rec->close();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t nameEnd = bytes.find('\n');
    if (nameEnd == std::string::npos)
        return 0;
    const std::wstring name = kohost::fromUtf8(bytes.substr(0, nameEnd));
    oxafuzz::Drawing session;
    KoDbDatabase* db = session.db();
    const std::wstring file = oxafuzz::writeScratch("fuzz.lin", std::string_view(bytes).substr(nameEnd + 1));
    const std::vector<std::wstring> before = names(db);
    std::vector<double> had;
    const bool present = dashes(db, name, had);

    const Kova::ErrorStatus es = kodbLoadLineTypeFile(db, name.c_str(), file.c_str());
    std::vector<double> loaded;
    if (es != Kova::eOk || present) {
        if (names(db) != before || (present && (!dashes(db, name, loaded) || loaded != had)))
            std::abort();
        return 0;
    }
    if (!dashes(db, name, loaded) || loaded.empty() || names(db).size() != before.size() + 1)
        std::abort();
    for (double d : loaded)
        if (!std::isfinite(d))
            std::abort();
    // Asked again, the drawing has it already.
    if (kodbLoadLineTypeFile(db, name.c_str(), file.c_str()) != Kova::eOk || names(db).size() != before.size() + 1)
        std::abort();
    const std::wstring out = (oxafuzz::scratch() / "out.dwg").wstring();
    if (db->saveAs(out.c_str()) != Kova::eOk)
        std::abort();
    KoDbDatabase back(false, true);
    std::vector<double> read;
    if (back.readDwgFile(out.c_str()) != Kova::eOk || !dashes(&back, name, read) || read != loaded)
        std::abort();
    db->dxfOut((oxafuzz::scratch() / "out.dxf").wstring().c_str());
    return 0;
}
