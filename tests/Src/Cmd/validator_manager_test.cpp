/*
 * Checks a manager that keeps object validators under string keys and asks them whether an object
 * is valid. Tests register CountingValidators, which give a fixed answer and count how often they
 * are called, then read the counters to see who was asked and who was told. A key with no
 * validators accepts any object that is not null.
 */
#include "App/OxaObjectValidatorManager.h"
#include "HostSession.h"
#include "db/KoDbXrecord.h"

#include <gtest/gtest.h>

namespace {

// asked counts the isValid calls and told the notifyInvalid calls, so a test can tell a validator
// that was skipped from one that agreed.
struct CountingValidator : OxaObjectValidator {
    explicit CountingValidator(bool accept) : accept(accept) {}
    bool isValid(KoDbObject*) override
    {
        ++asked;
        return accept;
    }
    void notifyInvalid() override { ++told; }
    bool accept;
    int asked = 0;
    int told = 0;
};

class ValidatorManagerTest : public HostSession {
protected:
    OxaObjectValidatorManager mgr;
    KoDbXrecord obj;
};

TEST_F(ValidatorManagerTest, RegisterAndRemoveStatuses)
{
    CountingValidator v(true);
    EXPECT_EQ(mgr.registerValidator(nullptr, &v), Kova::eNullObjectPointer);
    EXPECT_EQ(mgr.registerValidator(L"Copy", nullptr), Kova::eNullObjectPointer);
    EXPECT_EQ(mgr.registerValidator(L"Copy", &v), Kova::eOk);
    EXPECT_EQ(mgr.registerValidator(L"Copy", &v), Kova::eDuplicateKey);
    // Keys are case-sensitive: another key, so the same validator is welcome there.
    EXPECT_EQ(mgr.registerValidator(L"copy", &v), Kova::eOk);

    EXPECT_EQ(mgr.removeValidator(L"Copy", nullptr), Kova::eNullObjectPointer);
    EXPECT_EQ(mgr.removeValidator(L"Move", &v), Kova::eKeyNotFound);
    EXPECT_EQ(mgr.removeValidator(L"Copy", &v), Kova::eOk);
    // The validator is still registered under "copy", so removal must match the case of the key as
    // well.
    EXPECT_EQ(mgr.removeValidator(L"Copy", &v), Kova::eKeyNotFound);
}

TEST_F(ValidatorManagerTest, FirstRejectionEndsTheCheckAndIsTold)
{
    CountingValidator rejects(false), accepts(true);
    ASSERT_EQ(mgr.registerValidator(L"Explode", &rejects), Kova::eOk);
    // Registered after the rejecting one. Validators are asked in this order, and the first
    // refusal ends the round before this one's turn.
    ASSERT_EQ(mgr.registerValidator(L"Explode", &accepts), Kova::eOk);

    EXPECT_FALSE(mgr.isObjectValid(L"Explode", &obj));
    EXPECT_EQ(rejects.asked, 1);
    EXPECT_EQ(rejects.told, 1);
    EXPECT_EQ(accepts.asked, 0);
    EXPECT_EQ(accepts.told, 0);

    // Only the key's own validators are asked.
    EXPECT_TRUE(mgr.isObjectValid(L"explode", &obj));
    EXPECT_EQ(rejects.asked, 1);

    ASSERT_EQ(mgr.removeValidator(L"Explode", &rejects), Kova::eOk);
    EXPECT_TRUE(mgr.isObjectValid(L"Explode", &obj));
    EXPECT_EQ(accepts.asked, 1);
}

TEST_F(ValidatorManagerTest, EmptiedKeyAcceptsAndNullArgumentsDoNot)
{
    CountingValidator rejects(false);
    ASSERT_EQ(mgr.registerValidator(L"Erase", &rejects), Kova::eOk);
    ASSERT_EQ(mgr.removeValidator(L"Erase", &rejects), Kova::eOk);
    // A key that has lost its last validator behaves like one that was never used.
    EXPECT_TRUE(mgr.isObjectValid(L"Erase", &obj));
    EXPECT_TRUE(mgr.isObjectValid(L"Unknown", &obj));
    EXPECT_FALSE(mgr.isObjectValid(nullptr, &obj));
    EXPECT_FALSE(mgr.isObjectValid(L"Erase", nullptr));
    EXPECT_EQ(rejects.asked, 0);
}

} // namespace
