// The list box and combo box built-ins: list box messages sent to either
// kind (translated for a combo box), multiple selection, tab stops in form
// inches, redraw and directory listings.
#pragma once

#include "model/string_handles.h"
#include "platform/user/user.h"

// A list box or combo box of the window layer.
BOOL LibIsListWindow(HWND window);
// The combo box message for a list box message sent to a combo box; any
// other message, or any window that is no combo box, keeps it.
UINT LibListTranslateMessage(HWND list, UINT message);
LRESULT LibListSend(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// Ascending, in place.
void LibSortWords(WORD* words, int count);
// A combo box's drop-down list, or the window itself.
HWND LibListOwnList(HWND list);

// The line's index; -1 when not a list (-2 when the list has no room).
LONG TevListAdd(HWND list, LPCSTR text);
LONG TevListInsert(HWND list, LONG index, LPCSTR text);
// The lines left; -1 when not a list or no such line.
LONG TevListDelete(HWND list, LONG index);
BOOL TevListClear(HWND list);
LONG TevListQueryCount(HWND list);
// -1 for a multiple-selection list.
LONG TevListQuerySelection(HWND list);
LONG TevListQueryTextLength(HWND list, LONG index);
LONG TevListQueryText(HWND list, LONG index, HSTRING* out);
HSTRING TevListQueryTextX(HWND list, LONG index);
// From the line after start (-1: the whole list).
LONG TevListSelectString(HWND list, LONG start, LPCSTR text);
BOOL TevListSetSelect(HWND list, LONG index);
BOOL TevListQueryState(HWND list, LONG index);
BOOL TevListSetMultiSelect(HWND list, LONG index, BOOL select);
LONG TevListQueryMultiCount(HWND list);
// The selected lines' indexes into a Number array made 0 .. n - 1.
BOOL TevListGetMultiSelect(HWND list, LONG array);
// Tab stops at the positions (form inches) of a Number array; an empty
// array restores the default stops.
BOOL TevListSetTabs(HWND list, LONG array);
BOOL TevListRedraw(HWND list, BOOL redraw);

// Directory listings: the selected name (a drive or directory: TRUE) and
// the files of a path mask, the current path shown in a window.
BOOL TevListQueryFile(HWND list, HSTRING* out);
BOOL TevListFiles(HWND list, HWND pathWindow, HSTRING* mask, LONG attributes);
