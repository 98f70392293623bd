// The list view's clip window: the container of a cell editor that keeps
// the editor off the row header, the locked columns and the other pane.
#include <algorithm>
#include <string>

#include "platform/rtsupport/rtsupport.h"
#include "platform/user/controls.h"
#include "table/list_view.h"

namespace {

constexpr int kClipId = 1024;

// The part of the table an editor of the focus cell may cover.
RECT Uncovered(HWND table) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  int left = TblListRowHeaderWidth(inst);
  // A locked column may be edited up to the row header, any other only up to the locked columns.
  // With a 40 pixel header and 100 pixels locked, the left limit is 40 or 140.
  if (!TblColumnLocked(table, inst->focusColumn)) left += lv->lockedWidth;
  RECT area{left, 0, lv->dataWidth, lv->clientHeight};
  if (lv->flags & TLV_Split) {
    if (TblListSplitIndex(inst->focusRow))
      area.top = lv->splitPaneTop;
    else
      area.bottom = lv->splitTop;
  }
  return area;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// GetWindowRect answers in screen coordinates; converting both corners to table client coordinates
// makes the result comparable with Uncovered.
RECT InTable(HWND table, HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  POINT a{r.left, r.top}, b{r.right, r.bottom};
  ScreenToClient(table, &a);
  ScreenToClient(table, &b);
  return RECT{a.x, a.y, b.x, b.y};
}

// Fits the clip window to the visible part of the editor. It does nothing unless this clip is the
// container the table has on record, and nothing while ownScroll is set.
void Reclip(HWND clip, HWND table) {
  TblInstance* inst = TblGetInstance(table);
  if (!inst || !inst->editor || inst->editorContainer != clip || inst->ownScroll) return;
  HWND editor = inst->editor;
  // All three rectangles are taken before anything moves, since moving the clip carries the editor
  // inside it along.
  RECT e = InTable(table, editor), area = Uncovered(table), now = InTable(table, clip);
  int w = e.right - e.left, h = e.bottom - e.top;
  if (e.left >= area.left && e.top >= area.top && e.right <= area.right && e.bottom <= area.bottom) {
    if (!Same(e, now)) MoveWindow(clip, e.left, e.top, w, h, TRUE);
    MoveWindow(editor, 0, 0, w, h, TRUE);
    return;
  }
  RECT part{std::max(e.left, area.left), std::max(e.top, area.top), std::min(e.right, area.right),
            std::min(e.bottom, area.bottom)};
  // An editor wholly under the covered area gives a reversed rectangle: editor 20 to 80 with
  // area.left 100 yields left 100, right 80. Raising right to 100 makes the width zero, so nothing
  // shows.
  part.right = std::max(part.right, part.left);
  part.bottom = std::max(part.bottom, part.top);
  if (!Same(part, now))
    MoveWindow(clip, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
  // The editor keeps its full size and is shifted inside the clip. With its left at 60 and the
  // clip at 100 it sits at -40, and the clip cuts off those 40 pixels.
  MoveWindow(editor, e.left - part.left, e.top - part.top, w, h, TRUE);
}

}  // namespace

LRESULT CALLBACK TBLLISTCLIPWNDPROC(HWND clip, UINT msg, WPARAM wp, LPARAM lp) {
  // Shared by all clip windows; MoveWindow sends the nested WM_MOVE before Reclip returns.
  static bool moving = false;
  HWND table = GetParent(clip);
  switch (msg) {
    case WM_DESTROY:
      // The handle is cleared only if it is still this window, so another container on record
      // survives.
      if (TblInstance* inst = TblGetInstance(table); inst && inst->editorContainer == clip) inst->editorContainer = 0;
      return 0;
    case WM_PAINT:
      // Without validation Windows would keep sending WM_PAINT.
      ValidateRect(clip, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 0;
    case WM_CTLCOLOR:
    case WM_COMMAND:
      // The editor notifies its parent, which is the clip, so the table must get these messages
      // and its answer must go back.
      return SendMessage(table, msg, wp, lp);
    case WM_MOVE:
      // Moving the clip window sends this again: once is enough.
      if (!moving) {
        moving = true;
        Reclip(clip, table);
        moving = false;
      }
      return 0;
    default:
      return DefWindowProc(clip, msg, wp, lp);
  }
}

BOOL TblRegisterClipClass(HINSTANCE instance, LPCSTR prefix, LPCSTR suffix, WNDPROC proc) {
  // TblListCreateClip builds the name with the same ten character cut; change both together.
  std::string name = std::string(prefix).substr(0, 10) + suffix;
  WNDCLASS wc{};
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = name.c_str();
  return TqRegisterClass(&wc) != 0;
}

BOOL TblListRegisterClip(HINSTANCE instance, LPCSTR prefix) {
  return TblRegisterClipClass(instance, prefix, ":ListClip", TBLLISTCLIPWNDPROC);
}

// On entry rect is in table coordinates; when a clip is made it comes back relative to the clip.
// TRUE with a zero container means no clip is needed, and rect is untouched.
BOOL TblListCreateClip(HWND table, WORD column, HWND* container, RECT* rect) {
  TblInstance* inst = TblGetInstance(table);
  TblListViewRecord* lv = TblListRecord(table);
  *container = 0;
  int rh = TblListRowHeaderWidth(inst);
  if (!rh && !(lv->flags & TLV_Split) && !lv->lockedWidth) return TRUE;
  int limit = rh + (TblColumnLocked(table, column) ? 0 : lv->lockedWidth);
  RECT clip = *rect;
  // Only the left edge is cut here. With limit 140, a cell from 120 to 200 gets a clip from 140 to
  // 200 and returns as -20 to 60.
  clip.left = std::max<LONG>(clip.left, limit);
  clip.right = std::max(clip.right, clip.left);
  char name[64] = {};
  GetClassName(table, name, sizeof name);
  std::string cls = std::string(name).substr(0, 10) + ":ListClip";
  HWND window = CreateWindow(cls.c_str(), "", WS_CHILD | WS_CLIPSIBLINGS, clip.left, clip.top,
                             clip.right - clip.left, clip.bottom - clip.top, table, static_cast<HMENU>(kClipId),
                             inst->instance, nullptr);
  if (!window) return FALSE;
  *container = window;
  *rect = RECT{rect->left - clip.left, 0, rect->right - clip.left, rect->bottom - rect->top};
  return TRUE;
}
