// Files dropped on a window: WS_EX_ACCEPTFILES windows get WM_DROPFILES
// with a drop handle, a global memory block in the Windows 3.x layout (a
// word with the names' offset, 8; the drop point as two short values in
// the window's client coordinates; a word set when the point lies outside
// the client area; then the zero-terminated names and one more zero).
#pragma once

#include "platform/user/user.h"

#include <string>
#include <vector>

typedef HANDLE HDROP;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFF answers the number of files; buf 0 the length of a name.
// Otherwise copies at most size - 1 characters and answers how many.
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size);
// TRUE when the files were dropped in the client area.
BOOL DragQueryPoint(HDROP drop, POINT* pt);
void DragFinish(HDROP drop);

namespace tarn::user {

// Delivers a drop at a screen point to the window there that accepts files
// (or its nearest accepting parent). False when none takes it.
bool deliver_dropped_files(const std::vector<std::string>& paths, POINT screen_pt);

}  // namespace tarn::user
