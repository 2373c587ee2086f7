// Writes a damaged drawing file for the script tests: cyclic_drawing self|pair|owner OUT.
#include "cyclic_drawing.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    using cyclic::Damage;
    if (argc != 3) {
        std::fprintf(stderr, "usage: cyclic_drawing self|pair|owner OUT\n");
        return 2;
    }
    Damage damage;
    if (!std::strcmp(argv[1], "self"))
        damage = Damage::kSelfBlock;
    else if (!std::strcmp(argv[1], "pair"))
        damage = Damage::kBlockPair;
    else if (!std::strcmp(argv[1], "owner"))
        damage = Damage::kOwnerPair;
    else {
        std::fprintf(stderr, "cyclic_drawing: unknown damage '%s'\n", argv[1]);
        return 2;
    }
    std::wstring out;
    for (const char* s = argv[2]; *s; ++s)
        out.push_back(static_cast<unsigned char>(*s));
    if (!cyclic::writeDrawing(damage, out)) {
        std::fprintf(stderr, "cyclic_drawing: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
