#include "Prompt/OxaUiPromptAngleDynamic.h"

#include "OxaBaseUcs.h"
#include "Prompt/OxaUiJigForPromptDynamic.h"
#include "Utils/OxauVariables.h"
#include "ed/jig/KoEdView.h"

OxaUiPromptAngleDynamic::OxaUiPromptAngleDynamic(const wchar_t* message, const wchar_t* keyWords,
                                                 OxaUiPrJigBase* owner)
    : OxaUiPrJigBase(message, keyWords), m_jig(new OxaUiJigForPromptDynamic(this)), m_owner(owner)
{
}

OxaUiPromptAngleDynamic::~OxaUiPromptAngleDynamic()
{
    delete m_jig;
}

KoGePoint3d OxaUiPromptAngleDynamic::basePoint() const
{
    if (m_referenceMode != kNoReference)
        return m_referencePoint;
    KoGePoint3d last;
    if (Oxau::getSysVar(L"LASTPOINT", last) != Kova::eOk)
        return KoGePoint3d::kOrigin;
    return Oxa::ucsToWcs(last);
}

OxaUiPr::Status OxaUiPromptAngleDynamic::go()
{
    if (!m_jig)
        return OxaUiPr::eCancel;
    m_pickedKeyWord = OxaRmCString();
    OxaRmCString line;
    line.Format(L"\n%s%s: ", message().GetString(), m_defaultText.GetString());
    m_jig->setDispPrompt(line);
    m_jig->setAngle(m_angle);
    m_jig->setKeywordList(keyWords());
    m_jig->setUserInputAcquireAngle(basePoint());

    // The angle is measured in the UCS: a reference axis gets a UCS of its own for the drag,
    // and the one in force before comes back on every way out.
    const KoGeMatrix3d saved = Oxa::getUcsToWcsMatrix();
    if (m_useReferenceAxis) {
        const KoGeVector3d z = Oxa::getUcsZAxis();
        if (!z.isParallelTo(m_referenceAxis)) {
            const KoGeVector3d y = z.crossProduct(m_referenceAxis).normal();
            const KoGeVector3d x = y.crossProduct(z).normal();
            KoGeMatrix3d ucs;
            ucs.setCoordSystem(KoGePoint3d::kOrigin, x, y, z);
            koedSetCurrentUCS(ucs);
        }
    }
    const int result = runDrag(*m_jig);
    if (m_useReferenceAxis)
        koedSetCurrentUCS(saved);
    return dragStatus(
        result, m_defaultKind, m_defaultKeyWord, [this] { m_jig->setAngle(m_angle); },
        [this] { m_jig->setAngle(m_defaultAngle); },
        [this] {
            m_angle = m_jig->getAngle();
            if (m_referenceMode == kReferenceOnce)
                m_referenceMode = kNoReference;
        });
}

std::int8_t OxaUiPromptAngleDynamic::onChange(std::int8_t& veto)
{
    return m_owner ? m_owner->onChange(veto) : 0;
}

std::int8_t OxaUiPromptAngleDynamic::onUpdate()
{
    return m_owner ? m_owner->onUpdate() : 0;
}

std::int8_t OxaUiPromptAngleDynamic::onDraw(OxaStreamKova* stream)
{
    return m_owner ? m_owner->onDraw(stream) : 0;
}

double OxaUiPromptAngleDynamic::angle() const
{
    return m_jig ? m_jig->getAngle() : m_angle;
}

void OxaUiPromptAngleDynamic::setAngle(double angle)
{
    if (m_jig)
        m_jig->setAngle(angle);
    m_angle = angle;
}

void OxaUiPromptAngleDynamic::setReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    m_referenceMode = kReferenceOnce;
}

void OxaUiPromptAngleDynamic::fixReferencePoint(const KoGePoint3d& point)
{
    m_referencePoint = point;
    m_referenceMode = kReferenceFixed;
}

void OxaUiPromptAngleDynamic::setReferenceAxis(const KoGeVector3d& axis, bool use)
{
    m_referenceAxis = axis;
    m_useReferenceAxis = use;
}

void OxaUiPromptAngleDynamic::setDefaultAngle(double angle, const wchar_t* text)
{
    m_defaultAngle = angle;
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultValue;
}

void OxaUiPromptAngleDynamic::setDefaultKeyWord(const wchar_t* keyWord, const wchar_t* text)
{
    m_defaultKeyWord = OxaRmCString(keyWord);
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultKeyWord;
}

void OxaUiPromptAngleDynamic::setDefaultNone(const wchar_t* text)
{
    m_defaultText = OxaRmCString(text);
    m_defaultKind = kDefaultNone;
}

void OxaUiPromptAngleDynamic::setUserInputControls(int controls)
{
    if (m_jig)
        m_jig->setUserInputControls(controls);
}

void OxaUiPromptAngleDynamic::addUserInputControls(int controls)
{
    if (m_jig)
        m_jig->addUserInputControls(controls);
}

void OxaUiPromptAngleDynamic::delUserInputControls(int controls)
{
    if (m_jig)
        m_jig->delUserInputControls(controls);
}

int OxaUiPromptAngleDynamic::userInputControls() const
{
    return m_jig ? m_jig->userInputControls() : 0;
}

void OxaUiPromptAngleDynamic::setUserInputCursor(int cursor)
{
    if (m_jig)
        m_jig->setUserInputCursor(cursor);
}
