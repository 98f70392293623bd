/*
 * Holds one shared hook table, replaced as a whole; null clears it.
 */
#include "windows/vantor_hooks.h"

namespace {
WndVantorHooks g_hooks{};
}

void WndSetVantorHooks(const WndVantorHooks* hooks) { g_hooks = hooks ? *hooks : WndVantorHooks{}; }
const WndVantorHooks& WndGetVantorHooks() { return g_hooks; }
