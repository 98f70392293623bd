// The Options Box settings kept with the application, the View menu's
// "Options Ba&r" item that follows them, and the showing of the Options
// Box and the tool palette, which the editing tools and the designer
// create through routines they install.
#pragma once

#include "editors/options_box.h"
#include "model/item.h"
#include "platform/kernel/wintypes.h"

constexpr UINT kOedOptionsBarCommand = 867;
// Bits of the settings' flag word (word 3).
constexpr WORD kOptFloatingBox = 0x0001;
constexpr WORD kOptDockedBar = 0x0002;
constexpr WORD kOptDockLeft = 0x0010;

// Defaults, then Options Box Location's stored record when its size is 2
// or 8; then the View menu's item.
void OedLoadOptionsSettings();
// Inserts the item while the settings dock the box as a bar, deletes it
// when they make it float.
void OedSyncOptionsBarItem();
// 16 when the bar docks at the left edge, else 32.
int OedOptionsBarSide();

// What the editing tools and the designer create: the Options Box (dialog
// 6, as a child bar or floating) and the tool palette (dialog 23). Each
// answers the window, 0 when it cannot be made.
struct OedToolWindowMakers {
  HWND (*optionsBox)(HWND frame, BOOL asBar);
  HWND (*toolsBox)(HWND owner);
};
void OedSetToolWindowMakers(const OedToolWindowMakers* makers);
// Sets only the Options Box's maker.
void OedSetOptionsBoxMaker(HWND (*maker)(HWND frame, BOOL asBar));
// Sets only the tool palette's maker.
void OedSetToolsBoxMaker(HWND (*maker)(HWND owner));
// The docked bar's width in pixels.
int OedOptionsBarWidth();
// Command 772: the box comes forward (focus between a docked bar and the
// views), or is made; command 804 likewise for the tool palette. Without
// a maker installed there is no such window and the command beeps.
void OedShowOptionsBox();
// The Options Box Location item (or its Visible child) changed: the box
// is made, destroyed, made again in the chosen style, or placed.
void OedApplyOptionsBoxItem(HITEM item);
void OedShowToolsBox();
