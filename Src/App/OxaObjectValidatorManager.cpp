/*
 * Keeps, for each key, a list of validator pointers in the order of registration.
 * registerValidator and removeValidator edit that list, and isObjectValid runs through it in the
 * same order until one validator rejects the object.
 */
#include "App/OxaObjectValidatorManager.h"

#include <algorithm>

Kova::ErrorStatus OxaObjectValidatorManager::registerValidator(const wchar_t* key, OxaObjectValidator* validator)
{
    if (!key || !validator)
        return Kova::eNullObjectPointer;
    // The lookup creates the list on the first use of a key; a new list holds no duplicate, so the
    // push below fills it.
    auto& list = m_validators[OxaRmCString(key)];
    if (std::find(list.begin(), list.end(), validator) != list.end())
        return Kova::eDuplicateKey;
    list.push_back(validator);
    return Kova::eOk;
}

Kova::ErrorStatus OxaObjectValidatorManager::removeValidator(const wchar_t* key, OxaObjectValidator* validator)
{
    if (!key || !validator)
        return Kova::eNullObjectPointer;
    auto it = m_validators.find(OxaRmCString(key));
    if (it == m_validators.end())
        return Kova::eKeyNotFound;
    auto pos = std::find(it->second.begin(), it->second.end(), validator);
    if (pos == it->second.end())
        return Kova::eKeyNotFound;
    // Taking out the last validator leaves an empty list under the key, which isObjectValid treats
    // like an unknown key: the object passes.
    it->second.erase(pos);
    return Kova::eOk;
}

bool OxaObjectValidatorManager::isObjectValid(const wchar_t* key, KoDbObject* obj) const
{
    if (!key || !obj)
        return false;
    auto it = m_validators.find(OxaRmCString(key));
    if (it == m_validators.end())
        return true;
    // A validator may remove itself when told; work on a copy of the list.
    const std::vector<OxaObjectValidator*> validators = it->second;
    for (OxaObjectValidator* v : validators) {
        if (!v->isValid(obj)) {
            v->notifyInvalid();
            return false;
        }
    }
    return true;
}
