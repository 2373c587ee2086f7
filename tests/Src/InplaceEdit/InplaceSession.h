// The module started in a fresh host with a plain line as the object to edit in place, and a
// probe session class playing the product module that edits it: its start step draws one
// in-place edit entity (a line beside the parent) and its edit states are probe classes.
#pragma once

#include "../App/ReactSession.h"

#include "App/OxaStyleRegister.h"
#include "InplaceEdit/OxaUiInplaceEditor.h"
#include "InplaceEdit/OxaUiInplaceEditorCommandHandler.h"
#include "OxaDbInplaceEditor.h"
#include "OxaDbProfileDef.h"
#include "OxaEditState.h"
#include "OxaInplaceEditorUtils.h"
#include "OxaMsgObject.h"
#include "OxaNolServicesArch.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoEdSelection.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "rx/KoRxVariable.h"

#include <string>
#include <vector>

// The two states add nothing to their base. Their separate runtime classes let a test tell by a
// cast which state the session put on its component and which on its parent.
class ProbeComponentState : public OxaEditState {
    KORX_DECLARE(ProbeComponentState);
};
class ProbeParentState : public OxaEditState {
    KORX_DECLARE(ProbeParentState);
};

// How the probe sessions behave; one test per process, so plain statics are safe.
struct ProbeEditorSetup {
    // Read again each time a session is asked, so a test can change it while the session runs.
    static inline bool selectsComponents = true;
    // When false, the start step succeeds without drawing anything, which gives a session without
    // components.
    static inline bool makesEntity = true;
    static inline bool regenParent = false;
    static inline KoDbObjectIdArray hiddenStyles;
    // Styles the save of one component hides in addition.
    static inline KoDbObjectIdArray stylesAddedBySave;
    // Filled in the order the erasures arrive, before the base class deals with them.
    static inline std::vector<KoDbObjectId> erasedComponents;
};

class ProbeEditor : public OxaDbInplaceEditor {
    KORX_DECLARE(ProbeEditor);

    int startInplaceEditOperation() override;
    int saveComponent(int index, OxaInplaceEditorParams* params) override;
    int inplaceEditEntityErased(const KoDbObjectId& id) override;
    void getHiddenStyles(KoDbObjectIdArray& styles) const override;
    KoRxClass* componentEditStateClass() const override { return ProbeComponentState::desc(); }
    KoRxClass* parentEditStateClass() const override { return ProbeParentState::desc(); }
    bool selectsComponents() const override { return ProbeEditorSetup::selectsComponents; }
    bool regenParentAfterUndo() const override { return ProbeEditorSetup::regenParent; }

private:
    // Set once a component has been saved. From then on the hidden styles include those added by
    // the save, so asking before and after a save can give different answers.
    bool m_saved = false;
};

// Records the architectural services' notifications by name.
class ProbeArch : public OxaNolServicesArch {
public:
    // Kept in the order of the calls, so a test can check the sequence as well as the content.
    std::vector<std::string> heard;
    void inplaceEditStart(const KoDbObjectId&) override { heard.push_back("start"); }
    void inplaceEditStartedWithoutLongTransaction(const KoDbObjectId&) override { heard.push_back("startedNoLt"); }
    void inplaceEditBeforeSave(const KoDbObjectId&) override { heard.push_back("beforeSave"); }
    void inplaceEditAfterSave(const KoDbObjectId&) override { heard.push_back("afterSave"); }
    void inplaceEditClosedWithoutLongTransaction(const KoDbObjectId&) override { heard.push_back("closedNoLt"); }
    void inplaceEditClosed(const KoDbObjectId&) override { heard.push_back("closed"); }
    void inplaceEditStartFailed(const KoDbObjectId&, int) override { heard.push_back("startFailed"); }
};

// The command of a product module that edits the probe's sessions.
class ProbeHandler : public OxaUiInplaceEditorCommandHandler {
public:
    // Describes one operation on the parent's session, which go() then carries out. Options such
    // as the edit state mode are set on the object between construction and go().
    ProbeHandler(const KoDbObjectId& parent, int op)
    {
        entityId = parent;
        operation = op;
        saveAll = false;
        // Only a start brings a new session object. The other operations work on the session the
        // parent already has.
        if (op == kStart)
            newEditor = new ProbeEditor;
    }
    bool intermediateInplaceEditStartOperations() override { return intermediateAnswer; }
    bool extraPostCancelAndCloseOperations() override
    {
        // Counted before answering, so a refused close shows up in the count too.
        ++postCancelHooks;
        return finalAnswer;
    }
    bool extraPostSaveAndCloseOperations() override { return finalAnswer; }
    bool intermediateAnswer = true;
    bool finalAnswer = true;
    int postCancelHooks = 0;
};

class InplaceSession : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // A fatal failure in the base's set-up leaves that function but not this one. Without the
        // check, the lines below would use a drawing that may not exist.
        if (HasFatalFailure())
            return;
        parent = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {10, 0, 0}));
        // The services object is a member of the fixture and is handed over by address, so
        // TearDown has to take it back before the fixture goes.
        base->setNolServicesArch(&arch);
    }
    void TearDown() override
    {
        // TearDown runs even after a failed set-up, when there may be no base to reset.
        if (base)
            base->setNolServicesArch(nullptr);
        ReactSession::TearDown();
    }

    // A session on the parent started as the product's command would.
    bool startSession(int editStateMode = OxaUiInplaceEditorCommandHandler::kComponentEditStates,
                      bool useLongTransaction = false)
    {
        ProbeHandler start(parent, OxaUiInplaceEditorCommandHandler::kStart);
        start.editStateMode = editStateMode;
        start.useLongTransaction = useLongTransaction;
        return start.go();
    }
    KoDbObjectId session() const
    {
        // Without a current session on the parent the result is a null id, which callers test with
        // isNull.
        KoDbObjectId id;
        return OxaInplaceEditorUtils::currentInplaceEditorId(parent, id) ? id : KoDbObjectId();
    }
    KoDbObjectId component() const
    {
        // Gives the first in-place entity of the session. The id is null when no session can be
        // opened or when the session has no entity left.
        KoDbObjectPointer<OxaDbInplaceEditor> editor(session(), KoDb::kForRead);
        KoDbObjectIdArray ids;
        if (editor.openStatus() == Kova::eOk)
            editor->getInplaceEditEntities(ids);
        return ids.isEmpty() ? KoDbObjectId() : ids.first();
    }
    int msgObjectsOn(const KoDbObjectId& id) const
    {
        // The list holds the graph's own pointers. They are counted here and must not be deleted.
        std::vector<OxaMsgObject*> msgs;
        graph()->getAllOxaMsgObjectReferences(id, msgs);
        return static_cast<int>(msgs.size());
    }
    static OxaEditState* stateOf(const KoDbObjectId& id) { return OxaEditStateManager::instance()->currentState(id); }
    static int eipInProgress()
    {
        const KoRxVariable* var = KoRxVariablesDictionary::get()->getVariable(L"OXAEIPINPROGRESS");
        // -1 means that the variable itself is missing, which a test can tell from the 0 of no
        // session.
        return var ? var->value().resval.rint : -1;
    }
    static KoDbObjectIdArray pickfirst()
    {
        KoDbObjectIdArray ids;
        resbuf* set = nullptr;
        // The call may succeed without giving a set, so the pointer is checked as well. Either way
        // the result is then an empty list.
        if (koedSSGetFirst(nullptr, &set) == KoRes::kNorm && set) {
            std::int32_t n = 0;
            koedSSLength(set->resval.rlname, &n);
            for (std::int32_t i = 0; i < n; ++i) {
                kods_name e;
                KoDbObjectId id;
                // An entry whose name or id cannot be had is left out, so the list can be shorter
                // than the set.
                if (koedSSName(set->resval.rlname, i, e) == KoRes::kNorm && kodbGetObjectId(id, e) == Kova::eOk)
                    ids.append(id);
            }
            // The set's name is stored in the buffer, so the set is freed first and the buffer
            // after it.
            koedSSFree(set->resval.rlname);
            koutRelRb(set);
        }
        return ids;
    }
    // Replaces the pick-first set by the given objects in their order. An empty list clears it.
    static void setPickfirst(std::initializer_list<KoDbObjectId> ids)
    {
        kods_name ss = {0, 0};
        bool made = false;
        for (const KoDbObjectId& id : ids) {
            kods_name e;
            ASSERT_EQ(kodbGetKodsName(e, id), Kova::eOk);
            // Adding to a null set creates one and writes its name to ss. Later rounds pass that
            // name back in, so the same set grows.
            ASSERT_EQ(koedSSAdd(e, made ? ss : nullptr, ss), KoRes::kNorm);
            made = true;
        }
        koedSSSetFirst(made ? ss : nullptr, nullptr);
        // For an empty list ss still holds its zeros, and there is no set to free.
        if (made)
            koedSSFree(ss);
    }
    static KoGeMatrix3d currentUcs()
    {
        KoGeMatrix3d ucs;
        koedGetCurrentUCS(ucs);
        return ucs;
    }
    // The module's numbered messages printed, in order.
    std::vector<int> numbers() const { return numbersOf(L"OxaCore70"); }
    // Builds the answer that picks an object at a selection prompt: a # followed by the object's
    // handle.
    std::wstring pickAnswer(const KoDbObjectId& id) const { return L"#" + std::wstring(id.handle().ascii()); }

    KoDbObjectId parent;
    ProbeArch arch;
};

// One test file of the program defines the probe classes.
#ifdef INPLACE_DEFINE_PROBES
KORX_DEFINE_CREATABLE(ProbeComponentState, OxaEditState, nullptr, L"OxaTest70")
KORX_DEFINE_CREATABLE(ProbeParentState, OxaEditState, nullptr, L"OxaTest70")
KORX_DEFINE_CREATABLE(ProbeEditor, OxaDbInplaceEditor, L"PROBE_INPLACE_EDITOR", L"OxaTest70")

int ProbeEditor::startInplaceEditOperation()
{
    // Zero means success in the editor's steps, so this is a start that works but makes nothing.
    if (!ProbeEditorSetup::makesEntity)
        return 0;
    KoDbObjectPointer<KoDbLine> parentLine(entityId(), KoDb::kForRead);
    if (parentLine.openStatus() != Kova::eOk)
        return 1;
    // The copy lies 5 above the parent in y: for the parent from (0,0,0) to (10,0,0) it runs from
    // (0,5,0) to (10,5,0).
    auto* stand = new KoDbLine(parentLine->startPoint() + KoGeVector3d(0, 5, 0),
                               parentLine->endPoint() + KoGeVector3d(0, 5, 0));
    KoDbBlockTableRecord* space = nullptr;
    // The parent's owner is opened, so the new line lands in the same space as the parent.
    if (kodbOpenObject(space, parentLine->ownerId(), KoDb::kForWrite) != Kova::eOk) {
        // Until it is appended the line belongs to this function, so each failing path deletes it.
        delete stand;
        return 1;
    }
    KoDbObjectId id;
    Kova::ErrorStatus es = space->appendKoDbEntity(id, stand);
    // Closed before the result is looked at, so that the space is not left open on either path.
    space->close();
    if (es != Kova::eOk) {
        delete stand;
        return 1;
    }
    // After appending, the drawing owns the line. It is closed now and no longer deleted.
    stand->close();
    // Appending alone does not tie the line to the session. This call puts it on the session's
    // list, from which it is later found, saved and erased.
    return addInplaceEditEntity(id) == Kova::eOk ? 0 : 1;
}

int ProbeEditor::saveComponent(int index, OxaInplaceEditorParams* params)
{
    // The base class saves first. When it reports an error the session is not marked as saved and
    // its hidden styles stay as they were.
    if (int es = OxaDbInplaceEditor::saveComponent(index, params))
        return es;
    // The session must be open for write here, because the next line changes one of its members.
    assertWriteEnabled();
    m_saved = true;
    return 0;
}

int ProbeEditor::inplaceEditEntityErased(const KoDbObjectId& id)
{
    // Noted before the base class is called, so the id is recorded even if that call returns an
    // error.
    ProbeEditorSetup::erasedComponents.push_back(id);
    return OxaDbInplaceEditor::inplaceEditEntityErased(id);
}

void ProbeEditor::getHiddenStyles(KoDbObjectIdArray& styles) const
{
    styles.append(ProbeEditorSetup::hiddenStyles);
    if (m_saved)
        styles.append(ProbeEditorSetup::stylesAddedBySave);
}
#endif
