/*
 * Supplies do-nothing drag callbacks and two steps for drag-driven prompts: running a jig and
 * turning its result into a prompt status. The integer that runDrag() returns is of the kind
 * dragStatus() takes. dragStatus() runs at most one of its three callbacks and records a keyword
 * when the result stands for one.
 */
#include "Prompt/OxaUiPrJigBase.h"

#include "Prompt/OxaUiPromptImp.h"
#include "ap/KoApDocManager.h"
#include "ed/jig/KoEdJig.h"


std::int8_t OxaUiPrJigBase::onChange(std::int8_t&)
{
    // The veto is left as it came in, so this default refuses no sample by itself.
    return 0;
}

std::int8_t OxaUiPrJigBase::onUpdate()
{
    return 0;
}

std::int8_t OxaUiPrJigBase::onDraw(OxaStreamKova*)
{
    return 0;
}

KoDbDimDataPtrArray* OxaUiPrJigBase::dimData(double)
{
    return nullptr;
}

Kova::ErrorStatus OxaUiPrJigBase::setDimValue(const KoDbDimData*, double)
{
    return Kova::eOk;
}

Kova::ErrorStatus OxaUiPrJigBase::setDimValueWithDynamicInput(const KoDbDimData*, double, bool&, KoGePoint3d&)
{
    return Kova::eOk;
}

int OxaUiPrJigBase::runDrag(KoEdJig& jig)
{
    KoApDocManager* dm = kodocManager();
    // Returning before the guard below exists keeps the calls paired: activation is enabled again
    // only if it was disabled here.
    if (!dm || dm->disableDocumentActivation() != Kova::eOk)
        return KoEdJig::kCancel;
    // A sheet handler that throws must not leave activation off for the rest of the session.
    struct ActivationOff {
        KoApDocManager* dm;
        ~ActivationOff() { dm->enableDocumentActivation(); }
    } off{dm};
    return jig.drag();
}

OxaUiPr::Status OxaUiPrJigBase::dragStatus(int result, int defaultKind, const OxaRmCString& defaultKeyWord,
                                           const std::function<void()>& restore,
                                           const std::function<void()>& takeDefault,
                                           const std::function<void()>& accept)
{
    // The host numbers a drag's keywords from 1; the prompt's keyword menu ends at 30.
    constexpr int kLastKeyWord = 30;
    if (result == KoEdJig::kCancel) {
        restore();
        return OxaUiPr::eCancel;
    }
    // An empty reply: the default kind decides between a value, a keyword and no answer.
    if (result == KoEdJig::kNull) {
        if (defaultKind == kDefaultValue) {
            takeDefault();
            return OxaUiPr::eOk;
        }
        if (defaultKind == kDefaultKeyWord) {
            m_pickedKeyWord = OxaUiPromptImp::pureKeyWord(defaultKeyWord);
            return OxaUiPr::eKeyWord;
        }
        restore();
        return OxaUiPr::eNone;
    }
    if (result == KoEdJig::kNormal) {
        accept();
        return OxaUiPr::eOk;
    }
    // The named results are handled above, so what is left in this range is a keyword number. The
    // active list counts from 0: result 3 reads entry 2.
    if (result >= 1 && result <= kLastKeyWord) {
        restore();
        m_pickedKeyWord = m_imp->keyWordActiveEntry(result - 1);
        return OxaUiPr::eKeyWord;
    }
    return OxaUiPr::eNone;
}
