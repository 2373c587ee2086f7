// Archives read from memory. The first byte gives how many of the next bytes are the reads to
// make (each picks a value kind or a move of the file); the rest is the archive's data. Every
// value read is stored into a second archive and must read back the same.
#include "FuzzSupport.h"

#include "win/CArchive.h"
#include "win/CException.h"
#include "win/CFile.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

template <class T>
void readAndCheck(CArchive& ar, CArchive& store, std::vector<T>& read)
{
    T v{};
    ar >> v;
    store << v;
    read.push_back(v);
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
    const std::size_t nOps = in.byte() % 33;
    std::vector<std::uint8_t> ops;
    for (std::size_t i = 0; i < nOps && in.left(); ++i)
        ops.push_back(in.byte());
    std::vector<BYTE> bytes(in.rest(), in.rest() + in.left());

    CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
    CMemFile copy;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::wstring> texts;
    std::vector<std::uint8_t> kinds; // what went into the copy, in order
    try {
        CArchive ar(&memory, CArchive::load);
        CArchive store(&copy, CArchive::store);
        for (std::uint8_t op : ops) {
            switch (op % 12) {
            case 0: readAndCheck(ar, store, ints); kinds.push_back(0); break;
            case 1: readAndCheck(ar, store, reals); kinds.push_back(1); break;
            case 2: readAndCheck(ar, store, texts); kinds.push_back(2); break;
            case 3: { bool b; ar >> b; break; }
            case 4: { short s; ar >> s; break; }
            case 5: { wchar_t c; ar >> c; break; }
            case 6: { ULONGLONG u; ar >> u; break; }
            case 7: ar.ReadCount(1 + op / 12); break;
            case 8: delete ar.ReadObject(CObject::GetThisClass()); break;
            case 9: { BYTE raw[64]; ar.Read(raw, op / 4); break; }
            case 10: memory.Seek(static_cast<LONGLONG>(op / 12) - 10, op & 1 ? CFile::current : CFile::begin); break;
            case 11: ar.SetObjectSchema(op / 12); break;
            }
        }
        store.Close();
    } catch (CException* e) {
        e->Delete();
    }
    memory.Detach();

    // What was read, stored again, reads back as it was.
    copy.SeekToBegin();
    CArchive back(&copy, CArchive::load);
    std::size_t i = 0, r = 0, t = 0;
    try {
        for (std::uint8_t k : kinds) {
            if (k == 0) {
                int v; back >> v;
                if (v != ints[i++]) std::abort();
            } else if (k == 1) {
                double v; back >> v;
                if (std::memcmp(&v, &reals[r++], sizeof v) != 0) std::abort();
            } else {
                std::wstring v; back >> v;
                if (v != texts[t++]) std::abort();
            }
        }
    } catch (CException* e) {
        e->Delete();
        std::abort(); // a value stored cannot fail to read back
    }
    return 0;
}
