/*
 * Keeps the names in use, the reserved names and the current name of one object, and tests a typed
 * name against them. The current name is held apart from the names in use, so the in-use test of
 * isValid passes it over while isUsed still reports it. setCurrentNameInUse moves names between
 * the two.
 */
#include "Utils/OxaUniqueNameValidator.h"

#include "OxaBaseUtils.h"
#include "Utils/OxauCommon.h"

namespace {
constexpr unsigned int kMsgNameEmpty = 23567;
constexpr unsigned int kMsgNameKind = 14122;
constexpr unsigned int kMsgNameTaken = 23648;
constexpr unsigned int kMsgNameReserved = 23660;
} // namespace

OxaUniqueNameValidator::~OxaUniqueNameValidator() = default;

bool OxaUniqueNameValidator::addNameInUse(const OxaRmCString& name)
{
    if (name.IsEmpty())
        return false;
    if (!m_namesInUse.contains(name.GetString()))
        m_namesInUse.add(name.GetString());
    return true;
}

void OxaUniqueNameValidator::removeNameInUse(const OxaRmCString& name)
{
    if (name.IsEmpty())
        return;
    // The list is tried first; the current name is cleared only when the list did not hold the
    // name.
    if (!m_namesInUse.remove(name.GetString()) && m_currentName.CompareNoCase(name.GetString()) == 0)
        initializeCurrentNameInUse();
}

void OxaUniqueNameValidator::setCurrentNameInUse(const OxaRmCString& name)
{
    if (name == m_currentName)
        return;
    // A name is exempt from the in-use check only while it is current.
    if (!m_currentName.IsEmpty() && m_reservedNames.findNoCase(m_currentName.GetString()) < 0)
        addNameInUse(m_currentName);
    // Must follow the adding above: if only the case changes, from Door to DOOR, the old spelling
    // has just been listed and is taken off again here.
    m_namesInUse.removeAt(m_namesInUse.findNoCase(name.GetString()));
    m_currentName = name;
}

bool OxaUniqueNameValidator::exchangeNameInUse(const OxaRmCString& oldName, const OxaRmCString& newName)
{
    if (oldName == m_currentName) {
        m_currentName = newName;
        return true;
    }
    removeNameInUse(oldName);
    return addNameInUse(newName);
}

bool OxaUniqueNameValidator::isUsed(const OxaRmCString& name) const
{
    return (!m_currentName.IsEmpty() && m_currentName.CompareNoCase(name.GetString()) == 0) ||
           m_namesInUse.contains(name.GetString());
}

bool OxaUniqueNameValidator::isValid(const OxaRmCString& name, bool alert) const
{
    return isValid(name, &m_namesInUse, &m_reservedNames, alert);
}

bool OxaUniqueNameValidator::isValid(const OxaRmCString& name, const OxaStrList* taken, const OxaStrList* refused,
                                     bool alert)
{
    // The tests see " Door " as "Door", but the caller's string keeps its blanks. A null list
    // skips its test.
    OxaRmCString trimmed = name;
    trimmed.Trim();
    OxaRmCString message;
    if (trimmed.IsEmpty())
        message.FormatMessage(Oxau::resModule(), kMsgNameEmpty, OxaRmCString(Oxau::resModule(), kMsgNameKind).GetString());
    else if (refused && refused->contains(trimmed.GetString()))
        message.FormatMessage(Oxau::resModule(), kMsgNameReserved, trimmed.GetString());
    else if (!taken || !taken->contains(trimmed.GetString()))
        return true;
    else
        message = OxaRmCString(Oxau::resModule(), kMsgNameTaken);
    if (alert)
        Oxa::alertBox(message.GetString());
    return false;
}
