/*
 * Keeps the one editor object in the system registry and passes events to the reactors attached to
 * it. koedEditor() creates the editor on first request, while reactors look it up without creating
 * it. A vetoable event clears a flag on the editor, calls the reactors, any of which may set the
 * flag through veto(), and then reports it.
 */
#include "ed/KoEditor.h"

#include "KoHost.h"
#include "rx/KoRxSystem.h"

#include <algorithm>

KORX_DEFINE(KoEditor, KoRxObject)
KORX_DEFINE(KoEditorReactor, KoRxObject)

// The later editions of the reactor interface are the same class here; they are still classes
// of their own by name, so a reactor can name the edition it derives from.
namespace {
// This entry has to come before KoEditorReactor3, whose parent class is found through
// editorReactor2Desc().
kohost::KoRxClassSpec korxSpec_KoEditorReactor2(L"KoEditorReactor2", &KoEditorReactor::desc, nullptr, nullptr,
                                                nullptr, 0);
KoRxClass* editorReactor2Desc()
{
    return korxSpec_KoEditorReactor2.desc();
}
kohost::KoRxClassSpec korxSpec_KoEditorReactor3(L"KoEditorReactor3", &editorReactor2Desc, nullptr, nullptr,
                                                nullptr, 0);
} // namespace

namespace {

// Gives null instead of creating an editor, so a reactor destroyed during or after shutdown does
// not touch the registry.
KoEditor* findEditor()
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return nullptr;
    return KoEditor::cast(korxSysRegistry()->at(L"KoEditor"));
}

} // namespace

KoEditorReactor::~KoEditorReactor()
{
    if (KoEditor* ed = findEditor())
        ed->removeReactor(this);
}

void KoEditorReactor::veto()
{
    if (KoEditor* ed = findEditor())
        ed->m_veto = true;
}

KoEditor::KoEditor() = default;
KoEditor::~KoEditor() = default;

// Null and repeated reactors are ignored, so a reactor added twice is listed once and one removal
// is enough.
void KoEditor::addReactor(KoEditorReactor* r)
{
    if (r && !hasReactor(r))
        m_reactors.push_back(r);
}

void KoEditor::removeReactor(KoEditorReactor* r)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), r), m_reactors.end());
}

bool KoEditor::hasReactor(const KoEditorReactor* r) const
{
    return std::find(m_reactors.begin(), m_reactors.end(), r) != m_reactors.end();
}

void KoEditor::forEachReactor(const std::function<void(KoEditorReactor*)>& f)
{
    kohost::forEachStillListed(m_reactors, f);
}

bool KoEditor::fireVetoable(const std::function<void(KoEditorReactor*)>& f)
{
    // A veto() called outside a vetoable event also sets the flag; without this reset it would
    // count against the next event.
    m_veto = false;
    forEachReactor(f);
    bool vetoed = m_veto;
    m_veto = false;
    return vetoed;
}

KoEditor* koedEditor()
{
    KoRxDictionary* reg = korxSysRegistry();
    if (KoEditor* ed = KoEditor::cast(reg->at(L"KoEditor")))
        return ed;
    auto* ed = new KoEditor();
    reg->atPut(L"KoEditor", ed);
    return ed;
}

namespace kohost {

void fireSysVarWillChange(const wchar_t* name)
{
    fireEditor([&](KoEditorReactor* r) { r->sysVarWillChange(name); });
}

void fireSysVarChanged(const wchar_t* name, bool success)
{
    fireEditor([&](KoEditorReactor* r) { r->sysVarChanged(name, success); });
}

} // namespace kohost
