// The run of one common dialog: the template from the module or the
// caller, the hook before the dialog's own handling, and the extended error.
#include "platform/commdlg/commdlg_internal.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/resource.h"

#include <unordered_map>

namespace tarn::commdlg {

namespace {

// Runs one modal common dialog from template choice to result. check_template_and_hook turns the
// caller's flags into a TemplateSource, DialogRun::run starts the dialog from it and passes itself
// as the init parameter, and common_proc maps the window back to that run for later messages.
// Failures on the way are kept in g_error, which CommDlgExtendedError hands out, so a caller has
// to read it before another dialog call overwrites it.
DWORD g_error = 0;

// Dialogs by window; a hook may open another common dialog from inside one.
std::unordered_map<HWND, DialogRun*>& runs() {
  static std::unordered_map<HWND, DialogRun*> map;
  return map;
}

BOOL CALLBACK common_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  DialogRun* run;
  if (msg == WM_INITDIALOG) {
    run = reinterpret_cast<DialogRun*>(lp);
    run->dlg = dlg;
    // Entered before handle runs, because filling the controls can already send messages back
    // here, and those are looked up by window.
    runs()[dlg] = run;
    run->handle(dlg, msg, wp, lp);
    // The hook decides where the focus goes, as the dialog procedure would.
    if (run->hook) return run->call_hook(msg, wp, run->hook_init) != 0;
    return TRUE;
  }
  auto it = runs().find(dlg);
  // Messages that arrive before WM_INITDIALOG have no run yet and get the default handling.
  if (it == runs().end()) return FALSE;
  run = it->second;
  // This is the last message a window gets; the entry goes now, so that a later window with the
  // same handle cannot reach a finished run.
  if (msg == WM_NCDESTROY) {
    runs().erase(it);
    return FALSE;
  }
  if (run->hook && run->call_hook(msg, wp, lp)) return TRUE;
  return run->handle(dlg, msg, wp, lp);
}

}  // namespace

void set_error(DWORD code) { g_error = code; }

UINT DialogRun::call_hook(UINT msg, WPARAM wp, LPARAM lp) { return hook ? hook(dlg, msg, wp, lp) : 0; }

int DialogRun::run(HWND owner, const TemplateSource& source) {
  LPARAM self = reinterpret_cast<LPARAM>(this);
  int r;
  if (source.from_handle) {
    if (GlobalSize(source.handle) == 0) {
      set_error(CDERR_LOCKRESFAILURE);
      return -1;
    }
    r = DialogBoxIndirectParam(source.instance, source.handle, owner, common_proc, self);
  } else {
    HINSTANCE inst = source.custom ? source.instance : module_instance();
    LPCSTR name = source.custom ? source.name : MAKEINTRESOURCE(source.standard);
    // The resource is found, loaded and locked here to tell the failures apart; DialogBoxParam
    // then finds the template again by name.
    HRSRC res = FindResource(inst, name, RT_DIALOG);
    if (!res) {
      set_error(CDERR_FINDRESFAILURE);
      return -1;
    }
    HGLOBAL loaded = LoadResource(inst, res);
    if (!loaded) {
      set_error(CDERR_LOADRESFAILURE);
      return -1;
    }
    bool locked = LockResource(loaded) != nullptr;
    FreeResource(loaded);
    if (!locked) {
      set_error(CDERR_LOCKRESFAILURE);
      return -1;
    }
    r = DialogBoxParam(inst, name, owner, common_proc, self);
  }
  if (r == -1) set_error(CDERR_DIALOGFAILURE);
  return r;
}

bool check_template_and_hook(bool enable_template, bool enable_handle, HINSTANCE instance, LPCSTR name,
                             bool enable_hook, LPCDHOOKPROC hook, TemplateSource& source, int standard) {
  source = TemplateSource{};
  source.standard = standard;
  // A handle wins over a template name when both flags are set, and instance then holds the
  // template's memory handle, not a module.
  if (enable_handle) {
    if (!instance) {
      set_error(CDERR_NOTEMPLATE);
      return false;
    }
    source.from_handle = true;
    source.handle = instance;
  } else if (enable_template) {
    if (!name) {
      set_error(CDERR_NOTEMPLATE);
      return false;
    }
    if (!instance) {
      set_error(CDERR_NOHINSTANCE);
      return false;
    }
    source.custom = true;
    source.instance = instance;
    source.name = name;
  }
  if (enable_hook && !hook) {
    set_error(CDERR_NOHOOK);
    return false;
  }
  return true;
}

UINT registered(const char* name) {
  UINT id = RegisterWindowMessage(name);
  if (!id) set_error(CDERR_REGISTERMSGFAIL);
  return id;
}

std::string item_text(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return {};
  int n = GetWindowTextLength(h);
  // One char more than the length, for the terminator: for "a.txt" n is 5, the buffer 6, and the
  // resize cuts it back to 5.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(got > 0 ? got : 0));
  return s;
}

int box(HWND dlg, const std::string& text, UINT type) {
  char caption[128] = "";
  GetWindowText(dlg, caption, sizeof caption);
  return MessageBox(dlg, text.c_str(), caption, type);
}

}  // namespace tarn::commdlg

DWORD WINAPI CommDlgExtendedError() { return tarn::commdlg::g_error; }
