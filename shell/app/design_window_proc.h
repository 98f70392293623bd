// What the design windows of the edited application show the environment:
// outline commands chosen or typed in them, their system menu's own
// commands (View Outline, Window Attributes, Pinned to Outline, Close) and
// the state of their menus as they open.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kDesignViewOutline = 1;
constexpr UINT kDesignAttributes = 2;
constexpr UINT kDesignPinned = 3;

// TRUE when the message was consumed (*result holds the answer).
BOOL OedAppWindowProc(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// 1 when the command was carried out; 0 for the default handling.
LRESULT OedDesignSysCommand(HWND window, WPARAM id);
void OedDesignMenuInitPopup(HWND window, HMENU popup, BOOL systemMenu);
// Checks the current designer tool's command among 200..225.
void OedCheckCurrentToolItems(HMENU menu);
// Installs the procedure with the engine's host side.
void OedInstallDesignWindowProc();
