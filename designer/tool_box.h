// The Tools box: the modeless dialog with the pointer and object tool
// grids, the class list and the buttons that make new top-level windows.
#pragma once

#include "platform/user/user.h"

#define FED_TOOLS_DIALOG 23
#define FED_TOOLS_CLASSES 2201
#define FED_TOOLS_FORM 2202
#define FED_TOOLS_DIALOGBOX 2203
#define FED_TOOLS_TABLE 2204
#define FED_TOOLS_MDI 2205
#define FED_TOOLS_VANTOR 2206
#define FED_TOOLS_POINTERS 2207
#define FED_TOOLS_OBJECTS 2208
#define FED_TOOLS_NARROW 144
#define FED_TOOLS_WIDE 145

// Registers "TQToolbox" and "TQPalette".
BOOL FedRegisterToolBoxClasses(HINSTANCE instance);
// Makes the Tools box (the shell's tool window maker); 0 when it cannot.
HWND FedCreateToolsBox(HWND owner);
// The open Tools box, 0 when none.
HWND FedToolsBox();
// Shows that tool (13: the table-column tool) as the selected cell of the
// open Tools box; nothing when none is open.
void FedToolsBoxShowTool(WORD tool, WORD sub);
// The shape of the palettes: five cells a row when wide, else four.
void FedSetWidePalette(HWND box, BOOL wide);
BOOL FedIsWidePalette();
