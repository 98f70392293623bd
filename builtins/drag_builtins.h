// Drag and drop between the application's windows and files dropped from
// the system's file manager. The drag itself belongs to the designer's
// user-mode services, which sit beside the built-ins: they reach it through
// the routines installed here (none installed: no drag runs).
#pragma once

#include "platform/user/user.h"

struct LibDragServices {
  BOOL (*start)(HWND object, POINT point) = nullptr;
  BOOL (*stop)() = nullptr;
  BOOL (*setDropAllowed)(BOOL allowed) = nullptr;
  HWND (*getSource)(POINT* point) = nullptr;
  HWND (*getTarget)(POINT* point) = nullptr;
};
void LibSetDragServices(const LibDragServices& services);

BOOL TevDragDropGetSource(HWND* window, LONG* x, LONG* y);
BOOL TevDragDropGetTarget(HWND* window, LONG* x, LONG* y);
BOOL TevDragDropEnableDrop();
BOOL TevDragDropDisableDrop();
BOOL TevDragDropStart(HWND window);
BOOL TevDragDropStop();

BOOL TevDropFilesAcceptFiles(HWND window, BOOL accept);
BOOL TevDropFilesQueryPoint(HWND window, LONG* x, LONG* y);
LONG TevDropFilesQueryFiles(HWND window, LONG array);
