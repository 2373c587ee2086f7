#include "ed/KoEditor.h"

#include "KoHost.h"
#include "rx/KoRxSystem.h"

#include <algorithm>

KORX_DEFINE(KoEditor, KoRxObject)

namespace {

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
    std::vector<KoEditorReactor*> snapshot = m_reactors;
    for (KoEditorReactor* r : snapshot)
        if (hasReactor(r))
            f(r);
}

bool KoEditor::fireVetoable(const std::function<void(KoEditorReactor*)>& f)
{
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
