// The command line's answers. Three bytes pick the requests' flags, the drawing's units and the
// order of requests; the rest is lines: the keyword list, then the answers. Each line is also
// given to the parser's pieces directly.
#include "FuzzSupport.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

namespace {

// The restype must agree with the resval member that is filled: kShort goes with rint.
void setShort(const wchar_t* name, short v)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = v;
    koedSetVar(name, &rb);
}

// Takes ownership of e: once appended it belongs to the database and is only closed here; if the
// block does not open or refuses it, it is deleted.
void addEntity(KoDbDatabase* db, KoDbEntity* e)
{
    KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
    if (ms.openStatus() == Kova::eOk && ms->appendKoDbEntity(e) == Kova::eOk)
        e->close();
    else
        delete e;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    oxafuzz::Bytes in(data, size);
    const int flags = in.byte() | (in.byte() << 8);
    const std::uint8_t units = in.byte();
    unsigned order = in.byte();
    // Holds at least one line, so lines[0], the keyword list, exists even when no bytes are left
    // after the leading ones.
    const std::vector<std::wstring> lines = oxafuzz::lines(oxafuzz::text(in.rest(), in.left()));

    for (const std::wstring& l : lines) {
        kohost::KoEdInputParser parser(lines[0]);
        parser.classify(l);
        kohost::KoEdEvent ev;
        kohost::KoEdInputParser::parseEvent(l, ev);
        int i = 0;
        double v = 0, p[3] = {0, 0, 0};
        const double last[3] = {1, 2, 3};
        kohost::KoEdInputParser::parseInteger(l, i);
        kohost::KoEdInputParser::parseReal(l, v);
        kohost::KoEdInputParser::parsePoint(l, last, 0.5, p);
    }

    oxafuzz::Drawing session;
    // Something for the selection requests to find. The two cross: the circle's centre lies about
    // 1.34 from the line, less than its radius of 2.
    addEntity(session.db(), new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(10, 5, 0)));
    addEntity(session.db(), new KoDbCircle(KoGePoint3d(3, 3, 0), KoGeVector3d::kZAxis, 2));
    // One byte sets three variables: LUNITS 1 to 5, AUNITS 0 to 4, ANGDIR 0 or 1. For 137, 137 % 5
    // = 2 gives LUNITS 3, 27 % 5 = 2 gives AUNITS 2, and 5 % 2 = 1 gives ANGDIR 1.
    setShort(L"LUNITS", static_cast<short>(1 + units % 5));
    setShort(L"AUNITS", static_cast<short>((units / 5) % 5));
    setShort(L"ANGDIR", static_cast<short>((units / 25) % 2));
    // The distance and angle parsers read the drawing's units.
    for (const std::wstring& l : lines) {
        double v = 0;
        kohost::KoEdInputParser::parseDistance(l, v);
        kohost::KoEdInputParser::parseAngle(l, v);
    }
    for (std::size_t i = 1; i < lines.size(); ++i)
        session.input().push(lines[i]);

    const kods_point base = {1, 1, 0};
    while (session.input().pending()) {
        // A linear congruential step, so the same input repeats the same requests. Unsigned
        // overflow wraps by definition. The choice uses the bits from 16 up, as the low ones
        // repeat quickly: order 1 becomes 1103527590, shifted 16838, and 16838 % 12 = 2 asks for a
        // distance.
        order = order * 1103515245u + 12345u;
        koedInitGet(flags, lines[0].c_str());
        wchar_t text[512];
        kods_point pt;
        kods_name name;
        double d = 0;
        int n = 0;
        int r = 0;
        switch ((order >> 16) % 12) {
        case 0: r = koedGetInt(L"Int: ", &n); break;
        case 1: r = koedGetReal(L"Real: ", &d); break;
        case 2: r = koedGetDist(base, L"Distance: ", &d); break;
        case 3: r = koedGetAngle(base, L"Angle: ", &d); break;
        case 4: r = koedGetOrient(nullptr, L"Orientation: ", &d); break;
        case 5: r = koedGetPoint(nullptr, L"Point: ", pt); break;
        case 6: r = koedGetCorner(base, L"Corner: ", pt); break;
        case 7: r = koedGetKword(L"Keyword: ", text, 512); break;
        // Multiplier and increment are both odd, so this low bit flips on each pass.
        case 8: r = koedGetString(order & 1, L"Text: ", text, 512); break;
        case 9: r = koedEntSel(L"Object: ", name, pt); break;
        case 10:
            // The name holds a set to free only when the selection succeeded.
            if (koedSSGet(nullptr, nullptr, nullptr, nullptr, name) == KoRes::kNorm)
                koedSSFree(name);
            break;
        case 11: {
            kods_matrix xform;
            resbuf* containers = nullptr;
            r = koedNEntSelP(L"Nested: ", name, pt, 0, xform, &containers);
            // The chain of containers is the caller's to release; it starts null in case the
            // request sets none.
            koutRelRb(containers);
            break;
        }
        }
        // A keyword answer leaves only this code in r; the word itself is fetched separately, into
        // a buffer whose size is passed in characters.
        if (r == KoRes::kKeyword)
            koedGetInput(text, 512);
    }
    return 0;
}
