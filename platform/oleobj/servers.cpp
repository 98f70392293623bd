// Server classes: registered directly or by the plug-ins that WIN.INI's
// section "Object Servers" names (one key per plug-in, its file as value).
#include <cstring>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/strings.h"
#include "platform/oleobj/objects_internal.h"
#include "platform/user/clipboard.h"
#include "platform/user/plugin_paint.h"

namespace tarn::oleobj {
namespace {

constexpr char kSection[] = "Object Servers";

// Only pointers are kept, in registration order, which is also the order of lookup and
// enumeration. A plug-in's classes may lie inside its module, so the module must stay loaded while
// they are listed here.
std::vector<const OleServerClass*> g_classes;
std::vector<HINSTANCE> g_plugins;
bool g_loaded = false;

bool Named(const char* text, size_t max) { return text && *text && std::strlen(text) <= max; }

// Names compare without regard to case, so "Shape" and "SHAPE" count as duplicates and the second
// is refused. Descriptions may repeat; find_server then answers the class registered first.
BOOL RegisterClassOf(const OleServerClass* c) {
  if (!c || !Named(c->className, kClassNameMax) || !Named(c->description, kDescriptionMax) || !c->create ||
      !c->load || !c->save)
    return FALSE;
  for (const OleServerClass* k : g_classes)
    if (!lstrcmpi(k->className, c->className)) return FALSE;
  g_classes.push_back(c);
  return TRUE;
}

HGLOBAL Alloc(DWORD size) { return GlobalAlloc(GHND, size); }
void* Lock(HGLOBAL block) { return GlobalLock(block); }
void Unlock(HGLOBAL block) { GlobalUnlock(block); }
UINT Format(const char* name) { return name && *name ? RegisterClipboardFormat(name) : 0; }

const OleServerHost kHost = {2, RegisterClassOf, PluginFill, PluginFrame, PluginCentredText, Alloc, Lock, Unlock, Format};

void LoadPlugin(const char* file) {
  HINSTANCE module = LoadLibrary(file);
  // LoadLibrary reports failure as a value below 32, not only as 0.
  if (module < 32) return;
  auto proc = tarn::FromFarProc<OLEREGISTERSERVERSPROC>(GetProcAddress(module, OLE_REGISTER_SERVERS_SYMBOL));
  size_t before = g_classes.size();
  // A plug-in that registers nothing is let go again.
  if (!proc || !proc(&kHost) || g_classes.size() == before) {
    // Classes registered before the plug-in answered FALSE are dropped first, since their pointers
    // would dangle once the module is freed.
    g_classes.resize(before);
    FreeLibrary(module);
    return;
  }
  g_plugins.push_back(module);
}

}  // namespace

const OleServerHost* server_host() { return &kHost; }

void ensure_servers_loaded() {
  if (g_loaded) return;
  // Set before loading, so a call made while a plug-in registers returns at once instead of
  // loading the list again.
  g_loaded = true;
  std::vector<char> keys(4096);
  // A null key asks for the section's key names, each ended by a zero. With keys "one" and
  // "shape", at goes 0, 4, 10.
  int n = GetProfileString(kSection, nullptr, "", keys.data(), static_cast<int>(keys.size()));
  for (int at = 0; at < n && keys[at];) {
    const char* key = keys.data() + at;
    char file[261] = {};
    if (GetProfileString(kSection, key, "", file, sizeof file) > 0) LoadPlugin(file);
    at += static_cast<int>(std::strlen(key)) + 1;
  }
}

const OleServerClass* find_server(const char* name) {
  if (!name || !*name) return nullptr;
  ensure_servers_loaded();
  // Class names are tried across the whole list first, so one class's description cannot hide
  // another's class name.
  for (const OleServerClass* c : g_classes)
    if (!lstrcmpi(c->className, name)) return c;
  for (const OleServerClass* c : g_classes)
    if (!lstrcmpi(c->description, name)) return c;
  return nullptr;
}

void reset_servers() {
  // Objects must let go of their servers while the classes and modules still exist.
  detach_servers();
  g_classes.clear();
  for (HINSTANCE m : g_plugins) FreeLibrary(m);
  g_plugins.clear();
  g_loaded = false;
}

}  // namespace tarn::oleobj

using namespace tarn::oleobj;

// Does not load the plug-ins, so a class registered before the first lookup keeps its name against
// a plug-in's.
BOOL KOOMREGISTERSERVER(const OleServerClass* cls) { return RegisterClassOf(cls); }

BOOL KOOMENUMSERVERS(OLESERVERSENUMPROC proc, void* state) {
  if (!proc) return FALSE;
  ensure_servers_loaded();
  for (const OleServerClass* c : g_classes)
    if (!proc(c->description, state)) return FALSE;
  return TRUE;
}

BOOL KOOMCLASSNAMEOFSERVERDESC(LPSTR buffer, LPCSTR description) {
  const OleServerClass* c = find_server(description);
  if (!c || !buffer) return FALSE;
  // The buffer needs 200 bytes. Registration limits names to 199, so nothing is cut.
  lstrcpyn(buffer, c->className, static_cast<int>(kClassNameMax + 1));
  return TRUE;
}
