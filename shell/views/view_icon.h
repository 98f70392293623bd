// The icon a minimised outline view shows, by what the view holds.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr int kOedFirstViewIcon = 11;
constexpr int kOedLastViewIcon = 29;
// The program's view icons by icon number (0 where one is missing),
// loaded at start-up.
extern HICON oedViewIcons[kOedLastViewIcon + 1];

// The icon number of a view: its section kind, else the type of its root.
int OedViewIconNumber(HWND view);
HICON OedViewIcon(HWND view);
// Paints the minimised view: the icon background, then the icon.
void OedViewPaintIcon(HWND view, HDC dc);
