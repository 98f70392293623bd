// The parts of a user-mode combo box: its drop-down list kept under the
// box, shown through a hidden owner so that it opens at the right place,
// and the rectangle of its button.
#pragma once

#include "platform/user/user.h"

void FedKeepComboList(HWND combo);
void FedShowComboList(HWND combo, BOOL show);
// The button strip in the combo's client coordinates; empty for a simple combo box.
void FedComboButtonRect(HWND combo, RECT* rect);
