/*
 * Keeps the status bar's line: normally the path of the current item, for a while the help of a
 * menu entry. OedFrameMenuSelect writes the help and sets statusIsTransient; the next cursor
 * message through OedFrameSetCursor puts the path back and clears the flag. The path is built by
 * walking from the item up through its parents, leaving out levels that do not qualify.
 */
#include "shell/app/frame_status.h"

#include <cstring>

#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "model/type_info.h"
#include "platform/kernel/resource.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "shell/app/frame_state.h"
#include "shell/app/outline_frame.h"
#include "shell/app/startup_state.h"
#include "shell/app/status_bar.h"
#include "shell/status/status_box.h"
#include "shell/views/line_text.h"
#include "shell/views/outline_view.h"

BOOL statusIsTransient = FALSE;

namespace {

constexpr UINT kWindowListText = 4950;  // "Activate a window"
constexpr UINT kHelpTextOffset = 4000;
constexpr UINT kNoHelpId = 19641;
constexpr UINT kFrameTimer = 1;

HWND StatusBar() {
  HWND frame = hwndOutlineFrame;
  if (!frame || frame == HWND(-1)) return 0;
  return GetDlgItem(frame, kOedStatusBarId);
}

// Container and bookkeeping levels say nothing about where an item is.
bool Qualifies(HITEM level, HITEM item) {
  // Application, Globals and Libraries appear only when they are the item itself, so the path of
  // an item below Globals does not name Globals.
  switch (ItemGetType(level)) {
    case itype::Description: case itype::FormContents: case itype::MDIContents: case itype::Remark:
    case itype::TableContents: case itype::StatusText:
      return false;
    case itype::Application: case itype::Globals: case itype::Libraries: return level == item;
    default: return true;
  }
}

// The search starts at the parent, so the DesignOptions item itself still gets a path.
bool InDesignSettings(HITEM item) {
  for (HITEM p = ItemParent(item); p; p = ItemParent(p))
    if (ItemGetType(p) == itype::DesignOptions) return ItemGetType(ItemParent(p)) == itype::Application;
  return false;
}

std::string LevelText(HITEM level) {
  int len = 0;
  LPCSTR label = ItemGetLabelText(level, &len, nullptr, nullptr);
  std::string text(label ? label : "", label ? static_cast<size_t>(len) : 0);
  int vlen = 0;
  LPCSTR value = OedLineValueText(level, &vlen);
  if (value && vlen > 0) {
    // One row of the value: the bar has one line.
    int end = 0;
    while (end < vlen && value[end] != '\r' && value[end] != '\n') ++end;
    // One space parts label and value, unless the label is empty or already ends in one.
    if (!text.empty() && text.back() != ' ') text += ' ';
    text.append(value, static_cast<size_t>(end));
  }
  return text;
}

}  // namespace

void OedSetStatusText(LPCSTR text) {
  if (HWND bar = StatusBar()) SetWindowText(bar, text ? text : "");
}

void OedSetStatusTextId(UINT stringId) {
  // Starts empty, so a string that cannot be loaded clears the bar.
  char text[512] = "";
  LoadString(maiInstance, stringId, text, sizeof text);
  OedSetStatusText(text);
}

std::string OedItemPathText(HITEM item) {
  std::string path;
  if (!item || InDesignSettings(item)) return path;
  for (HITEM level = item; level; level = ItemParent(level)) {
    if (!ItemParent(level)) break;  // the outline's root shows no line
    if (!Qualifies(level, item)) continue;
    // Put in front because the walk goes upwards: item B inside A gives "[A] [B] ", with the space
    // at the end kept.
    path.insert(0, "[" + LevelText(level) + "] ");
  }
  return path;
}

void OedShowCurrentItemPath() {
  if (!OedIsApplicationCurrent()) return;
  HITEM item = OutlCurrentItem();
  // Without a current item the first marked one after the root is shown, and without that the bar
  // is cleared.
  if (!item) {
    HITEM root = OedOutlineRoot();
    item = root ? ItemNextMarked(root) : 0;
  }
  OedSetStatusText(OedItemPathText(item).c_str());
}

void OedFrameMenuSelect(UINT id, UINT flags) {
  // Set even when the entry has no help, so that the emptied bar gets its path back too.
  statusIsTransient = TRUE;
  // A popup's title has no help of its own: its id is its menu handle.
  if (id == 0 || flags == 0xFFFF || (flags & MF_POPUP) || id == kNoHelpId || (id & 0xF000)) {
    OedSetStatusText("");
    return;
  }
  // A command's help string lies 4000 above its id: command 602 shows string 4602. Entries of the
  // window list share one text.
  OedSetStatusTextId(id >= kOedFirstMdiChildId ? kWindowListText : id + kHelpTextOffset);
}

LRESULT OedFrameSetCursor(HWND frame, HWND window, LPARAM, BOOL* handled) {
  *handled = TRUE;
  if (statusIsTransient) {
    OedShowCurrentItemPath();
    statusIsTransient = FALSE;
  }
  // While a status box is up, the wait cursor covers child windows too, and TRUE ends the handling
  // of the message.
  if (MaiStatusBoxWindow()) {
    SetCursor(LoadCursor(0, IDC_WAIT));
    return TRUE;
  }
  // A child sets its own cursor.
  if (window != frame) return 0;
  *handled = FALSE;
  return 0;
}

void OedFrameTimer(HWND frame, UINT) {
  // A Windows timer repeats until killed, so this makes the prompt appear once.
  KillTimer(frame, kFrameTimer);
  OedSetStatusTextId(kOedHelpPromptText);
}
