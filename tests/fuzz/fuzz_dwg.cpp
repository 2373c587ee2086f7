// The drawing-file reader. Built twice: as it is, the input is the whole file; with
// OXA_FUZZ_SEAL the input is the file without its trailer, and the harness appends a trailer
// with the right length and checksum, so that mutations reach the sections behind the checksum.
// A drawing that reads is walked (extents, graphics), saved (and must read back) and written
// as DXF.
#include "FuzzSupport.h"

#include "db/KoDbDatabase.h"
#include "db/file/KoDwgStream.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
#ifdef OXA_FUZZ_SEAL
    const std::uint64_t length = bytes.size() + 16;
    bytes += "END.";
    bytes.append(reinterpret_cast<const char*>(&length), 8);
    const std::uint32_t crc = kohost::dwgChecksum(bytes.data(), bytes.size());
    bytes.append(reinterpret_cast<const char*>(&crc), 4);
#endif
    oxafuzz::Drawing session;
    const std::wstring in = oxafuzz::writeScratch("in.dwg", bytes);
    KoDbDatabase* db = session.db();
    if (db->readDwgFile(in.c_str()) != Kova::eOk)
        return 0;
    oxafuzz::walkEntities(db);
    const std::wstring out = (oxafuzz::scratch() / "out.dwg").wstring();
    if (db->saveAs(out.c_str()) != Kova::eOk)
        std::abort();
    // What was read and saved reads back.
    KoDbDatabase back(false, true);
    if (back.readDwgFile(out.c_str()) != Kova::eOk)
        std::abort();
    db->dxfOut((oxafuzz::scratch() / "out.dxf").wstring().c_str());
    return 0;
}
