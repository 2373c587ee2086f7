// Writes a copy of a drawing whose product stamp names another product file version, as an
// earlier or a later product would have saved it: stamp_version IN OUT VERSION.
#include "OxaAppStamp.h"
#include "db/KoDbDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring wide(const char* s)
{
    std::wstring w;
    for (; *s; ++s)
        w.push_back(static_cast<unsigned char>(*s));
    return w;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: stamp_version IN OUT VERSION\n");
        return 2;
    }
    char* end = nullptr;
    const long version = std::strtol(argv[3], &end, 10);
    if (!end || *end || version < 1 || version > 32767) {
        std::fprintf(stderr, "stamp_version: bad version '%s'\n", argv[3]);
        return 2;
    }
    KoDbDatabase drawing(false, true);
    if (drawing.readDwgFile(wide(argv[1]).c_str()) != Kova::eOk) {
        std::fprintf(stderr, "stamp_version: cannot read %s\n", argv[1]);
        return 1;
    }
    OxaAppStamp stamp = OxaAppStamp::of(&drawing);
    stamp.fileVersion = static_cast<std::uint16_t>(version);
    if (OxaAppStamp::write(&drawing, stamp) != Kova::eOk || drawing.saveAs(wide(argv[2]).c_str()) != Kova::eOk) {
        std::fprintf(stderr, "stamp_version: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
