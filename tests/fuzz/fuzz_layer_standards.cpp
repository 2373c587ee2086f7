// The layer standards' readers. The first byte picks the form of the rest: a ".ldf" file (one
// standard), the list's archive as the drawing keeps it, or the text form. What reads is
// written in every form and read back.
#include "FuzzSupport.h"

#include "Keying/KoOxaUkLayerStandardsList.h"
#include "win/CArchive.h"
#include "win/CException.h"
#include "win/CFile.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    oxafuzz::Bytes in(data, size);
    const int form = in.byte() % 3;
    oxafuzz::Drawing session;
    KoOxaUkLayerStandardsList list(session.db());
    const std::wstring path = oxafuzz::writeScratch(form == 0 ? "in.ldf" : "in.txt", in.rest(), in.left());
    if (form == 0) {
        list.readFromLDFfile(path.c_str());
    } else if (form == 1) {
        std::vector<BYTE> bytes(in.rest(), in.rest() + in.left());
        CMemFile memory(bytes.data(), static_cast<UINT>(bytes.size()));
        try {
            CArchive ar(&memory, CArchive::load);
            ar.SetObjectSchema(KoOxaUkLayerStandardsList::kSchema);
            list.Serialize(ar);
            ar.Close();
        } catch (CException* e) {
            e->Delete();
        }
        memory.Detach();
    } else {
        list.readFromTextFile(path.c_str());
    }
    const std::wstring text = (oxafuzz::scratch() / "out.txt").wstring();
    const std::wstring ldf = (oxafuzz::scratch() / "out.ldf").wstring();
    KoOxaUkLayerStandardsList back(session.db());
    for (int i = 0; i < list.size(); ++i) {
        list.layerStd(i)->writeToTextFile(text.c_str());
        back.readFromTextFile(text.c_str());
        list.layerStd(i)->saveToLDF(ldf.c_str());
        back.readFromLDFfile(ldf.c_str());
    }
    list.saveInCurrentDwg();
    list.resetFromCurrentDwg();
    return 0;
}
