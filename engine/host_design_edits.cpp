// The designer's gestures on design windows reaching the outline: marks,
// new objects drawn with a tool, captions edited in place, moved or sized
// objects and a moved selection.
#include <vector>

#include "engine/upper_routines.h"
#include "engine/host_callbacks.h"

#include "engine/host_shell.h"
#include "model/run_state.h"
#include "model/class_names.h"
#include "model/class_props.h"
#include "model/default_names.h"
#include "model/display_lines.h"
#include "model/error_box.h"
#include "model/item_find.h"
#include "model/item_create.h"
#include "model/item_insert.h"
#include "model/data_records.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/selection.h"
#include "model/type_info.h"
#include "model/value_text.h"
#include "model/window_maps.h"
#include "windows/fonts.h"
#include "windows/geometry_writeback.h"
#include "windows/item_create.h"
#include "windows/window_identity.h"
#include "windows/windows.h"

namespace {

constexpr UINT kErrNoItemMemory = 2103;
constexpr WORD kOwnerNewObject = 0x2023;
constexpr WORD kOwnerObjectMade = 0x202A;
constexpr WORD kOwnerCaption = 0x202B;
constexpr LONG kOwnerRefuses = 2;

bool InCurrentOutline(HWND window) { return OutlOfWindow(window) == OutlCurrentIndex(); }

POINT FontCharSize(HWND window) {
  POINT cs;
  WndGetFontCharSize(static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0)), &cs);
  if (cs.x <= 0 || cs.y <= 0) cs = POINT{8, 16};
  return cs;
}

// The character sizes a place and a size are measured in.
struct Measure {
  POINT place, size;
};

// The attribute may be a child item or a field of the item itself: it is
// named by its type either way.
void StoreUnits(HITEM position, WORD type, int pixels, BOOL vertical, POINT cs) {
  HITEM c = ItemFindChildOfType(position, type, FALSE);
  if (!c) return;
  char text[32];
  WndFormatInches(text, WndPixelsToUnits(pixels, vertical, cs.x, cs.y));
  ItemSetDataFromText(c, type, text, 1, FALSE);
}

// Writes a rectangle (the parent's client coordinates for a control, the
// screen for a top-level window) into the item's Window Location and Size.
void StoreRect(HITEM item, const RECT& r, Measure m) {
  HITEM position = ItemFindChildOfType(item, itype::WindowPosition, TRUE);
  if (!position) return;
  StoreUnits(position, itype::WindowLeft, r.left, FALSE, m.place);
  StoreUnits(position, itype::WindowTop, r.top, TRUE, m.place);
  StoreUnits(position, itype::WindowWidth, r.right - r.left, FALSE, m.size);
  StoreUnits(position, itype::WindowHeight, r.bottom - r.top, TRUE, m.size);
}

WORD ContentsTypeOf(WORD windowType) {
  switch (windowType) {
    case itype::TableWindow: case itype::ChildTable: case itype::VantorTableWindow: return itype::TableContents;
    case itype::MDIWindow: return itype::MDIContents;
    default: return itype::FormContents;
  }
}

// A window built from a class takes new objects into its class definition,
// so that every window of the class has them.
HITEM OwnerOfNewObjects(HWND parent) {
  HITEM owner = ItemOfWindow(parent);
  if (owner && ItemIsClassRef(owner) && !ItemIsClassChildRef(owner))
    if (HITEM cls = ClsClassOf(owner, TRUE)) return cls;
  return owner;
}

HITEM NewObjectItem(HWND parent, WORD type, const RECT* placement) {
  HITEM owner = OwnerOfNewObjects(parent);
  HITEM contents = owner ? ItemFindChildOfType(owner, ContentsTypeOf(WndGetItemType(parent)), FALSE) : 0;
  if (!contents || contents == owner) return 0;
  WORD line = 0;
  HITEM item = ItemAppendChild(contents, type, &line);
  if (!item) {
    ErrBox(0, kErrNoItemMemory);
    return 0;
  }
  if (type == itype::CustControl && !RunShell().chooseControlLibrary(item)) {
    ItemDestroyNew(item);
    return 0;
  }
  WORD outline = OutlCurrentIndex();
  OutlApplyDefaultClass(outline, item);
  if (ItemTypeGetsDefaultName(type)) ItemMakeDefaultName(outline, item);
  if (placement) {
    POINT cs = FontCharSize(parent);
    StoreRect(item, *placement, Measure{cs, cs});
  }
  return item;
}

HWND CreateObject(HWND parent, WORD type, const RECT* placement) {
  HITEM item = NewObjectItem(parent, type, placement);
  if (!item) return 0;
  const RunShellServices& shell = RunShell();
  // A design window that the application opened asks its owner first.
  if (RunState.running && shell.notifyDesignOwner(parent, kOwnerNewObject, static_cast<LPARAM>(item)) == kOwnerRefuses) {
    ItemDestroyNew(item);
    return 0;
  }
  HWND window = WndCreateItemWindow(OutlCurrentIndex(), item, parent, FALSE, nullptr);
  if (!window) {
    ItemDestroyNew(item);
    return 0;
  }
  // The designer shows the marks that change here.
  OutlForEachMarked(
      [](HITEM m, LPVOID) {
        if (HWND w = ItemWindow(m)) RunDesigner().selectItem(w, FALSE);
      },
      nullptr);
  OutlUnmarkAll();
  ItemSetMarkTree(item, TRUE, ItemParent(item));
  RunDesigner().selectItem(window, TRUE);
  shell.itemChanged(OutlCurrentIndex(), item, TRUE);
  if (RunState.running) shell.notifyDesignOwner(parent, kOwnerObjectMade, static_cast<LPARAM>(window));
  return window;
}

// An object of the Class Editor's sample marks the class's object it shows.
LONG ToggleMark(HWND window) {
  HITEM item = ItemOfWindowResolved(window);
  if (!item) return 0;
  if (InCurrentOutline(window)) RunShell().showItem(item);
  OutlSetItemMarked(OutlCurrentIndex(), item, TRUE, 0);
  return 0;
}

}  // namespace

HWND RunHostCreateObject(HWND parent, WORD type, const RECT* placement) {
  if (!parent || !IsWindow(parent) || !ItemOfWindow(parent)) return 0;
  return OutlCall(OutlOfWindow(parent), CreateObject, parent, type, placement);
}

LONG RunHostObjectChanged(HWND window) {
  if (!window || !IsWindow(window) || RunShell().isClassEditorWindow(window)) return 0;
  return OutlCall(OutlOfWindow(window), ToggleMark, window);
}

LONG RunHostFormChanged(HWND topLevel) {
  BOOL shown = FALSE;
  if (!RunState.running && !RunShell().endLineEdit(&shown)) return 0;
  if (!topLevel || !IsWindow(topLevel)) return 0;
  OutlCall(OutlOfWindow(topLevel), [topLevel] {
    std::vector<HITEM> marked;
    OutlForEachMarked([](HITEM item, LPVOID data) { static_cast<std::vector<HITEM>*>(data)->push_back(item); },
                      &marked);
    // An item whose window lives goes through the mark toggle, so that
    // the outline shows the change where the designer made it.
    for (HITEM item : marked) {
      HWND w = OutlDesignWindowOf(OutlCurrentIndex(), item);
      if (w && IsWindow(w) && w != topLevel && !RunShell().isClassEditorWindow(w)) ToggleMark(w);
    }
    OutlUnmarkAll();
    RunDesigner().selectItem(topLevel, FALSE);
  });
  return 0;
}

LONG RunHostColumnShiftClick(HWND column) {
  if (!column || !IsWindow(column) || !ItemOfWindow(column)) return TRUE;
  // A column of the Class Editor's sample stands for the class's column.
  return OutlCall(OutlOfWindow(column), [column]() -> LONG {
    HITEM item = ItemOfWindowResolved(column);
    int count = 0;
    OutlForEachMarked([](HITEM, LPVOID data) { ++*static_cast<int*>(data); }, &count);
    return count == 0 || ItemParent(item) == OutlMarkParent();
  });
}

BOOL RunHostEditCommitted(HWND window, LPCSTR text, WORD) {
  // An object that a class defines has its caption in the class.
  HITEM item = window && IsWindow(window) ? ItemResolveClassChain(ItemOfWindow(window)) : 0;
  if (!item || !text) return TRUE;
  WORD outline = OutlOfWindow(window);
  BOOL stored = OutlCall(outline, [window, item, text]() -> BOOL {
    HITEM target = 0;
    WORD property = kOwnTypeProperty;
    switch (WndGetItemType(window)) {
      case itype::PushButton: case itype::RadioButton: case itype::CheckBox: case itype::OptButton:
        target = ItemFindChildOfType(item, itype::WindowTitle, TRUE);
        property = itype::WindowTitle;  // a child Title or the item's own field
        break;
      case itype::BkgdText: case itype::GroupBox: target = item; break;
      default: break;
    }
    if (!target) return FALSE;
    int linesBefore = ItemOwnLines(target);
    if (!ItemSetDataFromText(target, property, text, 0, TRUE)) return FALSE;
    RunShell().itemChanged(OutlCurrentIndex(), target, ItemOwnLines(target) != linesBefore);
    return TRUE;
  });
  if (!stored) return TRUE;  // the designer sets the text itself
  if (outline != OutlCurrentIndex()) RunShell().notifyDesignOwner(window, kOwnerCaption, 0);
  SetWindowText(window, text);
  return FALSE;
}

LONG RunHostGeometryChanged(HWND window) {
  if (window && IsWindow(window) && ItemOfWindow(window)) WndStoreWindowGeometry(window);
  return 0;
}

void RunHostSelectionMoved(HWND container, LONG value) {
  if (container && IsWindow(container) && InCurrentOutline(container)) RunShell().selectionMoved(container, value);
}
