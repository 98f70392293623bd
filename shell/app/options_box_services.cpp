#include "shell/app/options_box_services.h"

#include <cstring>

#include "editors/options_box.h"
#include "platform/kernel/bytes.h"
#include "platform/user/winhelp.h"
#include "shell/app/frame_state.h"
#include "shell/app/options_bar.h"
#include "shell/app/outline_frame.h"
#include "shell/app/status_bar.h"
#include "shell/app/tool_windows.h"
#include "shell/display/display_resources.h"
#include "shell/edc/edc.h"
#include "shell/frame/help_word.h"
#include "shell/frame/line_editor.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/loop/modeless_list.h"
#include "shell/views/item_lists.h"
#include "shell/views/line_edit.h"
#include "shell/views/view_redraw.h"
#include "shell/views/view_state.h"

namespace {

HWND live_frame() {
  HWND frame = hwndOutlineFrame;
  // The handle is -1 while the frame is being destroyed; that mark and 0 both come back as no
  // frame.
  return frame && frame != HWND(-1) ? frame : 0;
}

HWND line_editor() { return inPlaceEdit && IsWindow(inPlaceEdit) ? inPlaceEdit : 0; }

void register_modeless(HWND dialog, BOOL add) {
  if (add) MaiRegisterModelessDialog(dialog);
  else MaiUnregisterModelessDialog(dialog);
}

void set_status(HWND parent, int id, LPCSTR text) { OedSetDlgTextTimed(parent, id, text, 0); }

void frame_layout() {
  if (HWND frame = live_frame()) OedFrameLayout(frame);
}

void end_view_update() { OedEndViewUpdate(0); }

// A new item from the box: the views show it, and it opens for typing
// when it still needs its text.
void show_new_item(HITEM item, BOOL edit) {
  OedRepaintAllViews();
  HWND view = hwndActiveView;
  // Without an active view, even an item that asks for editing is just selected.
  if (view && edit) OedEditItemWhole(view, item);
  else OedSelectItem(item, 1, 0);
  OedRefreshActiveView();
}

HFONT list_font() { return maiDisplay.hfontVarPitch; }

int run_modal(int dialog, HWND owner, DLGPROC proc) { return MaiRunModalDialog(MAKEINTRESOURCE(dialog), owner, proc); }

// Help on a name: the help file's key table.
void help_on_keyword(LPCSTR name) {
  BYTE record[kMultiKeyRecordBytes] = {};
  tarn::put16(record, kMultiKeyRecordBytes);
  record[2] = 'L';
  // The limit leaves room for the three header bytes and a final zero, which the cleared array
  // supplies when a long name is cut.
  std::strncpy(reinterpret_cast<char*>(record + 3), name ? name : "", kMultiKeyRecordBytes - 4);
  MAIWINHELP(HELP_MULTIKEY, reinterpret_cast<LPARAM>(record));
}

void help_context(int context) { MAIWINHELP(HELP_CONTEXT, context); }

void box_gone(HWND box, BOOL wasBar) {
  // The shared handle is cleared only if it still names this box, so a box already replaced cannot
  // wipe out its successor's.
  if (hwndOptionsBox == box) hwndOptionsBox = 0;
  if (wasBar) frame_layout();
}

LRESULT frame_command(HWND frame, UINT id, LPARAM lParam) { return OedFrameCommand(frame, id, lParam); }

const OptBoxServices kServices = {
    line_editor,     EdcSetEditorText, EdcEndLineEdit, register_modeless, OedCreateStatusBar, set_status,
    frame_command,   frame_layout,     OedBeginViewUpdate, end_view_update, show_new_item,  list_font,
    run_modal,       help_on_keyword,  help_context,   box_gone,       OedShowOptionsBox,
    OedOptionsListOwnerDraw, OedComboSelectText, OedSizeComboDropDown,
    OedAddTextToList, OedAddItemNames, OedAddDerivableClasses,
};

}  // namespace

void OedInstallOptionsBox() {
  OptBoxSetServices(&kServices);
  OedSetOptionsBoxMaker(OptBoxCreate);
}
