/*
 * Connects the query table dialogs to the environment by filling two service tables with
 * callbacks. The dialogs get modal running, item deletion, repaint bracketing, help and a list of
 * bindable names. In the other direction, the attribute popups get an entry that opens the links
 * or the conditions dialog.
 */
#include "shell/app/query_dialog_services.h"

#include <string>

#include "data/query_dialogs.h"
#include "editors/attr_menu_table.h"
#include "editors/attr_services.h"
#include "editors/options_box.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "shell/edc/edc.h"
#include "shell/loop/dialogs.h"
#include "shell/loop/help.h"
#include "shell/views/view_redraw.h"
#include "platform/user/winhelp.h"

namespace {

// Only these kinds of names can be bound as a condition's variable.
bool Bindable(WORD type) {
  switch (type) {
    case itype::Field: case itype::MultilineText: case itype::RadioButton: case itype::CheckBox:
    case itype::TableColumn: case itype::ComboBox: case itype::DateTimeVar: case itype::LongStringVar:
    case itype::NumberVar: case itype::StringVar: case itype::RetDateTimeVar: case itype::RetLongStringVar:
    case itype::RetNumberVar: case itype::RetStringVar:
      return true;
    default: return false;
  }
}

struct Names {
  void (*add)(LPCSTR, void*);
  void* data;
};

// Items missing or of a type that cannot be bound are passed over, with the same TRUE as accepted
// ones. Prefix "frmA" and name "dfB" are offered as "frmA.dfB"; an empty prefix adds no dot. The
// text dies on return, so the receiver must copy what it keeps.
BOOL OfferName(const OptNameRecord* n, LPVOID context) {
  auto* names = static_cast<Names*>(context);
  if (!n->item || !Bindable(n->type)) return TRUE;
  std::string text = n->prefix && *n->prefix ? std::string(n->prefix) + "." + n->name : std::string(n->name);
  names->add(text.c_str(), names->data);
  return TRUE;
}

// The views repaint once after the writes when they show the application edited.
void BeginUpdate(WORD outline) {
  if (outline == OutlApplicationIndex()) OedBeginViewUpdate();
}
void EndUpdate(WORD outline) {
  if (outline == OutlApplicationIndex()) OedEndViewUpdate(1);
}

}  // namespace

void MaiInstallQueryDialogServices() {
  QryDialogServices s{};
  s.runModal = MaiRunModalDialog;
  s.deleteItem = EdcDeleteItem;
  s.beginViewUpdate = BeginUpdate;
  s.endViewUpdate = EndUpdate;
  // Both the receiver and its data travel through OfferName's untyped context as one Names on this
  // stack frame, valid only during the call.
  s.valueNames = [](WORD outline, HITEM window, void (*add)(LPCSTR, void*), void* data) {
    Names names{add, data};
    OutlCall(outline, [&]() {
      for (WORD category : {kOptCatVariables, kOptCatWindowNames, kOptCatParameters})
        OptCollectNames(window, 0, category, kOptContentStandard, TRUE, OfferName, &names);
      return 0;
    });
  };
  s.help = [](int context) { MAIWINHELP(HELP_CONTEXT, static_cast<LPARAM>(context)); };
  QrySetDialogServices(&s);
  // Starting from the services already set keeps the other entries; only queryDialog is replaced.
  AttrShellServices attr = AttrServices();
  attr.queryDialog = [](WORD outline, HITEM item, BYTE kind) {
    if (kind == kAttrKindDetailTables) QryEditLinks(outline, item);
    else if (kind == kAttrKindColumnConditions) QryEditConditions(outline, item);
  };
  AttrSetShellServices(&attr);
}
