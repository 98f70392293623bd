// VBX files: plug-ins loaded through LoadLibrary, their control classes,
// and the hooks the run-time support library's VBX records call.
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/gdi/gdi.h"
#include "platform/kernel/atoms.h"
#include "platform/kernel/module.h"
#include "platform/kernel/strings.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/plugin_paint.h"
#include "platform/vbx/vbx_internal.h"

namespace tarn::vbx {
namespace {

// Loads plug-in files and keeps their control classes for as long as they are needed. LoadFile
// calls the plug-in's registration function with kHost, and the plug-in calls back into
// RegisterClassOf, which adds each class to the file in g_registering. Later the plug-in uses the
// other kHost functions to reach property slots, fire events and repaint. IdleCleanup unloads
// files no longer in use. The files are held by pointer so that their addresses stay the same when
// this list grows, since controls refer to them.
std::vector<std::unique_ptr<LoadedFile>> g_files;
// Set only while a plug-in's registration function runs; at other times RegisterClassOf refuses.
LoadedFile* g_registering = nullptr;

bool Named(const char* text, size_t max) { return text && *text && std::strlen(text) <= max; }

// Checked once here so that later code can index the tables freely. The parameter limit protects
// the params array filled by HostFireEvent, and a kinds string must cover every parameter because
// eventParamKind indexes it.
bool ValidClass(const VbxControlClass* c) {
  if (!c || !Named(c->className, 63) || (c->propCount && !c->props) || (c->eventCount && !c->events)) return false;
  for (WORD i = 0; i < c->propCount; ++i)
    if (!Named(c->props[i].name, 31)) return false;
  for (WORD i = 0; i < c->eventCount; ++i) {
    const VbxEventDesc& e = c->events[i];
    if (!Named(e.name, 31) || e.paramCount > VBX_MAX_PARAMS) return false;
    if (e.paramKinds && std::strlen(e.paramKinds) < e.paramCount) return false;
  }
  return true;
}

// "Click" is looked up as "CLICK". FindAtom never adds a name, so an unknown one gives 0.
ATOM EventAtom(const VbxEventDesc& e) {
  std::string upper = e.name;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return FindAtom(upper.c_str());
}

// Only the descriptor's address is kept, so the plug-in must leave it in place while loaded. A
// name repeated within the file is refused, ignoring case.
BOOL RegisterClassOf(const VbxControlClass* c) {
  if (!g_registering || !ValidClass(c)) return FALSE;
  for (const LoadedClass& k : g_registering->classes)
    if (!lstrcmpi(k.cls->className, c->className)) return FALSE;
  LoadedClass loaded{c, {}};
  // An event is reported under its name's atom only when that atom was
  // there before the class came (or when the atoms are refreshed).
  for (WORD i = 0; i < c->eventCount; ++i) loaded.eventAtoms.push_back(EventAtom(c->events[i]));
  g_registering->classes.push_back(std::move(loaded));
  return TRUE;
}

LONG HostGetNumber(HCTL c, WORD p, LONG i) {
  ControlState* s = StateOf(c);
  Value* v = s ? s->slot(p, i) : nullptr;
  return v ? v->number : 0;
}
// The text belongs to the slot: the pointer holds only until that value changes or the control
// goes.
const char* HostGetText(HCTL c, WORD p, LONG i) {
  ControlState* s = StateOf(c);
  Value* v = s ? s->slot(p, i) : nullptr;
  return v ? v->text.c_str() : "";
}
float HostGetReal(HCTL c, WORD p, LONG i) {
  ControlState* s = StateOf(c);
  Value* v = s ? s->slot(p, i) : nullptr;
  return v ? v->real : 0;
}
// Writes the slot directly, with no propChanged call and no repaint, so a plug-in can adjust a
// value from inside propChanged without being called again.
void HostSetNumber(HCTL c, WORD p, LONG i, LONG value) {
  ControlState* s = StateOf(c);
  if (Value* v = s ? s->slot(p, i) : nullptr) v->number = value;
}
void HostSetText(HCTL c, WORD p, LONG i, const char* value) {
  ControlState* s = StateOf(c);
  if (Value* v = s ? s->slot(p, i) : nullptr) v->text = value ? value : "";
}

// The event goes to the parent by SendMessage, and the record lives on this stack, so the receiver
// must copy whatever it wants to keep.
LRESULT HostFireEvent(HCTL c, WORD event, const void* const* params) {
  ControlState* s = StateOf(c);
  if (!s || !s->window || event >= s->cls()->eventCount) return 0;
  VBXEVENT e{};
  e.atom = s->loaded->eventAtoms[event];
  e.index = event;
  e.count = s->cls()->events[event].paramCount;
  for (WORD i = 0; i < e.count; ++i) e.params[i] = params ? params[i] : nullptr;
  e.control = s->owner;
  HWND parent = GetParent(s->window);
  return parent ? SendMessage(parent, VBX_EVENT_MESSAGE, GetDlgCtrlID(s->window), reinterpret_cast<LPARAM>(&e)) : 0;
}

void HostInvalidate(HCTL c) {
  ControlState* s = StateOf(c);
  if (s && s->window) InvalidateRect(s->window, nullptr, TRUE);
}

// The entries are matched by position and must follow the field order of VbxPluginHost.
const VbxPluginHost kHost = {1,           RegisterClassOf, HostGetNumber,  HostGetText, HostGetReal, HostSetNumber,
                             HostSetText, HostFireEvent,   HostInvalidate, PluginFill,  PluginCentredText};

HINSTANCE Loader(const std::string& file) { return LoadFile(file.c_str()); }

bool Lister(HINSTANCE module, const std::string&, std::vector<std::string>& names) {
  return ClassNames(module, names);
}

}  // namespace

const VbxPluginHost* PluginHost() { return &kHost; }

std::string FileKey(const char* file) {
  std::string k = file ? file : "";
  for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return k;
}

LoadedFile* FindFile(const std::string& key) {
  for (auto& f : g_files)
    if (f->key == key) return f.get();
  return nullptr;
}

LoadedFile* FindModule(HINSTANCE module) {
  for (auto& f : g_files)
    if (f->module == module) return f.get();
  return nullptr;
}

void Install() {
  tarn::rtsupport::set_vbx_loader(Loader);
  tarn::rtsupport::set_vbx_class_lister(Lister);
  WNDCLASS wc{};
  // Every LoadFile comes through here, so an existing window class ends the setup.
  if (GetClassInfo(ProgramInstance(), kControlClass, &wc)) return;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ControlWindowProc;
  wc.hInstance = ProgramInstance();
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kControlClass;
  RegisterClass(&wc);
}

HINSTANCE LoadFile(LPCSTR file) {
  if (!file || !*file) return LL_FILE_NOT_FOUND;
  Install();
  std::string key = FileKey(file);
  // A repeated load takes no further library reference, so the single FreeLibrary in IdleCleanup
  // balances it.
  if (LoadedFile* f = FindFile(key)) return f->module;
  HINSTANCE module = LoadLibrary(file);
  if (module < 32) return module;
  // The same plug-in under another name is the file already loaded.
  if (LoadedFile* f = FindModule(module)) {
    // Gives back the extra reference LoadLibrary has just taken.
    FreeLibrary(module);
    return f->module;
  }
  auto proc = FromFarProc<VBXREGISTERCONTROLSPROC>(GetProcAddress(module, VBX_REGISTER_CONTROLS_SYMBOL));
  auto loaded = std::make_unique<LoadedFile>();
  loaded->key = key;
  loaded->module = module;
  g_registering = loaded.get();
  BOOL ok = proc ? proc(&kHost) : FALSE;
  g_registering = nullptr;
  // A file that registers nothing is no VBX.
  if (!ok || loaded->classes.empty()) {
    FreeLibrary(module);
    return LL_INVALID_DLL;
  }
  g_files.push_back(std::move(loaded));
  return module;
}

bool ClassNames(HINSTANCE module, std::vector<std::string>& names) {
  LoadedFile* f = FindModule(module);
  if (!f) return false;
  for (const LoadedClass& c : f->classes) names.push_back(c.cls->className);
  return true;
}

// Picks up atoms added after a class was registered, whose events would otherwise keep atom 0.
void RefreshEventAtoms() {
  for (auto& f : g_files)
    for (LoadedClass& k : f->classes)
      for (WORD i = 0; i < k.cls->eventCount && i < k.eventAtoms.size(); ++i)
        k.eventAtoms[i] = EventAtom(k.cls->events[i]);
}

int IdleCleanup() {
  int freed = 0;
  for (size_t i = 0; i < g_files.size();) {
    LoadedFile& f = *g_files[i];
    // A file stays while a control counts on it or the support library still reports it loaded.
    if (f.controls == 0 && !TqVbxIsLoaded(f.key.c_str())) {
      FreeLibrary(f.module);
      // Erasing moves the next file to index i, so i advances only when a file is kept.
      g_files.erase(g_files.begin() + static_cast<long>(i));
      ++freed;
    } else {
      ++i;
    }
  }
  return freed;
}

}  // namespace tarn::vbx
