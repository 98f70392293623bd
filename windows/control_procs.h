// The window procedures of the item classes: forms, dialog boxes and tool
// bars, and the controls over their base classes. Each runs the property
// block set-up and the host's pre-filter, its type's own handling, the
// host's post-filter, then the base class in user mode.
#pragma once

#include "platform/user/user.h"

LRESULT FORMWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A double click on the menu box of an MDI window's maximised child closes
// the child; TRUE when it did.
BOOL FrmCloseByMenuBox(HWND frame, HWND client, WPARAM hitTest, LPARAM point);
BOOL WndMdiNcDoubleClick(HWND frame, HWND client, WPARAM wParam, LPARAM lParam);
// MDI windows: their client is made at creation; the rest goes to the
// frame procedure.
LRESULT FEDMDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// What MDI windows and accessory frames share with forms after the host's
// pre-filter: the designer's filter in design mode and the palette
// messages. TRUE when the message is finished (the result is the answer).
BOOL FrmFrameCommonMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// One procedure for every control type; the type comes from the class.
LRESULT WndControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL FrmControlPreMessage(LRESULT* result, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FrmControlDefault(WORD type, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A WM_COMMAND from a control as the control's item event; TRUE swallows it.
BOOL FrmControlNotify(HWND form, WORD code, HWND control);

// Validation of the field that awaits it before another window takes the
// focus: 1 when the move may go on.
int FrmValidatePending(HWND window);
// The pairs kept while validations run (at most 10); a push past them is
// not kept and its pop takes nothing off. A pop makes the popped pair the
// pending field again.
BOOL FrmPushPendingPair(HWND field, LONG value);
void FrmPopPendingPair(BOOL pushed);
BOOL FrmPendingPairStacked(HWND field);
int FrmPendingPairDepth();
// The field of the innermost running validation (0 when none), and
// emptying the stack at the start of a run.
HWND FrmPendingPairTop();
void FrmResetPendingPairs();
HWND FrmFocusPartner(HWND window);
// The focus partner a combo box took the focus from (once), 0 when its
// edit child took it.
HWND FrmComboFocusFrom(HWND combo);
// A click on a control validates first: an editable control becomes the
// pending field, any other validates the pending one and forgets it.
int FrmValidateClick(HWND control);
// A press on target (the control or one of its parts) after the click's
// validation: 0 when refused; -1 goes on, the button-up posted to target
// when the validation moved the focus away and back.
LRESULT FrmValidatedPress(HWND control, HWND target, UINT message, WPARAM wParam, LPARAM lParam);
// The control's colours set into the context; its brush, 0 when it has none.
HBRUSH FrmSetControlColors(HWND control, HDC dc);
int FrmFindListString(HWND control, int start, LPCSTR text, BOOL select, BOOL combo);
