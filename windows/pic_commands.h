// The edit commands of editable picture windows, and files dropped on
// them. With the object manager's client they work on objects
// (ole_commands.cpp); without one the pictures are bitmaps and icons: the
// clipboard carries a bitmap as a device-independent bitmap, files are
// chosen in the Open and Save As dialogs, and object commands never run.
#pragma once

#include "platform/user/shell_drop.h"
#include "platform/user/user.h"

// Command codes (768-772 are also sent as the messages WM_CUT ... WM_UNDO).
#define PIC_CMD_CUT 768
#define PIC_CMD_COPY 769
#define PIC_CMD_PASTE 770
#define PIC_CMD_CLEAR 771
#define PIC_CMD_UNDO 772
#define PIC_CMD_INSERT_OBJECT 773
#define PIC_CMD_INSERT_FILE 775
#define PIC_CMD_PASTE_LINK 776
#define PIC_CMD_COPY_TO_FILE 777
#define PIC_CMD_PASTE_SPECIAL 778

// A user change reaches the parent as WM_COMMAND with this code.
#define PIC_NOTIFY_CHANGED 1027

// The change is shown, kept as modified and told to the parent.
void PicNotifyChanged(HWND window, WORD content);
// Whether the command can run now; content may be 0 (no record yet).
BOOL PicCanDoCommand(HWND window, WORD content, WPARAM command);
// Runs it; TRUE when it did what it was asked.
BOOL PicDoCommand(HWND window, WORD content, WPARAM command);
// Commands that make a record when the window has none.
BOOL PicCommandMakesContent(WPARAM command);
// A single dropped file becomes the picture; anything else is refused and
// the picture stays as it was. The caller releases the drop.
BOOL PicDropFiles(HWND window, WORD content, HDROP drop);
