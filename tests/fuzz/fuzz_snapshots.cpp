// Layer snapshots read from outside: the first byte picks the import's file form (the
// layer-state text, the comma-delimited text, the archive, or a drawing holding snapshots) or
// the stored form a drawing keeps. What reads is saved into the drawing, written in every form
// and imported again.
#include "FuzzSupport.h"

#include "Keying/KoOxaUkLayerComponentField.h"
#include "Keying/SnapShot.h"
#include "win/CException.h"

namespace {

// The import filters, by their message numbers; any other text reads a drawing.
constexpr unsigned int kFilters[] = {11908, 11909, 11910, 0};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    oxafuzz::Bytes in(data, size);
    const unsigned form = in.byte() % 5;
    oxafuzz::Drawing session;
    SnapShot snapshot(session.db());
    if (form == 4) {
        if (!snapshot.fromBytes(in.rest(), static_cast<std::uint32_t>(in.left())))
            return 0;
    } else {
        const std::wstring path = oxafuzz::writeScratch(form == 3 ? "in.dwg" : "in.las", in.rest(), in.left());
        const OxaRmCString filter = kFilters[form] ? oxalayer::moduleString(kFilters[form]) : OxaRmCString(L"*.dwg");
        if (!snapshot.importData(L"", path.c_str(), filter.GetString(), nullptr))
            return 0;
    }
    snapshot.toBytes();
    const std::wstring out = (oxafuzz::scratch() / "out").wstring();
    for (unsigned f : kFilters) {
        if (!f)
            continue;
        const OxaRmCString filter = oxalayer::moduleString(f);
        SnapShot again(session.db());
        if (snapshot.exportData(L"", out.c_str(), filter.GetString(), nullptr))
            again.importData(L"", out.c_str(), filter.GetString(), nullptr);
    }
    return 0;
}
