// The editor services that the sibling libraries find in the host's service dictionary: the
// command state of a drawing's document, the current document's commands and the constants.
#include "ReactSession.h"

#include "App/OxaAnchorReactor.h"
#include "App/OxaAppEditorServicesKova.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "KoHost.h"
#include "OxaQAFlags.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdSysVars.h"
#include "rx/KoRxDictionary.h"
#include "rx/KoRxSystem.h"

#include <memory>
#include <string>

namespace {

// Checks the services as another library would get them: looked up by name in the host's service
// dictionary and cast to the base interface. Most tests run small commands defined on the spot, or
// set the document's data directly, and then ask the services about the command state. Others
// compare the answers with the anchor reactor, the registered flags and the last view kept by the
// base class. The fixture finds the services after the session is up, so every test starts with a
// valid pointer.
class EditorServicesTest : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses a session that did not start.
        if (HasFatalFailure())
            return;
        // The cast gives null if the entry is absent or of another class, and the next line stops
        // the test then.
        services = OxaAppEditorServices::cast(korxServiceDictionary()->at(OxaAppEditorServices::serviceName()));
        ASSERT_NE(services, nullptr);
        ASSERT_EQ(base->editorServices(), services);
    }
    OxaAppEditorServices* services = nullptr;
};

TEST_F(EditorServicesTest, APublishedRuntimeClassUnderTheBaseInterface)
{
    EXPECT_EQ(std::wstring(services->isA()->name()), L"OxaAppEditorServicesKova");
    EXPECT_EQ(std::wstring(services->isA()->myParent()->name()), L"OxaAppEditorServices");
    // The hub holds the same object under its derived class, so this compares addresses and not
    // just types.
    EXPECT_EQ(OxaAppEditorServicesKova::cast(services), hub->editorServices());
}

TEST_F(EditorServicesTest, NestedCommandsRaiseTheLevelAndKeepTheOuterState)
{
    int innerLevel = -1;
    bool innerDim = false, outerRefEdit = false, activeDim = false;
    OxaRmCString innerName;
    // The command captures the test's locals by reference. That holds because runCommandLine
    // finishes the command before the test goes on.
    defineCommand(
        L"DIMLINEAR",
        [&] {
            innerLevel = services->commandActive();
            innerDim = services->dimLinearCommandActive(db());
            // Asked in lower case while the command is defined in upper case, so the comparison
            // must ignore case.
            activeDim = services->isActiveCommand(L"dimlinear");
            services->activeCommandName(innerName);
        },
        Kova::kTransparent);
    int afterInner = -1;
    bool stillRef = false;
    // The outer command looks at the state before, during and after the nested one, so a shared
    // flag that the inner end cleared would be noticed.
    defineCommand(L"REFEDIT", [&] {
        outerRefEdit = services->refEditCommandActive(db());
        // The apostrophe runs DIMLINEAR inside REFEDIT, which its transparent flag permits. The
        // level goes from 1 to 2 and back to 1.
        EXPECT_EQ(kohost::runCommandLine(L"'DIMLINEAR"), Kova::eOk);
        afterInner = services->commandLevel();
        stillRef = services->refEditCommandActive(db());
        EXPECT_FALSE(services->dimLinearCommandActive(db()));
        EXPECT_FALSE(services->isActiveCommand(L"DIMLINEAR"));
        EXPECT_FALSE(services->isActiveCommand(L"REF")) << "a part of a name is no name";
    });
    ASSERT_EQ(kohost::runCommandLine(L"REFEDIT"), Kova::eOk);
    EXPECT_EQ(innerLevel, 2);
    EXPECT_TRUE(innerDim);
    EXPECT_TRUE(activeDim);
    EXPECT_NE(std::wstring(innerName.GetString()).find(L"DIMLINEAR"), std::wstring::npos);
    EXPECT_TRUE(outerRefEdit);
    EXPECT_EQ(afterInner, 1);
    EXPECT_TRUE(stillRef);

    // Outside a command the level is 0, and asking for a name fails without touching the caller's
    // text.
    EXPECT_EQ(services->commandLevel(), 0);
    OxaRmCString name(L"kept");
    EXPECT_EQ(services->activeCommandName(name), Kova::eInvalidInput);
    EXPECT_EQ(std::wstring(name.GetString()), L"kept");
}

TEST_F(EditorServicesTest, StretchFlagsAreSetForTheRunningCommandAndAnswerTheirPreviousValue)
{
    // Each variable starts with the opposite of what is expected, so a command that did not run
    // could not pass.
    bool wasOn = false, offNow = true, setBack = true, onAgain = false;
    defineCommand(L"STRETCH", [&] {
        // The setter answers the value it replaces. The command's start had raised the flag, so
        // this gives true; the next set gives false, because this one switched it off.
        wasOn = services->setStretchCommandActive(db(), false);
        offNow = services->stretchCommandActive(db());
        setBack = services->setStretchCommandActive(db(), true);
        onAgain = services->stretchCommandActive(db());
    });
    ASSERT_EQ(kohost::runCommandLine(L"STRETCH"), Kova::eOk);
    EXPECT_TRUE(wasOn);
    EXPECT_FALSE(offNow);
    EXPECT_FALSE(setBack);
    EXPECT_TRUE(onAgain);
    EXPECT_FALSE(services->stretchCommandActive(db())) << "the command's end clears it";
}

TEST_F(EditorServicesTest, ADrawingWithoutDocumentHasNoCommandState)
{
    auto loose = std::make_unique<KoDbDatabase>(true, true);
    // An arbitrary direction, which must come back unchanged when the answer is false.
    KoGeVector3d dir(1, 2, 3);
    EXPECT_FALSE(services->plotCommandActive(dir, db())) << "no plot runs";
    EXPECT_EQ(dir, KoGeVector3d(1, 2, 3));
    EXPECT_FALSE(services->renderCommandActive(dir, nullptr));
    EXPECT_FALSE(services->hasValidDocumentForDatabase(loose.get()));
    EXPECT_TRUE(services->hasValidDocumentForDatabase(db()));

    // Raised directly in the document's data, so a false answer in the loop below comes from the
    // missing document and not from a flag that was down.
    data()->m_stretchActive = data()->m_breakActive = true;
    EXPECT_TRUE(services->breakCommandActive(db()));
    // The cast gives both entries the same type; without it the list's element type could not be
    // deduced.
    for (KoDbDatabase* none : {loose.get(), static_cast<KoDbDatabase*>(nullptr)}) {
        EXPECT_FALSE(services->stretchCommandActive(none));
        EXPECT_FALSE(services->setStretchCommandActive(none, false));
        EXPECT_FALSE(services->setBreakCommandActive(none, true));
        // Returns nothing, so its lack of effect is checked after the loop on the document's own
        // flag.
        services->recordClearSelectionSetOnCommandEnd(none);
    }
    EXPECT_EQ(services->transformedAnchorSet(nullptr), nullptr);
    EXPECT_NE(services->transformedAnchorSet(loose.get()), nullptr) << "a drawing has its data without a document";
    // The loop asked to clear stretch for a drawing without a document. The flag still being up
    // shows that this did not fall through to the current document.
    EXPECT_TRUE(services->stretchCommandActive(db())) << "the document's flag is not touched";
    EXPECT_FALSE(data()->m_clearSelectionAtEnd);
    services->recordClearSelectionSetOnCommandEnd(db());
    EXPECT_TRUE(data()->m_clearSelectionAtEnd);
}

TEST_F(EditorServicesTest, AnchorsAndDimensioningAreTheDrawingsAndTheDocuments)
{
    OxaAnchorReactor* anchors = hub->getDatabaseData(db())->anchorReactor();
    // Addresses are compared: the services hand out the reactor's own sets, so what a caller
    // changes in them is seen by the reactor.
    EXPECT_EQ(services->transformedAnchorSet(db()), &anchors->transformedAnchorSet());
    EXPECT_EQ(services->detachedAnchorSet(db()), &anchors->detachedAnchorSet());
    EXPECT_EQ(services->processedCurveSet(db()), &anchors->processedCurves());
    const KoDbObjectId line = appendEntity(db()->modelSpaceId(), new KoDbLine({0, 0, 0}, {1, 0, 0}));
    services->setLastStretchedObject(line);
    EXPECT_EQ(anchors->lastStretchedObject(), line);

    OxaAssocDimAddingContext* dims = data()->assocDimAddingContext();
    ASSERT_NE(dims, nullptr);
    EXPECT_FALSE(services->isDimAddCommandActive());
    // Two of the flags are raised and the third is left alone, so the false answer below shows
    // that they are kept apart.
    dims->dimAddCommandActive = dims->dimensioningConceptualCurves = true;
    EXPECT_TRUE(services->isDimAddCommandActive());
    EXPECT_TRUE(services->isDimensioningConceptualCurves());
    EXPECT_FALSE(services->isObjectSelectedByDim());
}

TEST_F(EditorServicesTest, ProgressiveUpdateAnswersDoNotFollowTheQAFlags)
{
    // The defaults have to be checked before the next loop changes the flags.
    for (const wchar_t* flag : {L"PU_HideProgressiveUpdateMessage", L"PU_UseProgressiveUpdateStreamBuffer"}) {
        SCOPED_TRACE(flag);
        EXPECT_TRUE(OxaQAFlagsFactory::isRegistered(flag));
        EXPECT_TRUE(OxaQAFlagsFactory::isSet(flag)) << "on by default";
    }
    // The three answers are the same with the flags off and on. The order false, true also leaves
    // both flags on, as they were found.
    for (bool on : {false, true}) {
        OxaQAFlagsFactory::set(L"PU_HideProgressiveUpdateMessage", on);
        OxaQAFlagsFactory::set(L"PU_UseProgressiveUpdateStreamBuffer", on);
        EXPECT_TRUE(services->isProgressiveUpdateFunctionEnabled());
        EXPECT_FALSE(services->showProgressiveUpdateStartEndMessage());
        EXPECT_TRUE(services->useProgressiveUpdateStreamBuffer());
    }
}

TEST_F(EditorServicesTest, EndingHandsTheLastViewToTheBaseLibrary)
{
    double size = 0;
    resbuf value{};
    // Read before the session ends, because the expected size comes from the live view.
    ASSERT_EQ(koedGetVar(L"VIEWSIZE", &value), KoRes::kNorm);
    size = value.resval.rreal;
    // No view has a size of -1, so the value found after end() must have been handed over by it.
    OxaAppEditorServices::setLastViewSize(-1);
    end();
    EXPECT_DOUBLE_EQ(OxaAppEditorServices::lastViewSize(), size);
    EXPECT_TRUE(OxaAppEditorServices::lastViewDir().isParallelTo(KoGeVector3d::kZAxis));
}

} // namespace
