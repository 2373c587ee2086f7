// Reactors detach from their event sources only while the host is up: during its
// tear-down the sources are going away themselves.
#pragma once

#include "KoHost.h"

namespace OxaCore {
inline bool hostAlive()
{
    return kohost::KoHost::exists() && !kohost::KoHost::shuttingDown();
}
} // namespace OxaCore
