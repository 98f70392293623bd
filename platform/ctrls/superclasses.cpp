// The classes that are the system controls under another name: each runs
// the system class's procedure, asks its parent for colours and paints
// with the colours it was given.
#include "platform/ctrls/kctrl_internal.h"
#include "platform/user/dialogs.h"

#include <iterator>
#include <utility>

namespace tarn::ctrls {

namespace {

struct Superclass {
  const char* name;
  LPCSTR base;
  int kind;
  WNDPROC base_proc;
};

Superclass g_classes[] = {
    {"KPStatic21", "Static", KPK_STATIC, nullptr},
    {"KPEdit21", "Edit", KPK_EDIT, nullptr},
    {"KPListBox21", "ListBox", KPK_LISTBOX, nullptr},
    {"KPComboBox21", "ComboBox", KPK_COMBOBOX, nullptr},
    {"KPCheckBox21", "Button", KPK_CHECKBOX, nullptr},
    {"KPGroupBox21", "Button", KPK_GROUPBOX, nullptr},
    {"KPRadioButton21", "Button", KPK_RADIOBUTTON, nullptr},
    {"BorDlgKPDialog21", MAKEINTRESOURCE(DIALOG_CLASS_ATOM), KPK_DIALOG, nullptr},
};

template <int N>
LRESULT superclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  const Superclass& c = g_classes[N];
  switch (msg) {
    case WM_CREATE: {
      LRESULT r = CallWindowProc(c.base_proc, hwnd, msg, wp, lp);
      if (r != -1) query_colors(hwnd, c.kind);
      return r;
    }
    case WM_NCDESTROY: {
      LRESULT r = CallWindowProc(c.base_proc, hwnd, msg, wp, lp);
      drop_colors(hwnd);
      return r;
    }
    case WM_PAINT:
      query_colors(hwnd, c.kind);
      break;
    case WM_CTLCOLOR: {
      // From the window's own children (a dialog's controls, a combo box's
      // edit and list): they take the colours the window was given.
      LRESULT r = call_with_colors(c.base_proc, hwnd, msg, wp, lp);
      HBRUSH own = apply_colors(hwnd, static_cast<HDC>(wp));
      return own ? own : r;
    }
    default:
      break;
  }
  return call_with_colors(c.base_proc, hwnd, msg, wp, lp);
}

template <int... I>
constexpr WNDPROC proc_at(int n, std::integer_sequence<int, I...>) {
  WNDPROC procs[] = {superclass_proc<I>...};
  return procs[n];
}

}  // namespace

void register_superclasses() {
  for (int i = 0; i < static_cast<int>(std::size(g_classes)); ++i) {
    Superclass& c = g_classes[i];
    WNDCLASS probe{};
    if (GetClassInfo(module_instance(), c.name, &probe)) continue;
    WNDCLASS wc{};
    if (!GetClassInfo(0, c.base, &wc)) {
      // The system dialog class comes into being with the first dialog;
      // its procedure and window bytes are known without it.
      if (c.kind != KPK_DIALOG) continue;
      wc.style = CS_SAVEBITS | CS_DBLCLKS;
      wc.lpfnWndProc = DefDlgProc;
      wc.cbWndExtra = DLGWINDOWEXTRA;
      wc.hCursor = LoadCursor(0, IDC_ARROW);
    }
    c.base_proc = wc.lpfnWndProc;
    wc.lpfnWndProc = proc_at(i, std::make_integer_sequence<int, std::size(g_classes)>());
    wc.style |= CS_GLOBALCLASS;
    wc.hInstance = module_instance();
    wc.lpszClassName = c.name;
    wc.lpszMenuName = nullptr;
    RegisterClass(&wc);
  }
}

void register_own_class(const char* name, WNDPROC proc, UINT style, HBRUSH background) {
  WNDCLASS probe{};
  if (GetClassInfo(module_instance(), name, &probe)) return;
  WNDCLASS wc{};
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hInstance = module_instance();
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace tarn::ctrls
