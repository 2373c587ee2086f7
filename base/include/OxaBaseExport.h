/*
 * Gives exported classes and functions default symbol visibility, so other modules can link to
 * them even in a build that hides symbols.
 */
#pragma once

#define OXABASE_EXPORT __attribute__((visibility("default")))
