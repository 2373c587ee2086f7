// The module's start-up and clean-up. This file is linked after the others (see
// CMakeLists.txt), so that every other file's statics exist when the application object is
// made and still exist when it is deleted.
#include "App/OxaCoreDll.h"

namespace {

struct OxaCoreStub {
    OxaCoreStub() { OxaUiBaseInitialize(); }
    ~OxaCoreStub() { OxaUiBaseShutDown(); }
    OxaCoreStub(const OxaCoreStub&) = delete;
    OxaCoreStub& operator=(const OxaCoreStub&) = delete;
};

OxaCoreStub gOxaCoreStub;

} // namespace
