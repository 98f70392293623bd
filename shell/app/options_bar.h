// The frame menu's "Options Ba&r" item, present while the Options Box
// settings put the box in a docked bar.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr UINT kOedOptionsBarCommand = 867;
// Bits of the Options Box settings' flag word.
constexpr WORD kOptFloatingBox = 0x0001;
constexpr WORD kOptDockedBar = 0x0002;

// Called after the Options Box settings are read or changed.
void OedSyncOptionsBarItem(WORD settingsFlags);
