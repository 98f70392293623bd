// Numbered outline views of items, the lists of viewable items and of open
// views, and showing or hiding an item's design window with its views.
#include <algorithm>

#include "builtins/dialogs.h"
#include "model/change_notify.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "model/grammar/data_kinds.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "platform/user/user.h"
#include "shell/edc/edc.h"
#include "shell/find/find.h"
#include "shell/frame/view_dialogs.h"
#include "shell/frame/view_set.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"
#include "windows/containers.h"
#include "windows/design_sync.h"
#include "windows/item_create.h"
#include "windows/windows.h"

namespace {

// Size of the name and title buffers, ending zero included; a longer text is cut to 199 bytes.
constexpr int kTitleBytes = 200;

HITEM ApplicationItem() { return ItemFindByTypePath(0, itype::Application); }

// Index -1 makes LB_INSERTSTRING add at the end, so the entries keep the order of the outline.
int Append(HWND list, HITEM item) { return OedAddItemListEntry(list, item, -1, -1, FALSE); }

// An item and then the functions of its Functions section.
void AppendWithFunctions(HWND list, HITEM item, WORD section) {
  Append(list, item);
  HITEM s = ItemFindChildOfType(item, section, FALSE);
  // The functions are listed just when the item found really has the section's type; otherwise the
  // item stands alone.
  for (HITEM f = s && ItemGetType(s) == section ? ItemFirstRealChild(s) : 0; f; f = ItemNextRealSibling(f))
    Append(list, f);
}

// The sections that appear as entries in the full list. Variables is absent because
// OedFillViewItemList adds it in both modes.
bool IsListedSection(WORD type) {
  switch (type) {
    case itype::ClassDefines: case itype::NamedPopupMenuList: case itype::Resources: case itype::Constants:
    case itype::ExtFunctions: case itype::IntFunctions:
      return true;
    default:
      return false;
  }
}

bool IsViewWindowType(WORD type) {
  return type == itype::DialogBox || type == itype::FormWindow || type == itype::TableWindow ||
         type == itype::MDIWindow || type == itype::VantorTableWindow;
}

// The handle stored in an item can outlast its window, so a nonzero handle is not enough.
bool LiveWindow(HITEM item) {
  HWND w = ItemWindow(item);
  return w && IsWindow(w);
}

// An included item cannot be edited: its window is made directly.
void ShowIncluded(HITEM item, BOOL show) {
  HWND window = ItemWindow(item);
  // A stale handle counts as no window, so that showing the item makes a new one.
  if (window && !IsWindow(window)) window = 0;
  if (!show) {
    if (window) TevDestroyWindow(window);
    ItemSetWindow(item, 0);
    return;
  }
  if (window) {
    WndBringItemToTop(window);
    return;
  }
  HWND parent = 0;
  if (ItemIsMdiChildWindow(item)) {
    HITEM mdi = ItemEnclosingMdiWindow(item);
    // The MDI window must exist first, as it becomes the parent. This calls back into the general
    // routine, without views, because the MDI window itself need not be included.
    OedShowDesignWindow(mdi, TRUE, FALSE);
    parent = mdi ? ItemWindow(mdi) : 0;
    if (!parent || !IsWindow(parent)) return;
  }
  // The flag is global and is raised just for the creation; a return added between these lines
  // would leave it set.
  designShowFlag = 1;
  WndCreateItemWindow(OutlCurrentIndex(), item, parent, FALSE, nullptr);
  designShowFlag = 0;
}

}  // namespace

// The word is read as signed, so that the 0xFFFF stored for an unnumbered view comes back as -1.
int OedViewNumber(HWND view) { return static_cast<SHORT>(OedViewGetWord(view, vrec::wTitleSuffix)); }

// Gives -1 for the first view of an item, whose title then has no suffix. The main view does not
// count.
int OedNextViewNumber(HITEM item) {
  int count = 0, largest = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskOrdinary); v;
       v = OedNextView(v, GW_HWNDNEXT, kViewMaskOrdinary)) {
    if (v == hwndMainView || OedViewRoot(v) != item) continue;
    ++count;
    largest = std::max(largest, OedViewNumber(v));
  }
  if (!count && !largest) return -1;
  // One unnumbered view gives 2. Taking the largest number into account avoids repeats after a
  // view is closed: with an unnumbered view and number 3 left, the count gives 3 but the result is
  // 4.
  return std::max(count + 1, largest + 1);
}

HWND OedNewView(HITEM item, int category) {
  char title[kTitleBytes] = "";
  int number = -1;
  // Section views take their title from OedViewTitle and stay unnumbered.
  if (category == 4 || category == 8 || category == 16) {
    OedViewTitle(item, category, title, sizeof title);
  } else {
    // The number is taken before the view is created, so that the new view is not counted itself.
    number = OedNextViewNumber(item);
    OedViewListEntryName(item, number, title, sizeof title, 0);
  }
  HWND view = OedCreateOutlineView(title, item, category);
  if (!view) return 0;
  OedViewSetWord(view, vrec::wTitleSuffix, static_cast<WORD>(number));
  OedAutoTile();
  OedRefreshSearchViews();
  return view;
}

int OedAddItemListEntry(HWND list, HITEM item, int viewNumber, int index, BOOL sorted) {
  if (!item) return -1;
  char name[kTitleBytes];
  OedViewListEntryName(item, viewNumber, name, sizeof name, 2);
  // With sorted the index is ignored and the list box chooses the place.
  LRESULT at = sorted ? SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name))
                      : SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name));
  // LB_ERR and LB_ERRSPACE are both negative.
  if (at < 0) return -1;
  // The item is attached at the position the list returned, which in a sorted list can be
  // anywhere.
  SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(item));
  return static_cast<int>(at);
}

// With scopesOnly the application and the section headings other than Variables are left out,
// while the functions, classes and windows inside are still listed.
void OedFillViewItemList(HWND list, BOOL scopesOnly) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  HITEM app = ApplicationItem();
  if (!app) return;
  if (!scopesOnly) Append(list, app);
  for (HITEM c = ItemFirstRealChild(app); c; c = ItemNextRealSibling(c)) {
    WORD type = ItemGetType(c);
    if (type == itype::Globals) {
      for (HITEM g = ItemFirstRealChild(c); g; g = ItemNextRealSibling(g)) {
        WORD t = ItemGetType(g);
        if (t == itype::Variables || (!scopesOnly && IsListedSection(t))) Append(list, g);
        if (t != itype::IntFunctions && t != itype::ClassDefines) continue;
        for (HITEM m = ItemFirstRealChild(g); m; m = ItemNextRealSibling(m)) {
          if (t == itype::ClassDefines) AppendWithFunctions(list, m, itype::ClassFunctions);
          else Append(list, m);
        }
      }
    } else if (IsViewWindowType(type) && ItemIsLine(c)) {
      AppendWithFunctions(list, c, itype::WindowFunctions);
      // The windows inside an MDI window follow its own functions, each with its functions after
      // it.
      if (type != itype::MDIWindow) continue;
      HITEM contents = ItemFindChildOfType(c, itype::MDIContents, FALSE);
      for (HITEM m = contents ? ItemFirstRealChild(contents) : 0; m; m = ItemNextRealSibling(m))
        AppendWithFunctions(list, m, itype::WindowFunctions);
    }
  }
}

// Item 0 lists the views of every root. The result counts the entries really added, as a full list
// box ends the loop early.
int OedFillViewList(HWND list, HITEM item) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  int count = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskAny); v; v = OedNextView(v, GW_HWNDNEXT, kViewMaskAny)) {
    if (item && OedViewRoot(v) != item) continue;
    char title[kTitleBytes] = "";
    GetWindowText(v, title, sizeof title);
    LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    if (at < 0) break;
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(v));
    if (v == hwndActiveView) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ++count;
  }
  return count;
}

void OedDestroyViewsInside(HITEM item) {
  bool closed = false;
  HWND next = 0;
  for (HWND v = OedNextView(hwndMDIClient, GW_CHILD, kViewMaskOrdinary); v; v = next) {
    // The next view is fetched before this one is destroyed, since its handle cannot be walked
    // from afterwards.
    next = OedNextView(v, GW_HWNDNEXT, kViewMaskOrdinary);
    HITEM root = OedViewRoot(v);
    // Keeps the main view, views without a root and views whose root lies outside the item.
    if (v == hwndMainView || !root || (root != item && !ItemIsAncestorOf(item, root))) continue;
    SendMessage(hwndMDIClient, WM_MDIDESTROY, static_cast<WPARAM>(v), 0);
    closed = true;
  }
  // Tiled once at the end and not after each view.
  if (closed) OedAutoTile();
}

BOOL OedCanHaveDesignWindow(HITEM item) {
  return item && ItemIsLine(item) && (ItemIsTopWindow(item) || ItemGetType(item) == itype::MDIWindow);
}

// Deals with the views first and then the design window. Included items take the direct way
// through ShowIncluded; for others the DesignVisible attribute is set and the change announced.
void OedShowDesignWindow(HITEM item, BOOL show, BOOL withViews) {
  if (!item) return;
  if (withViews) {
    if (!show) {
      OedDestroyViewsInside(item);
    } else if (HWND view = 0; OedFindViewByRoot(item, &view, kViewMaskOrdinary)) {
      // A view that already shows the item is brought forward instead of a second one being made.
      OedActivateView(view);
      OedRestoreIconicView(view);
    } else {
      OedNewView(item, 1);
    }
  }
  if (ItemIsIncluded(item)) {
    ShowIncluded(item, show);
    return;
  }
  if (show && ItemIsMdiChildWindow(item)) {
    HITEM mdi = ItemEnclosingMdiWindow(item);
    OedShowDesignWindow(mdi, TRUE, FALSE);
    // Without a live MDI window the child cannot be shown, so its attribute stays as it was.
    if (!mdi || !LiveWindow(mdi)) return;
  }
  BYTE value[2];
  tarn::put16(value, show ? 1 : 0);
  // The change is announced when the attribute was stored; the refresh below runs either way.
  if (ItemSetAttrNotify(item, itype::DesignVisible, DK_LIST, value, 2))
    ItemNotifyChanged(ItemGetType(item), item, itype::DesignVisible, FALSE);
  ItemRefreshViews(item, itype::DesignVisible);
}
