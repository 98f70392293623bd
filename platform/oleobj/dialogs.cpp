// The manager's own dialogs: Insert Object lists the servers, Paste Special
// the forms the clipboard holds, Links the client's linked objects.
#include <string>
#include <vector>

#include "platform/kernel/module.h"
#include "platform/oleobj/dialog_ids.h"
#include "platform/oleobj/objects_internal.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"

namespace tarn::oleobj {
namespace {

// Two parallel lists: row i shows texts[i] and stands for values[i]. The list box must keep the
// order the texts were added in, since its row number is the index into values.
struct Choice {
  std::vector<std::string> texts;
  std::vector<int> values;
  int chosen = -1;
  DWORD client = 0;  // Links
};
// The Choice of the running dialog. Run passes no creation parameter to DialogBoxParam, so
// ChoiceProc finds its data here.
Choice* g_choice = nullptr;

void FillList(HWND dlg, const Choice& c) {
  SendDlgItemMessage(dlg, IDC_OLE_LIST, LB_RESETCONTENT, 0, 0);
  for (const std::string& t : c.texts) SendDlgItemMessage(dlg, IDC_OLE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  // The first row is preselected, so OK works at once.
  SendDlgItemMessage(dlg, IDC_OLE_LIST, LB_SETCURSEL, 0, 0);
}

int Selected(HWND dlg) { return static_cast<int>(SendDlgItemMessage(dlg, IDC_OLE_LIST, LB_GETCURSEL, 0, 0)); }

BOOL ChoiceProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (g_choice) FillList(dlg, *g_choice);
      return TRUE;
    case WM_COMMAND: {
      WORD id = static_cast<WORD>(wParam);
      // The control id is in wParam and the notification code in the high word of lParam.
      bool doubled = id == IDC_OLE_LIST && HIWORD(lParam) == LBN_DBLCLK;
      if (id == IDOK || doubled) {
        int at = Selected(dlg);
        // LB_GETCURSEL gives -1 when nothing is selected; the dialog then stays open.
        if (at < 0 || !g_choice || at >= static_cast<int>(g_choice->values.size())) return TRUE;
        g_choice->chosen = g_choice->values[at];
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      if (id == IDC_OLE_UPDATE && g_choice) {
        int at = Selected(dlg);
        // In the Links dialog the values are object handles. The dialog stays open, and a handle
        // whose object has gone is refused by the lookup in KOOMUPDATEOBJECT.
        if (at >= 0 && at < static_cast<int>(g_choice->values.size())) KOOMUPDATEOBJECT(static_cast<DWORD>(g_choice->values[at]));
        return TRUE;
      }
      return FALSE;
    }
    default: return FALSE;
  }
}

int Run(HWND owner, const char* name, Choice& c) {
  // The outer Choice is put back afterwards, so a dialog opened while another runs does not leave
  // the first one without its data.
  Choice* outer = g_choice;
  g_choice = &c;
  int r = DialogBoxParam(module_instance(), name, owner, ChoiceProc, 0);
  g_choice = outer;
  return r;
}

BOOL AddServer(LPCSTR description, void* state) {
  auto* c = static_cast<Choice*>(state);
  // The value is taken before the text is added, so it equals the row's own index: 0 for the first
  // server, 1 for the second.
  c->values.push_back(static_cast<int>(c->texts.size()));
  c->texts.push_back(description);
  return TRUE;
}

}  // namespace

bool choose_server(HWND owner, std::string& className) {
  Choice c;
  KOOMENUMSERVERS(AddServer, &c);
  // On false, className is left as it was. With no servers no dialog is shown.
  if (c.texts.empty() || Run(owner, "INSERTOBJECT", c) != IDOK || c.chosen < 0) return false;
  className = c.texts[static_cast<size_t>(c.chosen)];
  return true;
}

int choose_paste_form(HWND owner) {
  Choice c;
  // The values are the form numbers paste_form switches on, not rows. With just a bitmap on the
  // clipboard, row 0 carries value 2.
  if (IsClipboardFormatAvailable(embedded_format())) c.texts.push_back("Object"), c.values.push_back(1);
  if (IsClipboardFormatAvailable(CF_DIB)) c.texts.push_back("Picture"), c.values.push_back(2);
  if (IsClipboardFormatAvailable(link_format())) c.texts.push_back("Link"), c.values.push_back(3);
  // 0 means cancelled or nothing to offer, and paste_form turns it into no object. After IDOK,
  // chosen has been set.
  if (c.texts.empty() || Run(owner, "PASTESPECIAL", c) != IDOK) return 0;
  return c.chosen;
}

void links_dialog(HWND owner, DWORD client) {
  Choice c;
  c.client = client;
  // Starting from 0, each handle found is the starting point for the next, until 0 ends the walk.
  for (DWORD h = KOOMENUMOBJECTS(client, 0); h; h = KOOMENUMOBJECTS(client, h)) {
    Object* o = find(h);
    if (!o || o->type != OLE_TYPE_LINKED) continue;
    c.texts.push_back(o->path + "  " + o->className);
    // The handle passes through int unchanged in its bits and is cast back to DWORD for the
    // update.
    c.values.push_back(static_cast<int>(h));
  }
  Run(owner, "LINKS", c);
}

}  // namespace tarn::oleobj
