// The outline tool bar's configuration block with its defaults and the
// drag cursor it keeps. The tool bar itself fills the buttons in.
#pragma once

#include "platform/kernel/wintypes.h"

constexpr WORD kOedToolBarConfigBytes = 2357;
// Offset of the drag cursor's handle in the block.
constexpr int tbcDragCursor = 0;
constexpr WORD kOedDragCursorId = 3;

extern LPBYTE OedToolBarConfig;
// Allocates the zero-filled block and writes the defaults.
BOOL OedToolBarInitDefaults();
// Loads the drag cursor into the block; FALSE when it is missing.
BOOL OedToolBarLoadDragCursor(HINSTANCE instance);
void OedToolBarFreeConfig();
