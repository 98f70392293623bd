/*
 * Keeps one table of modules: the program itself, platform modules that exist only as export
 * lists, and shared objects opened with dlopen. LoadLibrary turns a name into a handle by trying
 * the table first, then files, then dlopen's own search; GetProcAddress then looks up the handle's
 * export list. Handle calls that reach the table do so under one recursive mutex, because a
 * library's entry and exit routines run with it held and may call back in. The program's entry and
 * the kernel's modules are set up on first need by ProgramLocked.
 */
#include "platform/kernel/module.h"

#include "platform/kernel/dos_path.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/lib_entry.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/windows_dir.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tarn {
void RegisterKernelModules();  // kernel_exports.cpp
}

namespace {

// The kind decides lifetime and visibility: kProgram is skipped by name lookup and never freed,
// kPlatform stays in the table for good, and kShared goes when its last use is freed.
enum class Kind { kProgram, kPlatform, kShared };

struct Module {
  Kind kind;
  std::string name;  // upper case, no extension; "" for the program
  std::string file;
  std::vector<PlatformExport> exports;
  // The dlopen handle; null unless the kind is kShared.
  void* dl = nullptr;
  // Starts at 1, so the load that creates a shared module already owes one FreeLibrary.
  int usage = 1;
};

struct Modules {
  std::recursive_mutex mu;
  tarn::HandleTable<Module> table{0x0400, 8};
  HINSTANCE program = 0;
};

// Built on first call, so code running in another file's static initialisers can already register
// or look up modules.
Modules& M() {
  static Modules m;
  return m;
}

std::string Upper(std::string s) {
  AnsiUpperBuff(s.data(), static_cast<UINT>(s.size()));
  return s;
}

// "C:\\APPS\\MyLib.DLL" -> "MYLIB"
std::string ModuleNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\:");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return Upper(base);
}

bool IsFile(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The caller must hold the mutex. A name with a slash is matched by its resolved path against the
// stored file; any other name is matched by its upper-case stem, so "mylib.dll" finds "MYLIB". The
// first match wins, and 0 means none.
HINSTANCE FindLocked(const std::string& name_or_file) {
  std::string as_name = ModuleNameOf(name_or_file);
  bool has_folder = name_or_file.find_first_of("/\\") != std::string::npos;
  std::string resolved;
  if (has_folder) tarn::ResolvePath(name_or_file.c_str(), resolved);
  HINSTANCE found = 0;
  M().table.for_each([&](uint16_t h, const Module& m) {
    if (found || m.kind == Kind::kProgram) return;
    if (has_folder ? m.file == resolved : m.name == as_name) found = h;
  });
  return found;
}

HINSTANCE ProgramLocked() {
  if (!M().program) {
    auto m = std::make_unique<Module>();
    m->kind = Kind::kProgram;
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    m->file = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
    // The handle is stored before the kernel modules register, because RegisterPlatformModule
    // calls ProgramLocked again; with program still 0 that would recurse without end.
    M().program = M().table.add(std::move(m));
    tarn::RegisterKernelModules();
  }
  return M().program;
}

// Candidate files for a library name, in search order.
std::vector<std::string> Candidates(const std::string& name) {
  std::vector<std::string> names{name};
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  // A dot counts as an extension only after the last slash: "a.b/lib" keeps its whole name and
  // becomes "a.b/lib.so". For "MYLIB.DLL" the order is MYLIB.DLL here, then in the Windows folder,
  // then MYLIB.so in both.
  std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
  names.push_back(stem + ".so");
  std::vector<std::string> out;
  bool has_folder = slash != std::string::npos || (name.size() > 1 && name[1] == ':');
  for (const std::string& n : names) {
    if (has_folder) {
      out.push_back(n);
    } else {
      out.push_back(n);  // current folder
      out.push_back(tarn::WindowsDirectory() + "/" + n);
    }
  }
  return out;
}

// A plug-in's view of the platform: the exports of platform modules only,
// never of another shared object.
FARPROC HostGetProcAddress(LPCSTR module, LPCSTR name) {
  if (!module || !name) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  HINSTANCE h = FindLocked(Upper(module));
  Module* m = h ? M().table.get(h) : nullptr;
  if (!m || m->kind != Kind::kPlatform) return nullptr;
  return GetProcAddress(h, name);
}

const TarnHostProcs kHostProcs{1, HostGetProcAddress};

// Returns a reference to the static pointer so that SetModuleUnloadHook can assign through it. A
// hook that answers true keeps the shared object mapped after its module is gone.
bool (*&UnloadHook())(HINSTANCE) {
  static bool (*hook)(HINSTANCE) = nullptr;
  return hook;
}

}  // namespace

namespace tarn {

// Registering the same name again appends to the existing list, and since lookup takes the first
// match, earlier entries win over duplicates. Returns 0 if a shared library already holds the
// name.
HMODULE RegisterPlatformModule(const char* name, const PlatformExport* exports, size_t count, const char* file_name) {
  if (!name || !*name) return 0;
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  std::string key = Upper(name);
  HINSTANCE h = FindLocked(key);
  Module* m = h ? M().table.get(h) : nullptr;
  if (m && m->kind != Kind::kPlatform) return 0;
  if (!m) {
    auto fresh = std::make_unique<Module>();
    fresh->kind = Kind::kPlatform;
    fresh->name = key;
    fresh->file = file_name ? file_name : WindowsDirectory() + "/" + key + ".EXE";
    // Adding to the table moves only the ownership, so this pointer still addresses the module
    // afterwards.
    m = fresh.get();
    h = M().table.add(std::move(fresh));
    if (!h) return 0;
  }
  for (size_t i = 0; i < count; ++i) m->exports.push_back(exports[i]);
  return h;
}

HINSTANCE ProgramInstance() {
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  return ProgramLocked();
}

bool ModuleKey(HINSTANCE module, std::string& key) {
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  Module* m = M().table.get(module);
  if (!m) return false;
  key = m->name;
  return true;
}

}  // namespace tarn

HINSTANCE LoadLibrary(LPCSTR name) {
  if (!name || !*name) return LL_FILE_NOT_FOUND;
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  std::string wanted = name;
  // A platform module or a library already loaded.
  if (HINSTANCE h = FindLocked(wanted)) {
    Module* m = M().table.get(h);
    if (m->kind == Kind::kPlatform || m->kind == Kind::kShared) {
      ++m->usage;
      return h;
    }
  }
  std::string path;
  bool seen_file = false;
  for (const std::string& cand : Candidates(wanted)) {
    std::string p;
    if (!tarn::ResolvePath(cand.c_str(), p) || !IsFile(p)) continue;
    seen_file = true;
    path = p;
    break;
  }
  // Only a bare name may fall through to dlopen's own library search; one with a folder or drive
  // fails if no candidate file exists.
  bool bare = wanted.find_first_of("/\\:") == std::string::npos;
  if (path.empty() && !bare) return LL_FILE_NOT_FOUND;
  // The same file loaded under another spelling.
  if (!path.empty()) {
    // FindLocked resolves the name exactly as given, so "/apps/mylib" misses a module stored as
    // "/apps/mylib.so". The candidate with ".so" added reaches that path, and the use is counted
    // there instead of making a second module.
    HINSTANCE same = 0;
    M().table.for_each([&](uint16_t h, const Module& m) {
      if (!same && m.kind == Kind::kShared && m.file == path) same = h;
    });
    if (same) {
      ++M().table.get(same)->usage;
      return same;
    }
  }
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps this
  // library's symbols from satisfying those of others.
  void* dl = ::dlopen(path.empty() ? wanted.c_str() : path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) return seen_file ? LL_INVALID_DLL : LL_FILE_NOT_FOUND;
  auto m = std::make_unique<Module>();
  m->kind = Kind::kShared;
  m->dl = dl;
  m->name = ModuleNameOf(wanted);
  m->file = path;
  if (m->file.empty()) {
    // Found by dlopen's search: ask where it came from.
    Dl_info info;
    // dladdr needs an address inside the library, so the export-table function serves as one;
    // without it the file is recorded as the name asked for.
    if (auto sym = reinterpret_cast<void*>(::dlsym(dl, TARN_EXPORTS_SYMBOL)); sym && ::dladdr(sym, &info))
      m->file = info.dli_fname ? info.dli_fname : "";
    if (m->file.empty()) m->file = wanted;
  }
  if (auto fn = reinterpret_cast<TARNEXPORTSPROC>(::dlsym(dl, TARN_EXPORTS_SYMBOL))) {
    size_t count = 0;
    const PlatformExport* table = fn(&count);
    for (size_t i = 0; table && i < count; ++i) m->exports.push_back(table[i]);
  }
  HINSTANCE h = M().table.add(std::move(m));
  if (!h) {
    ::dlclose(dl);
    return LL_OUT_OF_MEMORY;
  }
  // The library's start-up runs with its handle known (the classes it
  // registers are its module's); a refusal undoes the load.
  if (auto entry = reinterpret_cast<TARNLIBENTRYPROC>(::dlsym(dl, TARN_LIB_ENTRY_SYMBOL))) {
    if (!entry(h, &kHostProcs)) {
      bool keep = UnloadHook() && UnloadHook()(h);
      M().table.remove(h);
      if (!keep) ::dlclose(dl);
      return LL_INVALID_DLL;
    }
  }
  return h;
}

// Two loads give usage 2: the first call drops it to 1, the second unloads. A platform module's
// count stops at 1.
void FreeLibrary(HINSTANCE module) {
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  Module* m = M().table.get(module);
  if (!m || m->kind == Kind::kProgram) return;
  if (m->usage > 1 || m->kind == Kind::kPlatform) {
    if (m->usage > 1) --m->usage;
    return;
  }
  // The exit routine runs while the library is still a module.
  if (m->dl)
    if (auto wep = reinterpret_cast<WEPPROC>(::dlsym(m->dl, TARN_LIB_EXIT_SYMBOL))) wep(WEP_FREE_DLL);
  // The hook runs after the exit routine but before removal, while the handle still names the
  // module.
  bool keep = m->dl && UnloadHook() && UnloadHook()(module);
  // The entry leaves the table before dlclose, so destructors that dlclose runs cannot find a
  // half-unloaded module.
  std::unique_ptr<Module> gone = M().table.remove(module);
  if (gone->dl && !keep) ::dlclose(gone->dl);
}

void tarn::SetModuleUnloadHook(bool (*hook)(HINSTANCE module)) { UnloadHook() = hook; }

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  Module* m = M().table.get(module);
  if (!m) return nullptr;
  if (IS_INTRESOURCE(name)) {
    WORD ordinal = LOWORD(static_cast<DWORD>(reinterpret_cast<uintptr_t>(name)));
    if (!ordinal) return nullptr;
    for (const PlatformExport& e : m->exports)
      if (e.ordinal == ordinal) return e.proc;
    return nullptr;
  }
  // Listed names match without regard to case; the dlsym fallback is case-sensitive and serves
  // shared modules only. Ordinals never reach it.
  for (const PlatformExport& e : m->exports)
    if (e.name && tarn::AnsiEqualNoCase(e.name, name)) return e.proc;
  if (m->dl) return reinterpret_cast<FARPROC>(::dlsym(m->dl, name));
  return nullptr;
}

HMODULE GetModuleHandle(LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  HINSTANCE program = ProgramLocked();
  if (!name) return program;
  return FindLocked(name);
}

int GetModuleFileName(HINSTANCE module, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  Module* m = M().table.get(module);
  if (!m) {
    buf[0] = 0;
    return 0;
  }
  // Leaves room for the terminator: a 7-character path with size 5 copies 4 characters and returns
  // 4.
  size_t n = m->file.size() < static_cast<size_t>(size - 1) ? m->file.size() : static_cast<size_t>(size - 1);
  std::memcpy(buf, m->file.data(), n);
  buf[n] = 0;
  return static_cast<int>(n);
}

int GetModuleUsage(HINSTANCE module) {
  std::lock_guard<std::recursive_mutex> lock(M().mu);
  ProgramLocked();
  Module* m = M().table.get(module);
  return m ? m->usage : 0;
}

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}
