// Creating outline views, the automatic tiling modes, restoring the saved
// set of views after a load, and the animation's view of the running item.
#include <chrono>
#include <thread>

#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/resource.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/frame/view_set.h"
#include "shell/frame/window_commands.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_roots.h"
#include "shell/views/view_state.h"

BOOL oedSlowAnimation = FALSE;
BOOL oedAnimationDelaySuspended = FALSE;
WORD oedAnimationInterval = 0;

namespace {

constexpr UINT kMainViewTitle = 5501;
// The main view made to fill the client, until it is moved or sized.
HWND fillingMainView = 0;

HINSTANCE Instance() { return hwndMDIClient ? static_cast<HINSTANCE>(GetWindowWord(hwndMDIClient, GWW_HINSTANCE)) : 0; }

// Turns a section view kind into the bits stored in the view's flags: kind 8, for example, becomes
// 2 shifted by kKindShift. The 0 for other kinds makes OedCreateOutlineView treat the view as
// having no section.
WORD SectionBits(int kind) {
  switch (kind) {
    case 4: return 1 << vrec::kKindShift;
    case 8: return 2 << vrec::kKindShift;
    case 16: return 3 << vrec::kKindShift;
    default: return 0;
  }
}

}  // namespace

// Follows the client's window order and skips minimised views; 0 means that there is no view or
// that all are minimised.
HWND OedFirstOpenView() {
  if (!hwndMDIClient) return 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny))
    if (!IsIconic(v)) return v;
  return 0;
}

// Works out flags, title and placement from the kind, makes the window, then shows it. The new
// view is not activated on the normal path; OedGoToSection, for one, sends WM_MDIACTIVATE itself.
// Returns 0 when there is no MDI client or the window cannot be made.
HWND OedCreateOutlineView(LPCSTR title, HITEM root, int kind) {
  if (!hwndMDIClient) return 0;
  // Read before the new window exists, so it tells how the earlier views stood.
  bool maximisedBefore = OedZoomedView() != 0;
  OedViewCreateParams p{0, static_cast<WORD>(root ? ItemGetType(root) : 0), -1, root, 0, 0};
  bool maximise = false;
  // The first main view fills the client without being maximised, so that
  // the frame's menu bar and title stay those of the frame.
  bool fillClient = false;
  char mainTitle[32] = "Main";
  if (kind == kOedMainViewKind) {
    WORD parentType = root && ItemParent(root) ? ItemGetType(ItemParent(root)) : 0;
    if (parentType == itype::WindowFunctions) p.flags |= vrec::fWindowFunctions;
    if (parentType == itype::ClassFunctions) p.flags |= vrec::fClassFunctions;
    // With no main view yet, the loaded title replaces the caller's. Later views of this kind keep
    // the caller's title and follow the maximised state found above.
    if (!hwndMainView) {
      LoadString(Instance(), kMainViewTitle, mainTitle, sizeof mainTitle);
      title = mainTitle;
      fillClient = true;
    } else {
      maximise = maximisedBefore;
    }
  } else if (WORD bits = SectionBits(kind)) {
    p.flags |= bits;
    maximise = maximisedBefore;
  }
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT, cx = CW_USEDEFAULT, cy = CW_USEDEFAULT;
  // Looked up before creation, so it cannot be the new view itself.
  HWND first = OedFirstOpenView();
  if (fillClient) {
    RECT r;
    GetClientRect(hwndMDIClient, &r);
    x = 0, y = 0, cx = r.right, cy = r.bottom;
  } else if (autoTileOneView && first && !IsZoomed(first)) {
    // In one-view mode the new view takes the place of the open one. GetWindowRect answers in
    // screen coordinates, but an MDI child is placed relative to the client: with the client's
    // origin at (10, 50), corners (110, 80) and (510, 380) give x 100, y 30, width 400 and height
    // 300.
    RECT r;
    GetWindowRect(first, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(hwndMDIClient, &a);
    ScreenToClient(hwndMDIClient, &b);
    x = a.x, y = a.y, cx = b.x - a.x, cy = b.y - a.y;
  }
  HWND view = OedCreateViewWindow(hwndMDIClient, title ? title : "", p, x, y, cx, cy, 0);
  if (!view) return 0;
  // Called before the maximise below, while the view still has its normal placement.
  EdcSaveChildRect(view);
  if (fillClient) fillingMainView = view;
  if (maximise) {
    SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, view, 0);
    ShowWindow(view, SW_SHOWMAXIMIZED);
  } else {
    ShowWindow(view, SW_SHOWNOACTIVATE);
  }
  return view;
}

// Keeps the main view as large as the client, but only while it is the sole view and neither
// maximised nor minimised. A remembered handle that is no longer the main view is ignored.
void OedFitMainView() {
  HWND v = fillingMainView;
  if (!v || v != hwndMainView || !IsWindow(v) || IsZoomed(v) || IsIconic(v) || OedCountViews(kViewMaskAny) != 1) return;
  RECT r;
  GetClientRect(hwndMDIClient, &r);
  MoveWindow(v, 0, 0, r.right, r.bottom, TRUE);
  EdcSaveChildRect(v);
}

void OedAutoTile() {
  // A view minimised here tiles again from its own system command; the
  // outer call tiles once they are all down.
  static bool tiling = false;
  if (tiling || !hwndMDIClient || !(autoTileHorizontal || autoTileVertical || autoTileOneView)) return;
  if (OedZoomedView()) return;
  struct Guard {
    Guard() { tiling = true; }
    ~Guard() { tiling = false; }
  } guard;
  if (autoTileOneView) {
    HWND first = OedFirstOpenView();
    HWND next = 0;
    for (HWND v = first ? OedNextView(first, GW_HWNDNEXT, kViewMaskAny) : 0; v; v = next) {
      next = OedNextView(v, GW_HWNDNEXT, kViewMaskAny);
      if (!IsIconic(v)) SendMessage(v, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
  }
  SendMessage(hwndMDIClient, WM_MDITILE, autoTileVertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL, 0);
}

// Rebuilds the views from the saved layout and falls back to a single main view at the outline's
// root if none comes out of it. When a main view already exists, nothing is restored and only the
// tiling is applied.
void OedRestoreViews() {
  if (MaiRunOnlyFlag) return;
  std::vector<BYTE> layout = OedReadSavedViewList();
  if (hwndMainView || !hwndMDIClient) {
    OedAutoTile();
    return;
  }
  // Cleared first, so that a layout with no known mode leaves tiling off rather than keeping the
  // previous setting.
  autoTileHorizontal = autoTileVertical = autoTileOneView = FALSE;
  std::vector<size_t> records;
  HWND active = 0;
  WORD activeShow = 0;
  // The check must come before the read at offset 4 and before the record offsets are used, since
  // both rely on the layout's size and shape.
  if (OedCheckViewLayout(layout.data(), layout.size(), &records)) {
    switch (tarn::get16(layout.data() + 4)) {
      case 1: autoTileVertical = TRUE; break;
      case 2: autoTileHorizontal = TRUE; break;
      case 3: autoTileOneView = TRUE; break;
      default: break;
    }
    // The main view first, so that it is the main view; then the rest in
    // their order.
    for (int pass = 0; pass < 2; ++pass) {
      // Pass 0 makes only records flagged as main, pass 1 the others. Records A, B (main) and C
      // are thus created as B, A, C.
      for (size_t at : records) {
        const BYTE* r = layout.data() + at;
        bool main = (tarn::get16(r + vlay::flags) & vlay::fMain) != 0;
        if (main != (pass == 0)) continue;
        HWND v = OedCreateViewFromRecord(r);
        if (v && (tarn::get16(r + vlay::flags) & vlay::fActive)) {
          active = v;
          activeShow = tarn::get16(r + vlay::showState);
        }
      }
    }
    // Views may have been made without one becoming the main view; the first in window order then
    // takes that role.
    if (!hwndMainView) hwndMainView = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny);
  }
  if (!hwndMainView) {
    // No usable layout, or none of its views could be made.
    OedCreateOutlineView(nullptr, OedOutlineRoot(), kOedMainViewKind);
  } else {
    HWND show = active ? active : hwndMainView;
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, show, 0);
    // activeShow is filled only from the record of the active view, so when the main view stands
    // in for it the value is 0 and nothing is maximised.
    if (activeShow == 2) SendMessage(hwndMDIClient, WM_MDIMAXIMIZE, show, 0);
    HITEM root = OedOutlineRoot();
    HITEM first = root ? ItemNextMarked(root) : 0;
    if (first && OedViewShowsItem(show, first, nullptr)) OedSelectInMainView(first);
  }
  // Tiling comes last, when the views exist and the active one has its final state.
  OedAutoTile();
}

void OedDelay(DWORD milliseconds) {
  // The wait sleeps: nothing else is to run meanwhile, and a spinning
  // loop would only burn the processor.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void OedShowItemInView(HITEM item) {
  HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
  // Raises the frame above other windows without activating it, so the window in use keeps the
  // activation.
  if (frame && GetActiveWindow() != frame)
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (hwndMainView) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, hwndMainView, 0);
    if (IsIconic(hwndMainView)) SendMessage(hwndMDIClient, WM_MDIRESTORE, hwndMainView, 0);
    OedSelectInMainView(item);
  }
  // The pause applies even without a main view. It needs slow animation on, no suspension and an
  // interval other than 0.
  if (oedSlowAnimation && !oedAnimationDelaySuspended && oedAnimationInterval) OedDelay(oedAnimationInterval);
}
