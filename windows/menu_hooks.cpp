/*
 * Keeps one shared hook table, its routines null until set.
 */
#include "windows/menu_hooks.h"

namespace {
WndMenuHooks hooks{};
}

void WndSetMenuHooks(const WndMenuHooks* h) { hooks = h ? *h : WndMenuHooks{}; }
const WndMenuHooks& WndGetMenuHooks() { return hooks; }
