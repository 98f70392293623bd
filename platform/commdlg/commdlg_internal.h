// What the dialogs of the module share: the extended error, the module's
// instance, and the run of one dialog with its template and hook.
#pragma once

#include "platform/commdlg/commdlg.h"

#include <string>

namespace tarn::commdlg {

void set_error(DWORD code);
HINSTANCE module_instance();

// Where a dialog's template comes from.
struct TemplateSource {
  int standard = 0;               // the module's template of this number
  bool custom = false;            // a template of the caller's module ...
  HINSTANCE instance = 0;
  LPCSTR name = nullptr;
  bool from_handle = false;       // ... or in the caller's global block
  HGLOBAL handle = 0;
};

// One running dialog. The hook, when there is one, sees every message
// before the dialog's own handling and gets `hook_init` with
// WM_INITDIALOG.
class DialogRun {
 public:
  virtual ~DialogRun() = default;
  // The dialog's own handling: TRUE when the message was handled.
  virtual BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) = 0;

  LPCDHOOKPROC hook = nullptr;
  LPARAM hook_init = 0;
  HWND dlg = 0;

  // Runs the dialog modally; answers EndDialog's value, or -1 after
  // setting the extended error when the template cannot be had.
  int run(HWND owner, const TemplateSource& source);
  UINT call_hook(UINT msg, WPARAM wp, LPARAM lp);
};

// Checks the template and hook parts of a record: a custom template needs
// its name (or its block) and an instance, a hook flag needs a hook.
// Sets the extended error and answers false when they are missing.
bool check_template_and_hook(bool enable_template, bool enable_handle, HINSTANCE instance, LPCSTR name,
                             bool enable_hook, LPCDHOOKPROC hook, TemplateSource& source, int standard);

// A registered message of the module; 0 (and the error set) on failure.
UINT registered(const char* name);

// a * b / c rounded to the nearest, as sizes in points are converted.
inline int mul_div(int a, int b, int c) {
  if (c == 0) return 0;
  long long n = static_cast<long long>(a) * b;
  return static_cast<int>((n >= 0 ? n + c / 2 : n - c / 2) / c);
}

// Text of a dialog control.
std::string item_text(HWND dlg, int id);
// Shows a box owned by the dialog with its caption.
int box(HWND dlg, const std::string& text, UINT type);

}  // namespace tarn::commdlg
