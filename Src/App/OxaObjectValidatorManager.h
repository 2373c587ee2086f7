// Checks that modules attach to a named operation; before performing the operation on an
// object, a module asks whether every attached check accepts it.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"

#include <map>
#include <vector>

class KoDbObject;

class OXACORE_EXPORT OxaObjectValidator {
public:
    virtual ~OxaObjectValidator() = default;
    virtual bool isValid(KoDbObject* obj) = 0;
    // Called on the validator whose check failed.
    virtual void notifyInvalid() = 0;
};

class OXACORE_EXPORT OxaObjectValidatorManager {
public:
    OxaObjectValidatorManager() = default;
    virtual ~OxaObjectValidatorManager() = default;
    OxaObjectValidatorManager(const OxaObjectValidatorManager&) = delete;
    OxaObjectValidatorManager& operator=(const OxaObjectValidatorManager&) = delete;

    // Keys compare case-sensitively. The manager does not own the validators.
    // eNullObjectPointer for a null key or validator, eDuplicateKey when already listed.
    Kova::ErrorStatus registerValidator(const wchar_t* key, OxaObjectValidator* validator);
    // eNullObjectPointer for a null key or validator, eKeyNotFound when not listed.
    Kova::ErrorStatus removeValidator(const wchar_t* key, OxaObjectValidator* validator);
    // True when every validator of the key accepts the object (also when it has none);
    // the first that rejects it is told and ends the check.
    bool isObjectValid(const wchar_t* key, KoDbObject* obj) const;

private:
    std::map<OxaRmCString, std::vector<OxaObjectValidator*>> m_validators;
};
