// The module's reactors are runtime classes of the host: each live reactor answers its own
// class, and that class sits under the host's reactor interface it implements.
#include "ReactSession.h"

#include "App/OxaAnnoScaleReactor.h"
#include "App/OxaBaseDocumentReactor.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaVisualStyleReactor.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaBaseLongTransactionReactor.h"
#include "ProgressiveUpdate/OxaProgressiveUpdateEngine.h"
#include "ap/KoApLongTransactionManager.h"
#include "rx/KoRxClass.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <string>

namespace {

// Adds to the shared session a way to spell out a runtime class's ancestry as one string, so that
// a single comparison checks the class's own name and each parent above it, in order.
class ReactClassesTest : public ReactSession {
protected:
    // The names of the class and its parents, innermost first, joined by '<'.
    static std::wstring lineage(const KoRxClass* cls)
    {
        // A null class yields an empty string, so a missing class shows up as a failed comparison.
        // Names are added while climbing: the first gets no separator because out is still empty,
        // the next gives "A<B".
        std::wstring out;
        for (; cls; cls = cls->myParent())
            out += (out.empty() ? L"" : L"<") + std::wstring(cls->name());
        return out;
    }
};

TEST_F(ReactClassesTest, EveryReactorAnswersItsOwnClassUnderTheHostInterface)
{
    // This reactor is looked up by class name among those on the host's command stack. If none
    // matches, the pointer stays null and the assertion in the loop below stops the test.
    KoRxObject* stackReactor = nullptr;
    for (KoEdCommandStackReactor* r : koedCommandStack()->reactors())
        if (r->isA() && std::wstring(r->isA()->name()) == L"OxaCommandStackReactorProgressiveUpdate")
            stackReactor = r;

    struct Case {
        const KoRxObject* reactor;
        KoRxClass* hostInterface;
        const wchar_t* lineage;
    };
    // The expected interface need not be the direct parent: the editor reactor sits three levels
    // below KoEditorReactor, so isKindOf has to climb past KoEditorReactor3 and KoEditorReactor2
    // to find it.
    const Case cases[] = {
        {hub->editorReactor(), KoEditorReactor::desc(),
         L"OxaBaseEditorReactor<KoEditorReactor3<KoEditorReactor2<KoEditorReactor<KoRxObject"},
        {hub->documentReactor(), KoApDocManagerReactor::desc(), L"OxaBaseDocumentReactor<KoApDocManagerReactor<KoRxObject"},
        {hub->longTransactionReactor(), KoApLongTransactionReactor::desc(),
         L"OxaBaseLongTransactionReactor<KoApLongTransactionReactor<KoRxObject"},
        {hub->annoScaleReactor(), KoDbAnnotationScaleReactor::desc(),
         L"OxaAnnoScaleReactor<KoDbAnnotationScaleReactor<KoRxObject"},
        {hub->getDatabaseData(db())->visualStyleReactor(), KoDbDatabaseReactor::desc(),
         L"OxaVisualStyleReactor<KoDbDatabaseReactor<KoRxObject"},
        {stackReactor, KoEdCommandStackReactor::desc(),
         L"OxaCommandStackReactorProgressiveUpdate<KoEdCommandStackReactor<KoRxObject"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineage);
        ASSERT_NE(c.reactor, nullptr);
        EXPECT_EQ(lineage(c.reactor->isA()), c.lineage);
        EXPECT_TRUE(c.reactor->isKindOf(c.hostInterface));
    }
    // cast goes by the runtime class: it hands back the same object for a match and null for a
    // reactor of a sibling class.
    EXPECT_EQ(OxaBaseEditorReactor::cast(hub->editorReactor()), hub->editorReactor());
    EXPECT_EQ(OxaBaseEditorReactor::cast(hub->documentReactor()), nullptr);
    EXPECT_EQ(OxaBaseDocumentReactor::cast(hub->documentReactor()), hub->documentReactor());
}

TEST_F(ReactClassesTest, TheClassesLeaveWithTheModule)
{
    // Checked before end(), so that the null found afterwards means the class was removed and not
    // that it was never registered.
    ASSERT_NE(korxClassDictionary()->at(L"OxaBaseEditorReactor"), nullptr);
    end();
    for (const wchar_t* name : {L"OxaBaseEditorReactor", L"OxaBaseDocumentReactor", L"OxaBaseLongTransactionReactor",
                                L"OxaCommandStackReactorProgressiveUpdate", L"OxaAnnoScaleReactor",
                                L"OxaVisualStyleReactor"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(korxClassDictionary()->at(name), nullptr);
    }
    // The host's own parent class has to outlive the module, so unloading may take out the
    // module's classes but not those they derive from.
    EXPECT_NE(korxClassDictionary()->at(L"KoEditorReactor3"), nullptr);
}

} // namespace
