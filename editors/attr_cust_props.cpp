// "Properties..." of custom controls and of items with a class DLL: the
// control's design-time editor with its results stored and shown, and the
// class DLL's property editor.
#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/attr_object_cmds.h"
#include "editors/attr_services.h"
#include "editors/value_store.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_items.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/user_constants.h"
#include "windows/ctl_editors.h"
#include "windows/ctl_libraries.h"
#include "windows/design_sync.h"
#include "windows/vbx_controls.h"

namespace {

// The bits of a control's style that its class may change.
constexpr DWORD kAllowedStyle = 0xE74CFFFFUL;

bool IsCustomControl(WORD type) { return type == itype::CustControl || type == itype::ClassCustControl; }

// The window that shows the item: its own, or its class's sample's.
HWND WindowOf(WORD outline, HITEM item) {
  // The mapping service is optional, and it may find no sample; in both cases the item's own
  // window is used.
  const AttrShellServices& sv = AttrServices();
  HITEM shown = sv.mapClassToSample ? sv.mapClassToSample(outline, item) : item;
  return OutlCall(outline, ItemWindow, shown ? shown : item);
}

// The walk starts at the item itself, so a class definition counts as being inside one.
bool InClassDef(WORD outline, HITEM item) {
  return OutlCall(outline, [](HITEM i) -> BOOL {
    for (HITEM p = i; p; p = ItemParent(p))
      if (ItemIsClassDef(p)) return TRUE;
    return FALSE;
  }, item);
}

// Gives 0 when the item has no style record, which callers cannot tell from a stored style of 0.
DWORD StyleOf(WORD outline, HITEM item) {
  BYTE b[4] = {};
  return OutlItemFindAttrRecord(outline, item, itype::MSWinStyle, DK_WINSTYLE, b, 4) ? tarn::get32(b) : 0;
}

// Stores a text into an attribute of the item, when the item has it.
bool StoreText(WORD outline, HITEM item, WORD type, LPCSTR text) {
  HITEM attr = OutlCall(outline, ItemFindFieldOrDescendant, item, type);
  return attr && AttrSetFromString(outline, attr, type, text);
}

// The buffer starts zeroed, so the name is empty if nothing is copied.
std::string ItemName(WORD outline, HITEM item) {
  char text[256] = {};
  int len = 0;
  OutlItemTextCopy(outline, item, kOwnTypeProperty, text, sizeof text, FALSE, &len);
  return text;
}

// Keeps the application's windows disabled for the lifetime of the object. The handle from the
// disabling call goes back to the same service at the end; copying is ruled out because two copies
// would restore twice.
class DisabledAppWindows {
 public:
  DisabledAppWindows() {
    const AttrShellServices& sv = AttrServices();
    saved_ = sv.disableAppWindows ? sv.disableAppWindows(0, 0, 0) : 0;
  }
  ~DisabledAppWindows() {
    const AttrShellServices& sv = AttrServices();
    if (sv.disableAppWindows && saved_) sv.disableAppWindows(0, 1, saved_);
    // Runs even when nothing was disabled.
    if (sv.updateOwnWindows) sv.updateOwnWindows();
  }
  DisabledAppWindows(const DisabledAppWindows&) = delete;
  DisabledAppWindows& operator=(const DisabledAppWindows&) = delete;

 private:
  HLOCAL saved_ = 0;
};

}  // namespace

// Items that are not custom controls depend on their class DLL. A VBX item also needs a live
// window, the same condition under which AttrMenuCustomProperties would give up.
BOOL AttrMenuCanEditProperties(WORD outline, HITEM item) {
  WORD type = OutlItemGetType(outline, item);
  if (!IsCustomControl(type)) return CtlHasPropEditor(outline, item);
  if (VbxIsVbxItem(outline, item) && !WindowOf(outline, item)) return FALSE;
  char cls[kCtlClassNameMax + 1] = {};
  HINSTANCE module = 0;
  return CtlGetEditor(outline, item, &module, cls, sizeof cls) != nullptr;
}

// Fetches the control's data and style, lets the editor change them, then stores only the parts
// that its result bits report as changed.
void AttrMenuCustomProperties() {
  AttrPopupState& s = AttrPopup();
  // Copied out of the shared popup state, so the work after the editor returns still concerns the
  // same item.
  WORD outline = s.outline;
  HITEM item = s.item;
  char cls[kCtlClassNameMax + 1] = {};
  HINSTANCE module = 0;
  FARPROC editor = CtlGetEditor(outline, item, &module, cls, sizeof cls);
  if (!editor) return;
  DWORD style = StyleOf(outline, item);
  CtlDataBlock block{};
  // From here on block.data belongs to this function, and each way out has to free it.
  if (!CtlGetControlData(outline, item, &block, TRUE)) return;
  HWND window = WindowOf(outline, item);
  if (VbxIsVbxItem(outline, item) && !window) {
    if (block.data) GlobalFree(block.data);
    return;
  }
  int result;
  {
    DisabledAppWindows disabled;
    result = CtlCallEditor(editor, GetActiveWindow(), &block, window, ItemName(outline, item).c_str(), &style);
  }
  if (result & CTL_EDIT_STYLE) {
    char text[16];
    // Bits outside the mask are dropped: 0x50010003 is stored as 0x40000003, losing the visible
    // and tab stop bits.
    wsprintf(text, "0x%08lX", static_cast<unsigned long>(style & kAllowedStyle));
    StoreText(outline, item, itype::MSWinStyle, text);
  }
  if (result & CTL_EDIT_DATA) {
    // The editor gets the block by pointer, so the handle and size are read again here. Without
    // data, size 0 and a null pointer are stored.
    const void* bytes = block.data ? GlobalLock(block.data) : nullptr;
    DWORD size = bytes ? block.size : 0;
    CtlSetControlData(size, bytes, item, outline);
    if (bytes) GlobalUnlock(block.data);
    // The settings attribute holds only a marker: a space when there is data, empty when there is
    // none.
    StoreText(outline, item, itype::CustControlDllSettings, size ? " " : "");
  }
  if (block.data) GlobalFree(block.data);
  if ((result & (CTL_EDIT_STYLE | CTL_EDIT_DATA)) && InClassDef(outline, item))
    WndApplyAttrToWindow(outline, item, itype::MSWinStyle);
  // The handle was taken before the editor ran and the style was applied, so the window may be
  // gone by now.
  if (!window || !IsWindow(window)) return;
  // A frame change takes precedence over a plain repaint; SWP_DRAWFRAME makes the window
  // recalculate its frame although size and position stay.
  if (result & CTL_EDIT_FRAME)
    SetWindowPos(window, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DRAWFRAME);
  else if (result & CTL_EDIT_REPAINT)
    InvalidateRect(window, nullptr, TRUE);
}

void AttrMenuClassDllProperties() {
  AttrPopupState& s = AttrPopup();
  // Checked before the windows are disabled, so an item without an editor causes no flicker of
  // state.
  if (!CtlHasPropEditor(s.outline, s.item)) return;
  DisabledAppWindows disabled;
  CtlRunPropEditor(s.outline, s.item);
}
