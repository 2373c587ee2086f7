/*
 * Keeps a module-wide list of rule editors and owns what it accepts. Registration, lookup by class
 * and removal go through find, which compares runtime classes, so the list holds at most one
 * editor of a class. Positions are plain array indexes, and editors still registered are deleted
 * together with the list.
 */
#include "Utils/OxaDisplayThemeUiEditorManager.h"

#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaDisplayThemeUiEditorBase, KoRxObject, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaDisplayThemeUiEditorBase(L"OxaDisplayThemeUiEditorBase", L"KoRxObject",
                                                             &OxaDisplayThemeUiEditorBase::rxInit,
                                                             &OxaDisplayThemeUiEditorBase::desc,
                                                             &_hdllInstance, -1, -1);

OxaDisplayThemeUiEditorBase::~OxaDisplayThemeUiEditorBase() = default;

OxaDisplayThemeUiEditorManager OxaDisplayThemeUiEditorManager::s_instance;

OxaDisplayThemeUiEditorManager& OxaDisplayThemeUiEditorManager::instance()
{
    return s_instance;
}

OxaDisplayThemeUiEditorManager::OxaDisplayThemeUiEditorManager() = default;

OxaDisplayThemeUiEditorManager::~OxaDisplayThemeUiEditorManager()
{
    for (int i = 0; i < m_editors.length(); ++i)
        delete m_editors[i];
}

int OxaDisplayThemeUiEditorManager::find(const KoRxClass* editorClass) const
{
    // An exact match on the object's own class: an editor derived from editorClass is not found
    // here.
    for (int i = 0; i < m_editors.length(); ++i)
        if (m_editors[i]->isA() == editorClass)
            return i;
    return -1;
}

bool OxaDisplayThemeUiEditorManager::registerDisplayThemeUiEditor(OxaDisplayThemeUiEditorBase* editor)
{
    if (!editor || find(editor->isA()) >= 0)
        return false;
    m_editors.append(editor);
    return true;
}

OxaDisplayThemeUiEditorBase*
OxaDisplayThemeUiEditorManager::getDisplayThemeUiEditor(const KoRxClass* editorClass) const
{
    if (!editorClass)
        return nullptr;
    const int at = find(editorClass);
    return at < 0 ? nullptr : m_editors[at];
}

OxaDisplayThemeUiEditorBase* OxaDisplayThemeUiEditorManager::getDisplayThemeUiEditor(int position) const
{
    if (position < 0 || position >= m_editors.length())
        return nullptr;
    return m_editors[position];
}

void OxaDisplayThemeUiEditorManager::unregisterDisplayThemeUiEditor(const KoRxClass* editorClass)
{
    if (!editorClass)
        return;
    const int at = find(editorClass);
    if (at < 0)
        return;
    // With editors at positions 0 and 1, removing the first moves the second to position 0.
    // Pointers and positions handed out earlier must not be used after this.
    delete m_editors[at];
    m_editors.removeAt(at);
}
