#pragma once

// What the module gives the host and other modules; everything else stays hidden.
#define OXACORE_EXPORT __attribute__((visibility("default")))
