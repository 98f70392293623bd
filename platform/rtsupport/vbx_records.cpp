// The bookkeeping of loaded VBX files. Loading itself and reading a VBX's
// classes belong to the VBX support, which installs its lister.
#include "platform/kernel/dos_path.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/user.h"
#include "platform/rtsupport/rtsupport_internal.h"

#include <cctype>
#include <map>

// The list box message that adds a string (the 16-bit value).
#ifndef LB_ADDSTRING
#define LB_ADDSTRING (WM_USER + 1)
#endif

namespace tarn::rtsupport {

namespace {
struct VbxState {
  std::map<std::string, HINSTANCE> files;  // by normalised name
  bool loading = false;
  VbxClassLister lister;
  VbxLoader loader;
};
VbxState& vbx() {
  static VbxState s;
  return s;
}

// One VBX file under any spelling: native form, case ignored.
std::string key_of(LPCSTR file) {
  std::string k;
  if (!NativePath(file, k)) k = file;
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}
}  // namespace

bool vbx_loading() { return vbx().loading; }
void set_vbx_class_lister(VbxClassLister lister) { vbx().lister = std::move(lister); }
void set_vbx_loader(VbxLoader loader) { vbx().loader = std::move(loader); }
void forget_vbx_files() {
  vbx().files.clear();
  vbx().loading = false;
}

}  // namespace tarn::rtsupport

using tarn::rtsupport::key_of;
using tarn::rtsupport::vbx;

void TqVbxLoading(BOOL loading) { vbx().loading = loading != 0; }

BOOL TqVbxIsLoaded(LPCSTR file) { return file && *file && vbx().files.count(key_of(file)); }

BOOL TqVbxRecord(HINSTANCE module, LPCSTR file) {
  if (!file || !*file || module < 32) return FALSE;
  vbx().files[key_of(file)] = module;
  return TRUE;
}

HINSTANCE TqVbxModule(LPCSTR file) {
  if (!file || !*file) return 0;
  auto it = vbx().files.find(key_of(file));
  return it == vbx().files.end() ? 0 : it->second;
}

HINSTANCE TqVbxLoadFile(LPCSTR file) {
  constexpr HINSTANCE kNotFound = 2;  // LoadLibrary's "file not found"
  if (!file || !*file) return kNotFound;
  if (HINSTANCE m = TqVbxModule(file)) return m;
  if (!vbx().loader) return kNotFound;
  TqVbxLoading(TRUE);
  HINSTANCE m = vbx().loader(file);
  if (m >= 32) TqVbxRecord(m, file);
  TqVbxLoading(FALSE);
  return m;
}

BOOL TqVbxListClasses(LPCSTR file, HWND list) {
  HINSTANCE module = TqVbxModule(file);
  if (!module || !IsWindow(list) || !vbx().lister) return FALSE;
  std::vector<std::string> names;
  if (!vbx().lister(module, file, names)) return FALSE;
  for (const std::string& n : names) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
  return TRUE;
}
