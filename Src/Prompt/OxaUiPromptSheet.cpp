/*
 * Drives a set of prompts as a small state machine. go() repeats step(), which focuses the next
 * prompt, runs it and gives its status to transaction(); that picks the successor and then calls
 * the matching handler, which may still replace it. A null next focus ends the loop. Focus, next
 * focus, running flag and transitions live in the implementation object shared by these methods.
 * The rest serves subclasses: drag callbacks, a memory of recent focus, registry values and small
 * drawing marks.
 */
#include "Prompt/OxaUiPromptSheet.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaRegistryInfo.h"
#include "OxaStreamKova.h"
#include "OxaTol.h"
#include "Prompt/OxaUiPromptSheetImp.h"
#include "Utils/OxauVariables.h"

#include <algorithm>
#include <cmath>

OxaUiPromptSheet::OxaUiPromptSheet() : OxaUiPrJigBase(L"", L""), m_sheet(new OxaUiPromptSheetImp)
{
}

OxaUiPromptSheet::~OxaUiPromptSheet()
{
    // Left running when a prompt threw; only the base handlers run from here.
    cleanup();
    // Has to follow cleanup(), which still reads the running flag from this object.
    delete m_sheet;
}

OxaUiPr::Status OxaUiPromptSheet::go()
{
    m_status = OxaUiPr::eOk;
    init();
    // The result is the status of the last step, or eOk if there was no prompt to start with. An
    // exception from a step skips final() and leaves the running flag set, which cleanup() looks
    // for.
    while (m_sheet->m_nextFocus)
        m_status = step();
    final();
    return static_cast<OxaUiPr::Status>(m_status);
}

void OxaUiPromptSheet::init()
{
    m_sheet->m_running = true;
    // Set before onInit() so that the handler can start the sheet at another prompt.
    m_sheet->m_nextFocus = m_sheet->promptAt(0);
    onTrace(kTraceInit);
    onInit();
}

void OxaUiPromptSheet::final()
{
    // Cleared before the handlers, so a cleanup() called from onFinal() does not enter final()
    // again.
    m_sheet->m_running = false;
    onTrace(kTraceFinal);
    onFinal();
}

void OxaUiPromptSheet::setFocus(OxaUiPrompt* prompt)
{
    m_sheet->m_focus = prompt;
    PromptMemory* memory = promptMemoryMRU();
    const int index = m_sheet->promptIndex(prompt);
    // A prompt that was not added still gets the focus but is not remembered.
    if (!memory || index < 0)
        return;
    const auto entry = static_cast<std::uint16_t>(index);
    if (!memory->empty() && memory->back() == entry)
        return;
    // Removing the old entry before appending keeps each index unique: with 0, 1, 2 remembered,
    // focusing 1 leaves 0, 2, 1.
    memory->erase(std::remove(memory->begin(), memory->end(), entry), memory->end());
    memory->push_back(entry);
}

int OxaUiPromptSheet::step()
{
    setFocus(m_sheet->m_nextFocus);
    // Taken before onSetFocus(), so a handler that calls setNextFocus() there does not change
    // which prompt runs in this step.
    OxaUiPrompt* prompt = m_sheet->m_focus;
    onSetFocus(prompt);
    onTrace(kTraceStep);
    // Stored before transaction() so that handlers can read it in m_status. They can also change
    // it, since the member is what is returned.
    m_status = prompt->go();
    transaction(m_status);
    return m_status;
}

// In each handled case the next focus is set before the trace and the handler run, so
// setNextFocus() in a handler has the last word.
void OxaUiPromptSheet::transaction(int status)
{
    OxaUiPrompt* prompt = m_sheet->m_focus;
    OxaUiPrompt* next = nullptr;
    switch (status) {
    case OxaUiPr::eOk:
        // Without a transition of its own the prompt is followed by the one added after it.
        if (!m_sheet->nextOnOk(prompt, next))
            next = m_sheet->promptAt(m_sheet->promptIndex(prompt) + 1);
        m_sheet->m_nextFocus = next;
        onTrace(kTraceOk);
        onOk(prompt);
        break;
    case OxaUiPr::eCancel:
        // The return value is not needed: next stays null when no successor is given, and that
        // ends the sheet. An empty reply below works alike.
        m_sheet->nextOnCancel(prompt, next);
        m_sheet->m_nextFocus = next;
        onTrace(kTraceCancel);
        onCancel(prompt);
        break;
    case OxaUiPr::eNone:
        m_sheet->nextOnNone(prompt, next);
        m_sheet->m_nextFocus = next;
        onTrace(kTraceNone);
        onNone(prompt);
        break;
    case OxaUiPr::eKeyWord:
        // A keyword without a transition returns to the same prompt, leaving onKeyWord() to act on
        // it.
        if (!m_sheet->nextOnKeyWord(OxaRmCString(prompt->keyWordPicked()), prompt, next))
            next = prompt;
        m_sheet->m_nextFocus = next;
        onTrace(kTraceKeyWord);
        onKeyWord(prompt);
        break;
    default:
        // Not a status a sheet moves on: the same prompt asks again.
        Oxa::koutPrintf(GetOxaCoreAppName(), 11870);
        break;
    }
}

std::int8_t OxaUiPromptSheet::onChange(std::int8_t& veto)
{
    onTrace(kTraceChange);
    // The drag callbacks come without a prompt; these overloads add the focused one, so a subclass
    // can tell which prompt is being dragged.
    return onChange(m_sheet->m_focus, veto);
}

std::int8_t OxaUiPromptSheet::onUpdate()
{
    onTrace(kTraceUpdate);
    return onUpdate(m_sheet->m_focus);
}

std::int8_t OxaUiPromptSheet::onDraw(OxaStreamKova* stream)
{
    onTrace(kTraceDraw);
    return onDraw(m_sheet->m_focus, stream);
}

std::int8_t OxaUiPromptSheet::onInit()
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onFinal()
{
    return 0;
}
// The sheet ignores what this and the other step handlers return; they steer through
// setNextFocus().
std::int8_t OxaUiPromptSheet::onSetFocus(OxaUiPrompt*)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onOk(OxaUiPrompt*)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onCancel(OxaUiPrompt*)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onNone(OxaUiPrompt*)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onKeyWord(OxaUiPrompt*)
{
    return 0;
}
// Unlike the step handlers, the results of the three drag handlers are passed back to the caller
// of the drag callback.
std::int8_t OxaUiPromptSheet::onChange(OxaUiPrompt*, std::int8_t&)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onUpdate(OxaUiPrompt*)
{
    return 0;
}
std::int8_t OxaUiPromptSheet::onDraw(OxaUiPrompt*, OxaStreamKova*)
{
    return 0;
}
void OxaUiPromptSheet::onTrace(int) {}

OxaUiPromptSheet::PromptMemory* OxaUiPromptSheet::promptMemoryMRU()
{
    // With null, setFocus() records nothing and setNextFocusMRU() changes nothing.
    return nullptr;
}

void OxaUiPromptSheet::getRegInfoSection(OxaRegistryInfo*& info, OxaRmCString& section) const
{
    // With no registry area the getters return the caller's default and the writers do nothing.
    info = nullptr;
    section = OxaRmCString();
}

void OxaUiPromptSheet::addPrompt(OxaUiPrompt* prompt)
{
    m_sheet->addPrompt(prompt);
}

void OxaUiPromptSheet::addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel)
{
    m_sheet->addPrompt(prompt, nextOnOk, nextOnCancel);
}

void OxaUiPromptSheet::addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel,
                                 OxaUiPrompt* nextOnNone)
{
    m_sheet->addPrompt(prompt, nextOnOk, nextOnCancel, nextOnNone);
}

void OxaUiPromptSheet::addPromptProcedure(OxaUiPrompt* prompt)
{
    m_sheet->addPromptProcedure(prompt);
}

void OxaUiPromptSheet::addKeyWordDefaultTransition(const OxaRmCString& keyWord, OxaUiPrompt* from, OxaUiPrompt* to)
{
    m_sheet->addKeyWordDefaultTransition(keyWord, from, to);
}

void OxaUiPromptSheet::addKeyWordDefaultFocus(const OxaRmCString& keyWord, OxaUiPrompt* to)
{
    m_sheet->addKeyWordDefaultTransition(keyWord, nullptr, to);
}

OxaUiPrompt* OxaUiPromptSheet::focus() const
{
    return m_sheet->m_focus;
}

OxaUiPrompt* OxaUiPromptSheet::nextFocus() const
{
    return m_sheet->m_nextFocus;
}

void OxaUiPromptSheet::setNextFocus(OxaUiPrompt* prompt)
{
    m_sheet->m_nextFocus = prompt;
}

void OxaUiPromptSheet::setNextFocusMRU(OxaUiPrompt* prompt)
{
    if (prompt == m_sheet->m_focus)
        Oxa::stopAlertBox(L"current focus not allowed for setNextFocusLRU");
    PromptMemory* memory = promptMemoryMRU();
    const int index = m_sheet->promptIndex(prompt);
    if (!memory || index < 0)
        return;
    const int next = m_sheet->promptIndex(m_sheet->m_nextFocus);
    // Searches from the most recent entry and stops at whichever of the two prompts comes first.
    // With 2, 0, 1 remembered and 2 as next focus, asking for 0 succeeds; with 0 as next focus,
    // asking for 2 changes nothing. If there is no next focus, being remembered is enough.
    for (auto it = memory->rbegin(); it != memory->rend(); ++it) {
        if (next >= 0 && *it == next)
            return;
        if (*it == index) {
            m_sheet->m_nextFocus = prompt;
            return;
        }
    }
}

int OxaUiPromptSheet::promptIndex(const OxaUiPrompt* prompt) const
{
    return m_sheet->promptIndex(prompt);
}

OxaUiPrompt* OxaUiPromptSheet::nextPrompt(const OxaUiPrompt* prompt) const
{
    return m_sheet->nextPrompt(prompt);
}

void OxaUiPromptSheet::cleanup()
{
    // The flag makes repeated calls harmless, as final() runs once per started sheet.
    if (m_sheet->m_running)
        final();
}

bool OxaUiPromptSheet::isRunning() const
{
    return m_sheet->m_running;
}

namespace {

// The registry area a subclass names; false without one.
bool regSection(const OxaUiPromptSheet& sheet, OxaRegistryInfo*& info, OxaRmCString& section)
{
    sheet.getRegInfoSection(info, section);
    return info && !section.IsEmpty();
}

} // namespace

int OxaUiPromptSheet::getRegistryInt(const wchar_t* valueName, int def) const
{
    OxaRegistryInfo* info = nullptr;
    OxaRmCString section;
    return regSection(*this, info, section) ? info->getRegistryInt(section, valueName, def, false) : def;
}

double OxaUiPromptSheet::getRegistryDouble(const wchar_t* valueName, double def) const
{
    OxaRegistryInfo* info = nullptr;
    OxaRmCString section;
    return regSection(*this, info, section) ? info->getRegistryDouble(section, valueName, def, false) : def;
}

void OxaUiPromptSheet::writeRegistryInt(const wchar_t* valueName, int value) const
{
    OxaRegistryInfo* info = nullptr;
    OxaRmCString section;
    if (regSection(*this, info, section))
        info->writeRegistryInt(section, valueName, value);
}

void OxaUiPromptSheet::writeRegistryDouble(const wchar_t* valueName, double value) const
{
    OxaRegistryInfo* info = nullptr;
    OxaRmCString section;
    if (regSection(*this, info, section))
        info->writeRegistryDouble(section, valueName, value);
}

void OxaUiPromptSheet::drawLine(OxaStreamKova* stream, double x1, double y1, double x2, double y2)
{
    if (stream)
        stream->line(KoGePoint3d(x1, y1, 0.0), KoGePoint3d(x2, y2, 0.0));
}

void OxaUiPromptSheet::drawCircle(OxaStreamKova* stream, double size)
{
    // The size is a diameter: 20 gives a radius of 10, and 0 stands for a diameter of 1.
    if (stream)
        stream->circle(KoGePoint3d::kOrigin, size == 0.0 ? 0.5 : 0.5 * size, KoGeVector3d::kZAxis);
}

void OxaUiPromptSheet::drawCross(OxaStreamKova* stream, double size)
{
    // The size is the side of the square whose diagonals are drawn: 20 gives lines between -10 and
    // 10.
    const double h = size / 2.0;
    drawLine(stream, -h, -h, h, h);
    drawLine(stream, h, -h, -h, h);
}

void OxaUiPromptSheet::drawArrow(OxaStreamKova* stream, double s)
{
    // The tip is at the origin and points up and to the right. A size of 20 draws the shaft to
    // (-20, -20) and the barbs to (-5, -10) and (-10, -5).
    drawLine(stream, 0.0, 0.0, -s, -s);
    drawLine(stream, 0.0, 0.0, -s / 4.0, -s / 2.0);
    drawLine(stream, 0.0, 0.0, -s / 2.0, -s / 4.0);
}

Kova::ErrorStatus OxaUiPromptSheet::pushDcsToWcsMatrix(OxaStreamKova* stream, const KoGePoint3d& point, double scale)
{
    // Nothing is pushed in this case, so the caller may pop only after eOk.
    if (!stream)
        return Kova::eNullObjectPointer;
    KoGeMatrix3d m;
    getDcsToWcsOriginMatrix(m, point);
    // Multiplied on the right, the scale acts before the placement and leaves the point fixed. A
    // zero, tiny or negative scale is ignored and the marks keep their size.
    if (scale > OxaTol::sLooseUnitValue)
        m = m * KoGeMatrix3d::scaling(scale);
    stream->pushXform(m);
    return Kova::eOk;
}

void getDcsToWcsOriginMatrix(KoGeMatrix3d& matrix, const KoGePoint3d& point)
{
    KoGePoint3d dir(0.0, 0.0, 1.0);
    Oxau::getSysVar(L"VIEWDIR", dir);
    double twist = 0.0;
    Oxau::getSysVar(L"VIEWTWIST", twist);
    // VIEWDIR is given in the current UCS, so it is turned into a world direction before it serves
    // as the z axis.
    KoGeVector3d z = Oxa::ucsToWcs(dir.asVector());
    // A zero vector cannot be normalized, so the world z axis takes its place.
    if (z.isZeroLength())
        z = KoGeVector3d::kZAxis;
    z.normalize();
    KoGeVector3d x = z.perpVector().normal();
    KoGeVector3d y = z.crossProduct(x).normal();
    // Turning both axes against the view twist keeps the marks upright on the screen. With z along
    // world z, a twist of a quarter turn takes an x axis of (1, 0, 0) to (0, -1, 0).
    x.rotateBy(-twist, z);
    y.rotateBy(-twist, z);
    matrix.setCoordSystem(point, x, y, z);
}
