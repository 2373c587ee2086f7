// The editors that sibling modules supply for display-theme rules, kept in one registry and
// found by their runtime class or by position.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ge/KoArray.h"
#include "rx/KoRxObject.h"

// The base of a display-theme rule editor; each concrete editor is a runtime class of its own.
class OXACORE_EXPORT OxaDisplayThemeUiEditorBase : public KoRxObject {
    OXACORE_RX_DECLARE(OxaDisplayThemeUiEditorBase);

    ~OxaDisplayThemeUiEditorBase() override;
    // Edits the rule; true when the user changed it.
    virtual bool editDisplayThemeRule(KoRxObject* rule) = 0;

    // The rule class the editor works with: none in the base.
    KoRxClass* worksWithDisplayThemeRuleClass() const { return nullptr; }
};

class OXACORE_EXPORT OxaDisplayThemeUiEditorManager {
public:
    static OxaDisplayThemeUiEditorManager& instance();

    virtual ~OxaDisplayThemeUiEditorManager();
    OxaDisplayThemeUiEditorManager(const OxaDisplayThemeUiEditorManager&) = delete;
    OxaDisplayThemeUiEditorManager& operator=(const OxaDisplayThemeUiEditorManager&) = delete;

    int count() const { return m_editors.length(); }
    // Takes ownership and returns true, unless the editor is null or an editor of its class is
    // registered already: then the caller keeps it.
    bool registerDisplayThemeUiEditor(OxaDisplayThemeUiEditorBase* editor);
    // The first editor of that class; null for a null class or none.
    OxaDisplayThemeUiEditorBase* getDisplayThemeUiEditor(const KoRxClass* editorClass) const;
    // The editor at that 0-based position; null outside the registry.
    OxaDisplayThemeUiEditorBase* getDisplayThemeUiEditor(int position) const;
    // Deletes the first editor of that class, keeping the order of the others.
    void unregisterDisplayThemeUiEditor(const KoRxClass* editorClass);

private:
    OxaDisplayThemeUiEditorManager();
    int find(const KoRxClass* editorClass) const;

    KoArray<OxaDisplayThemeUiEditorBase*> m_editors = KoArray<OxaDisplayThemeUiEditorBase*>(0, 8);

    // Built when the module loads, destroyed (with the editors) when it unloads.
    static OxaDisplayThemeUiEditorManager s_instance;
};
