/*
 * Runs the Arrange commands on the selected children of a form and snaps single objects to its
 * grid. A command id is turned into a mode, and FedAlignSelection collects the selection and then
 * snaps it, spaces it evenly or fits each object to the reference. Moves for spacing and fitting
 * go through Change, which places the object, reports it to the host and ends with a grid snap.
 * FedAlign, the command's entry, also marks the outline modified.
 */
#include "designer/alignment.h"

#include <algorithm>
#include <vector>

#include "designer/designer.h"
#include "designer/grid.h"
#include "designer/handles.h"
#include "designer/object_flags.h"
#include "designer/object_geometry.h"
#include "designer/selection.h"
#include "model/data_records.h"
#include "platform/kernel/bytes.h"
#include "model/item_class.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/user/controls.h"
#include "windows/class_table.h"
#include "windows/host_callbacks.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

// An object's rectangle for alignment: a combo box without its list, a
// line by the box around its ends; form client coordinates.
RECT AlignRect(HWND object) {
  RECT r;
  FedGetObjectRect(object, &r);
  // A line's ends can lie in either order; swapping them gives the callers left <= right and top
  // <= bottom to calculate with.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Gives the object the rectangle; a line keeps the direction of its ends.
void Place(HWND object, const RECT& to) {
  if (WndGetItemType(object) == 17) {
    RECT ends;
    FedGetObjectRect(object, &ends);
    // A line from (50, 10) to (20, 40) placed in the box 100, 100 to 130, 130 runs from (130, 100)
    // to (100, 130), so its width is passed as -30.
    int x1 = ends.left <= ends.right ? to.left : to.right, x2 = ends.left <= ends.right ? to.right : to.left;
    int y1 = ends.top <= ends.bottom ? to.top : to.bottom, y2 = ends.top <= ends.bottom ? to.bottom : to.top;
    FedMoveItem(object, x1, y1, x2 - x1, y2 - y1, TRUE);
  } else {
    FedMoveItem(object, to.left, to.top, to.right - to.left, to.bottom - to.top, TRUE);
  }
}

void Report(HWND object) {
  if (auto report = reinterpret_cast<HostWindowProc>(WndGetHostCallback(15))) report(object);
}

// The snap comes last, so on a form that snaps the object may end up beside the rectangle asked
// for. An object already in place is not moved or reported here, but is still offered to the grid.
void Change(HWND object, const RECT& to) {
  RECT now = AlignRect(object);
  if (EqualRect(&now, &to)) {
    FedAlignObjectToGrid(object, FALSE);
    return;
  }
  Place(object, to);
  Report(object);
  UpdateWindow(object);
  FedAlignObjectToGrid(object, FALSE);
}

RECT Moved(const RECT& r, int left, int top) {
  return RECT{left, top, left + r.right - r.left, top + r.bottom - r.top};
}

// key is the near edge along the spacing direction, left or top, and far the opposite edge.
struct Spaced {
  HWND object;
  int key;
  int far;
};

// Ascending by key: halving gaps, each an insertion pass.
void ShellSort(std::vector<Spaced>& v) {
  for (size_t gap = v.size() / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < v.size(); ++i)
      for (size_t j = i; j >= gap && v[j - gap].key > v[j].key; j -= gap) std::swap(v[j], v[j - gap]);
}

// The first object along the axis is the anchor and the others follow it at one common gap. At
// least two objects are needed, since list[1] is read without a check; FedAlignSelection sees to
// that.
int Space(const std::vector<HWND>& selected, BOOL horizontal) {
  std::vector<Spaced> list;
  for (HWND o : selected) {
    RECT r = AlignRect(o);
    list.push_back(horizontal ? Spaced{o, r.left, r.right} : Spaced{o, r.top, r.bottom});
  }
  ShellSort(list);
  int s = list[1].key - list[0].far;
  // A running average that starts from the first gap, so later gaps weigh more: gaps of 10, 20 and
  // 40 give 10, then 15, then 27.
  for (size_t k = 1; k < list.size(); ++k) s = (list[k].key - list[k - 1].far + s) / 2;
  for (size_t k = 1; k < list.size(); ++k) {
    // Read afresh, because the grid may have shifted the previous object away from its calculated
    // place.
    RECT before = AlignRect(list[k - 1].object);
    RECT r = AlignRect(list[k].object);
    int at = (horizontal ? before.right : before.bottom) + s;
    Change(list[k].object, horizontal ? Moved(r, at, r.top) : Moved(r, r.left, at));
  }
  return 1;
}

}  // namespace

// 910 to 917 give 1 to 8 and 919 to 921 give 10 to 12; 600 fills the 9 between them, and 918 gives
// 0.
int FedAlignModeOf(UINT id) {
  if (id >= 910 && id <= 917) return static_cast<int>(id - 909);
  if (id == 600) return 9;
  if (id >= 919 && id <= 921) return static_cast<int>(id - 909);
  return 0;
}

int FedAlignSelection(HWND form, int mode) {
  if (!form || !WndIsFormClass(form) || mode < 1 || mode > 12) return 0;
  std::vector<HWND> selected;
  HWND reference = 0;
  for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (!WndIsOwnWindow(c) || !FedIsSelected(c)) continue;
    selected.push_back(c);
    if (FedHasFlag(c, FED_REFERENCE)) reference = c;
  }
  // Snapping to the grid makes sense for a single object, while spacing and fitting need two.
  if (selected.size() < (mode == 9 ? 1u : 2u)) return 0;
  if (mode == 9) {
    for (HWND o : selected) FedAlignObjectToGrid(o, TRUE);
  } else if (mode == 7 || mode == 8) {
    Space(selected, mode == 7);
  } else {
    if (!reference) return 0;
    RECT ref = AlignRect(reference);
    for (HWND o : selected) {
      if (o == reference) continue;
      RECT r = AlignRect(o);
      int w = r.right - r.left, h = r.bottom - r.top;
      RECT to = r;
      switch (mode) {
        case 1: to = Moved(r, ref.left, r.top); break;
        // The last term is minus half the object's width: a reference from 100 to 200 and an
        // object 40 wide give 100 + 50 - 20 = 130.
        case 2: to = Moved(r, ref.left + (ref.right - ref.left) / 2 + (r.left - r.right) / 2, r.top); break;
        case 3: to = Moved(r, ref.right - w, r.top); break;
        case 4: to = Moved(r, r.left, ref.top); break;
        case 5: to = Moved(r, r.left, ref.top + (ref.bottom - ref.top) / 2 + (r.top - r.bottom) / 2); break;
        case 6: to = Moved(r, r.left, ref.bottom - h); break;
        // The sizing modes keep the top-left corner and take over the reference's width, height or
        // both.
        case 10: to.right = r.left + ref.right - ref.left; break;
        case 11: to.bottom = r.top + ref.bottom - ref.top; break;
        case 12:
          to.right = r.left + ref.right - ref.left;
          to.bottom = r.top + ref.bottom - ref.top;
          break;
        default: break;
      }
      Change(o, to);
    }
  }
  FedUpdatePageMarks(form);
  UpdateWindow(form);
  return 1;
}

void FedAlignObjectToGrid(HWND object, BOOL force) {
  HWND form = object ? GetParent(object) : 0;
  if (!form || !IsWindow(object)) return;
  RECT r;
  FedGetObjectRect(object, &r);
  POINT offsets{0, 0};
  FedTextSnapOffset(form, object, WndGetItemType(object), &offsets);
  int x = FedSnapX(r.left, form, offsets.x, force), y = FedSnapY(r.top, form, offsets.y, force);
  // Stopping here also spares an object already on the grid a needless repaint and report.
  if (x == r.left && y == r.top) return;
  RECT area = AlignRect(object);
  InvalidateRect(form, &area, TRUE);
  // The offset moves the rectangle as a whole and its signed width and height are passed on as
  // read, so a line keeps its direction.
  int dx = x - r.left, dy = y - r.top;
  FedMoveItem(object, r.left + dx, r.top + dy, r.right - r.left, r.bottom - r.top, TRUE);
  Report(object);
}

void FedTextSnapOffset(HWND form, HWND object, WORD type, POINT* offsets) {
  *offsets = POINT{0, 0};
  // Other types snap by their corner alone, as does a type 4 object that has an inset edit
  // rectangle.
  if (type != 12 && !(type == 4 && (!object || !WndHasInsetEditRect(object)))) return;
  HFONT font = static_cast<HFONT>(SendMessage(form, WM_GETFONT, 0, 0));
  // Measures where an edit control puts its text by creating an invisible one in the form's font
  // and reading the top of its formatting rectangle.
  auto top = [&](BOOL border) {
    DWORD style = WS_CHILD | (wndTypeInfo[4].style & ~(WS_VISIBLE | WS_BORDER)) | (border ? WS_BORDER : 0);
    HWND edit = CreateWindow("Edit", "", style, 0, 0, 300, 300, form, 0, 0, nullptr);
    if (!edit) return 0;
    if (font) SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    RECT r{};
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    DestroyWindow(edit);
    return static_cast<int>(r.top);
  };
  int bordered = top(TRUE);
  // If the two edits report 4 and 1, type 12 gets 4 and type 4 gets the difference, 3.
  offsets->y = type == 12 ? bordered : bordered - top(FALSE);
}

// The first marked window item of the current outline.
HITEM FirstMarkedWindowItem() {
  BYTE* header = OutlCurrentHeader();
  HITEM root = header ? tarn::get32(header + ohdr::hItemTop) : 0;
  return root ? ItemNextMarkedWindowItem(root) : 0;
}

void FedAlign(UINT id) {
  int mode = FedAlignModeOf(id);
  HITEM item = FirstMarkedWindowItem();
  HWND object = item ? ItemWindow(item) : 0;
  HWND form = object && IsWindow(object) ? GetParent(object) : 0;
  if (!mode || !form) return;
  // The answer tells that the mode ran, so the outline is marked even if no object had to move.
  if (FedAlignSelection(form, mode))
    if (BYTE* header = OutlCurrentHeader()) header[ohdr::Flags] |= ohdr::fModified;
}

BOOL FedCanAlign(UINT id) {
  int mode = FedAlignModeOf(id);
  HITEM item = mode ? FirstMarkedWindowItem() : 0;
  HWND object = item ? ItemWindow(item) : 0;
  if (!object || !IsWindow(object) || WndIsRunMode(object) || !WndIsFormChildControl(object)) return FALSE;
  return FedHasMultipleSelection(GetParent(object), mode == 9 ? FED_MAY_SELECT_MANY : 0);
}
