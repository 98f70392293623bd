// A control's WM_COMMAND to its form as the control's item event, and the
// edited and needs-validation marks that the change leaves.
#include <cstring>

#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "windows/containers.h"
#include "windows/control_procs.h"
#include "windows/fed_validating.h"
#include "windows/frame_windows.h"
#include "windows/host_callbacks.h"
#include "windows/pic_button_procs.h"
#include "windows/prop_block.h"
#include "windows/window_identity.h"

namespace {

// The last selection a list or a combo box reported, so that a second
// report of the same one within the double-click time is not a new click.
struct LastSelection {
  LONG time;
  HWND control;
  int index;
};
LastSelection lastList{0, 0, -1};
LastSelection lastCombo{0, 0, -1};

bool SameSelectionAgain(LastSelection& last, HWND control, int index) {
  LONG now = GetMessageTime();
  bool again = last.control == control && last.index == index &&
               static_cast<DWORD>(now - last.time) <= GetDoubleClickTime();
  last = {now, control, index};
  return again;
}

void MarkEdited(HWND control, bool needsValidation) {
  WORD f = WndGetPropWord(control, WND_FIX_OBJECT_FLAGS) | WND_OF_EDITED;
  if (needsValidation) f &= ~WND_OF_VALIDATED;
  WndSetPropWord(control, WND_FIX_OBJECT_FLAGS, f);
}

// A radio button that is on, or an option button of a style other than 2
// that is on, is not clicked again by a press.
bool AlreadyOn(HWND control, WORD type) {
  if (type == 7) return SendMessage(control, BM_GETCHECK, 0, 0) != 0;
  if (type == 20) return (SendMessage(control, PIC_BTN_GETSTYLE, 0, 0) & 0x0F) != 2 && PicButtonIsOn(control);
  return false;
}

HWND ComboEditChild(HWND combo) {
  for (HWND c = GetWindow(combo, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char name[16];
    if (GetClassName(c, name, sizeof name) && !lstrcmpi(name, "Edit")) return c;
  }
  return 0;
}

// Clicks on a picture (and a combo box's own click notices): the control
// answers where, the low word as the word and the high word as the long.
void ClickEvent(HWND control, WORD event) {
  DWORD at = static_cast<DWORD>(SendMessage(control, FRM_GETCLICK, 0, 0));
  WndItemEvent(control, event, LOWORD(at), HIWORD(at));
}

}  // namespace

BOOL FrmControlNotify(HWND form, WORD code, HWND control) {
  (void)form;
  if (!control || !IsWindow(control)) return FALSE;
  WORD type = WndGetItemType(control);
  if ((type == 15 || type == 18) && (code == 1025 || code == 1026)) {
    ClickEvent(control, code == 1025 ? 1 : 2);
    return FALSE;
  }
  if ((type == 15 || type == 18) && code == 1027) {
    WndItemEvent(control, 3, 0, 0);
    MarkEdited(control, true);
    return FALSE;
  }
  switch (type) {
    case 4:
    case 5:
    case 21:
      if (code == EN_CHANGE) {
        WndItemEvent(control, 3, 0, 0);
        MarkEdited(control, true);
      }
      break;
    case 6:
    case 7:
    case 8:
    case 20:
      if (code != BN_CLICKED) break;
      PicButtonClickArrived();
      if (type == 6 && !FedValidatePendingField(control, TRUE)) return TRUE;
      if (!AlreadyOn(control, type)) WndItemEvent(control, 1, 0, 0);
      MarkEdited(control, false);
      break;
    case 14:
      if (code == LBN_SELCHANGE) {
        int index = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
        if (!SameSelectionAgain(lastList, control, index)) WndItemEvent(control, 1, 0, 0);
        MarkEdited(control, false);
      } else if (code == LBN_DBLCLK) {
        WndItemEvent(control, 2, 0, 0);
      }
      break;
    case 15:
      switch (code) {
        case CBN_SELCHANGE: {
          int index = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
          if (SameSelectionAgain(lastCombo, control, index)) break;
          // A chosen entry is an edit of an editable combo box's text.
          HWND edit = ComboEditChild(control);
          if (edit && WndItemQuery(control, 2)) {
            MarkEdited(control, true);
            SendMessage(edit, EM_SETMODIFY, 1, 0);
          }
          WndItemEvent(control, 1, 0, 0);
          break;
        }
        case CBN_DBLCLK: WndItemEvent(control, 2, 0, 0); break;
        case CBN_SETFOCUS: WndItemEvent(control, 6, FrmComboFocusFrom(control), 0); break;
        case CBN_KILLFOCUS: WndItemEvent(control, 5, FrmFocusPartner(GetFocus()), 0); break;
        case CBN_EDITCHANGE:
          WndItemEvent(control, 3, 0, 0);
          MarkEdited(control, true);
          break;
        case CBN_DROPDOWN: WndItemEvent(control, 4, 0, 0); break;
        case 1001:
          if (HWND edit = ComboEditChild(control)) SendMessage(edit, EM_SETMODIFY, 1, 0);
          break;
        default: break;
      }
      break;
    default: break;
  }
  return FALSE;
}
