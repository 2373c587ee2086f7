/*
 * Looks up an open drawing by its path and keeps the value of DYNMODE in m_mode. The mode is read
 * once at construction and again at each call of dynamicInputModeChanged.
 */
#include "OxaAppEditorServicesGui.h"

#include "KoResbuf.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdSysVars.h"

#include <filesystem>
#include <memory>

OxaAppEditorServicesGui::OxaAppEditorServicesGui()
{
    dynamicInputModeChanged();
}

namespace {

// One file by two spellings of its path (folders in between, "." and "..").
bool samePath(const wchar_t* a, const wchar_t* b)
{
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so the file
    // itself need not exist. An error on either side counts as different files.
    std::error_code ea, eb;
    const auto pa = std::filesystem::weakly_canonical(std::filesystem::path(kohost::toUtf8(a)), ea);
    const auto pb = std::filesystem::weakly_canonical(std::filesystem::path(kohost::toUtf8(b)), eb);
    return !ea && !eb && pa == pb;
}

} // namespace

bool OxaAppEditorServicesGui::openedDrawing(const wchar_t* path, KoDbDatabase*& db) const
{
    if (!path || !*path)
        return false;
    std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
    for (; it && !it->done(); it->step()) {
        KoApDocument* doc = it->document();
        // Documents without a file name are passed over, and db is written only on a match.
        if (*doc->fileName() && samePath(doc->fileName(), path)) {
            db = doc->database();
            return true;
        }
    }
    return false;
}

void OxaAppEditorServicesGui::dynamicInputModeChanged()
{
    resbuf value{};
    // When the variable cannot be read or is not a short, the mode stays as it was.
    if (koedGetVar(L"DYNMODE", &value) == KoRes::kNorm && value.restype == KoRt::kShort)
        m_mode = value.resval.rint;
}
