#pragma once

#define OXARM_EXPORT __attribute__((visibility("default")))
