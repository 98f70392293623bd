// Message dispatch: every message the running application may act on
// reaches its menu, window, class or application actions here, with the
// run context set for them.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

constexpr LONG kNoReturnValue = 0x7FFFFFFF;  // a message result no action gave

// Language messages the engine sends itself.
constexpr UINT TVM_AppStartup = 0x2001;
constexpr UINT TVM_AppExit = 0x2002;
constexpr UINT TVM_Create = 0x1001;
constexpr UINT TVM_Destroy = 0x1002;
constexpr UINT TVM_SetFocus = 0x1007;
constexpr UINT TVM_KillFocus = 0x1008;
constexpr UINT TVM_Validate = 0x200C;

// Runs one message-actions item at a new message level; TRUE when a Return
// ended it, result the level's return value (0x7FFFFFFF for none).
BOOL RunMessageActions(HITEM actions, UINT message, LRESULT* result);
// A class message to a class's actions with the instance offset added to
// instance base 1 or 2 (baseRegister); the window registers stay.
LRESULT RunSendClassMessage(int baseRegister, HITEM actions, WORD offset, UINT message, WPARAM wParam, LPARAM lParam);
// The registers for code that runs on behalf of a window (id -1: the
// window itself, else its child of that control id).
void RunSetWindowContext(HWND window, int id);

// Whether a dispatch of the message to the window finds actions to run
// (the message monitor aside): the answer holds while the window and the
// outline do not change, so a caller sending one message over and over
// may look it up once.
BOOL RunMessageFindsActions(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The message monitor sees every dispatch while it is on.
BOOL RunTracesMessages();

LRESULT RunSendToWindowAndChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL recurse);
BOOL RunSendToChildren(HWND window, UINT message, WPARAM wParam, LPARAM lParam, BOOL recurse);
BOOL RunSendToToolBar(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The byte that tells whether the last accelerator's "Enabled when" held.
extern BYTE RunAccelEnabled;
