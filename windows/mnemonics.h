// Mnemonic keys of user-mode forms: the main loop offers every queued
// message to FrmIsDialogMessage, which finds the form or tool bar whose
// control carries the pressed mnemonic and moves the focus to it or
// presses it; other keys get the platform's dialog keys.
#pragma once

#include "platform/user/user.h"

// TRUE when the message was consumed.
BOOL FrmIsDialogMessage(HWND form, MSG* msg);
// The form, accessory tool bar or MDI tool bar that owns a control with
// this mnemonic, seen from the window `at`; 0 when none.
HWND FrmFindMnemonicOwner(HWND form, HWND at, char character);
// A drawn text of the window, or a visible, enabled child that does not
// want characters, has '&' followed by the character.
BOOL FrmHasMnemonic(HWND window, char character);
// TRUE when a drawn background text's mnemonic handled the message.
BOOL FrmDrawnMnemonicKey(HWND form, MSG* msg);
// The check box or radio button a mnemonic is reaching while the focus
// moves (0 otherwise).
extern HWND wndMnemonicButton;
// A tool-bar button that refused the focus during a mnemonic's move.
void FrmSetMnemonicArrival();
// TRUE while a mnemonic of a tool bar moves the keyboard focus.
BOOL FrmMnemonicMoveRunning();
