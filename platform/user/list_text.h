// A list box's or combo box's line as a string, its length read first, so
// that no line is copied into a buffer too small for it.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

// The line's text; "" when the list has no such line.
std::string ListBoxText(HWND list, int index);
std::string ComboBoxText(HWND combo, int index);
