// Picture settings of picture windows and picture buttons, read from their
// items and handed over as picture messages: the picture file, its fit and
// scaling, the transparent colour, the multi-frame image style and the
// button face style.
#pragma once

#include "model/picture_kinds.h"
#include "platform/user/user.h"

// Flags of a new content (PicSetContent): 1 read a file by name, 2 a file
// image in memory, 16 clear; the picture kind (4 icon, 8 bitmap, 32 object)
// is or-ed in.
#define PIC_FROM_FILE 1
#define PIC_FROM_MEMORY 2
#define PIC_CLEAR 16

// A new content for the window (name or data as the flags say); FALSE when
// the extension is not supported or the picture cannot be read.
BOOL PicSetContent(HWND window, WORD flags, const void* data, DWORD size, BOOL repaint);
// The picture file of the window's item; a failure has shown its box.
BOOL WndLoadPictureContent(HWND window, BOOL repaint);
void WndApplyPictureFit(HWND window, BOOL repaint);
void WndApplyTransparentColor(HWND window, BOOL repaint);
DWORD WndGetTransparentColor(HWND window);
void WndApplyImageStyle(HWND window, BOOL repaint);
void WndApplyButtonStyle(HWND window, BOOL repaint);
