#include "KoCmdSupport.h"

#include "ap/KoApDocManager.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"

#include <vector>

namespace kohost {

KoAsk askText(const std::wstring& prompt, std::wstring& out, bool spaces)
{
    std::vector<wchar_t> buf(4096);
    int rc = koedGetString(spaces ? 1 : 0, prompt.c_str(), buf.data(), buf.size());
    if (rc != KoRes::kNorm)
        return rc == KoRes::kNone ? KoAsk::kNone : KoAsk::kStop;
    out = buf.data();
    return out.empty() ? KoAsk::kNone : KoAsk::kValue;
}

KoDbDatabase* currentDrawing()
{
    KoApDocument* doc = curDoc();
    if (!doc || !doc->database()) {
        hostWrite(L"\nNo drawing is open.\n");
        return nullptr;
    }
    return doc->database();
}

void reportFailure(const std::wstring& what, Kova::ErrorStatus es)
{
    hostWrite(L"\n" + what + L": " + Kova::statusName(es) + L"\n");
}

} // namespace kohost
