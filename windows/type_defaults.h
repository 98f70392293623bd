// The outline's window-default items as the type defaults of colours and
// fonts. Positions are kept in form units of the font, so a top-level
// default re-lays out the open windows of its type.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// A window-default item of the current outline; setOnly leaves the open
// windows as they are.
void WndApplyTypeDefaults(HITEM defaults, BOOL setOnly, BOOL repaint);
// Every window-default item of the current outline.
void WndApplyAllTypeDefaults(BOOL repaint);
// The item windows of the type among first and its siblings (and inside
// MDI windows and accessory frames) laid out again.
void WndRelayoutWindowsOfType(HWND first, WORD type);
