// The module started with its editor services at hand, and system variables set as a user would.
#pragma once

#include "ReactSession.h"

#include "OxaAppEditorServices.h"
#include "ed/KoEdSysVars.h"

// Adds the editor services to a started module and gives tests typed setters for system variables.
// The services are fetched from the base library only after the parent SetUp has succeeded,
// because that is what fills in the base pointer. Each setter asserts that the host accepted the
// value.
class ServicesSession : public ReactSession {
protected:
    void SetUp() override
    {
        ReactSession::SetUp();
        if (HasFatalFailure())
            return;
        services = base->editorServices();
        ASSERT_NE(services, nullptr);
    }
    static void setShort(const wchar_t* name, short value)
    {
        // Value initialisation zeroes every member that is not set below.
        resbuf rb{};
        rb.restype = KoRt::kShort;
        rb.resval.rint = value;
        ASSERT_EQ(koedSetVar(name, &rb), KoRes::kNorm);
    }
    static void setText(const wchar_t* name, const wchar_t* value)
    {
        resbuf rb{};
        rb.restype = KoRt::kStr;
        // The cast only fits the field's non-const type; the caller's text is not copied here.
        rb.resval.rstring = const_cast<wchar_t*>(value);
        ASSERT_EQ(koedSetVar(name, &rb), KoRes::kNorm);
    }
    static void setReal(const wchar_t* name, double value)
    {
        resbuf rb{};
        rb.restype = KoRt::kReal;
        rb.resval.rreal = value;
        ASSERT_EQ(koedSetVar(name, &rb), KoRes::kNorm);
    }

    OxaAppEditorServices* services = nullptr;
};
