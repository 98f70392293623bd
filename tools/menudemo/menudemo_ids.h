// Command ids of the menu demo.
#pragma once

// demo_proc compares WM_COMMAND's wp with these and finds menu items by them, so values must stay
// distinct.
#define IDM_NEW 101
#define IDM_OPEN 102
#define IDM_SAVE 103
#define IDM_PRINT 104
#define IDM_EXIT 105
#define IDM_UNDO 201
#define IDM_CUT 202
#define IDM_COPY 203
#define IDM_PASTE 204
#define IDM_LEFT 211
#define IDM_RIGHT 212
#define IDM_SNAP 213
#define IDM_ALL 205
#define IDM_STATUS 301
#define IDM_TOOLS 302
#define IDM_HELP 900
