#include "windows/ctl_libraries.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_attr.h"
#include "model/outline.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/user_exports.h"
#include "windows/ctl_cust_class.h"
#include "windows/item_attrs.h"
#include "windows/item_create.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "windows/vbx_controls.h"
#include "windows/vbx_prop_editor.h"

namespace {

constexpr char kDefaultCustClass[] = "Tarn:DefaultCustControl";
constexpr char kVbxBaseClass[] = "KVB";
constexpr UINT kUnresolvedClass = 2074;
constexpr UINT kUndefinedClass = 2075;
// Below 32, so a check for a failed load also catches an item that names no library.
constexpr HINSTANCE kNoLibrary = 31;

HGLOBAL libraries = 0;
HGLOBAL classes = 0;
// The kind of the library last loaded by CtlLoadLibrary: 1 for a VBX, 0 for a DLL and also before
// the first load.
WORD lastKind = 0;

// One of the two tables: a header {capacity, count}, then entries of a
// fixed size; the block keeps room for one entry more than its capacity.
struct Table {
  // A reference to the global handle, so the handle that a reallocation returns in append replaces
  // libraries or classes itself.
  HGLOBAL& block;
  WORD entryBytes;

  BYTE* lock() const { return block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr; }
  void unlock() const { GlobalUnlock(block); }
  WORD count() const {
    BYTE* p = lock();
    WORD n = p ? tarn::get16(p + 2) : 0;
    if (p) unlock();
    return n;
  }
  // Appends an entry (grown by ten when full); FALSE leaves it unchanged.
  BOOL append(const BYTE* entry) const {
    BYTE* p = lock();
    if (!p) return FALSE;
    WORD capacity = tarn::get16(p), n = tarn::get16(p + 2);
    unlock();
    if (n >= capacity) {
      DWORD size = 4 + static_cast<DWORD>(capacity + kCtlTableGrowth + 1) * entryBytes;
      // The block is unlocked at this point because it may move; pointers taken earlier are stale
      // afterwards. On failure the old block stays valid.
      HGLOBAL grown = GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
      if (!grown) return FALSE;
      block = grown;
      p = lock();
      // Taken from the real size, which may be rounded up, less the header and the spare entry.
      // Growing from capacity 10 with 6-byte entries asks for 4 + 21 * 6 = 130 bytes, and (130 - 4
      // - 6) / 6 gives 20.
      capacity = static_cast<WORD>((GlobalSize(block) - 4 - entryBytes) / entryBytes);
      tarn::put16(p, capacity);
      unlock();
    }
    p = lock();
    std::memcpy(p + 4 + static_cast<size_t>(n) * entryBytes, entry, entryBytes);
    tarn::put16(p + 2, static_cast<WORD>(n + 1));
    unlock();
    return TRUE;
  }
  // Removes entry i; the later ones move down.
  void remove(WORD i) const {
    BYTE* p = lock();
    if (!p) return;
    WORD n = tarn::get16(p + 2);
    if (i < n) {
      BYTE* at = p + 4 + static_cast<size_t>(i) * entryBytes;
      // With n = 5 and i = 1, the 5 - 1 - 1 = 3 entries 2 to 4 move down and the last slot, 4, is
      // zeroed.
      std::memmove(at, at + entryBytes, static_cast<size_t>(n - i - 1) * entryBytes);
      std::memset(p + 4 + static_cast<size_t>(n - 1) * entryBytes, 0, entryBytes);
      tarn::put16(p + 2, static_cast<WORD>(n - 1));
    }
    unlock();
  }
  std::vector<BYTE> at(WORD i) const {
    // Returns a copy, so no lock outlives the call; an index past the count gives an entry of
    // zeros.
    std::vector<BYTE> e(entryBytes);
    BYTE* p = lock();
    if (p && i < tarn::get16(p + 2)) std::memcpy(e.data(), p + 4 + static_cast<size_t>(i) * entryBytes, entryBytes);
    if (p) unlock();
    return e;
  }
};

Table Libraries() { return {libraries, kCtlLibraryEntryBytes}; }
Table Classes() { return {classes, kCtlClassEntryBytes}; }

CtlLibrary LibraryAt(WORD i) {
  std::vector<BYTE> e = Libraries().at(i);
  return {tarn::get16(e.data()), tarn::get16(e.data() + 2), tarn::get16(e.data() + 4)};
}

int FindLibraryIndex(WORD outline, HINSTANCE module) {
  for (WORD i = 0, n = Libraries().count(); i < n; ++i) {
    CtlLibrary l = LibraryAt(i);
    // Outline 0 matches the module whichever outline loaded it.
    if (l.module == module && (!outline || l.outline == outline)) return i;
  }
  return -1;
}

int FindClassIndex(WORD outline, LPCSTR name) {
  for (WORD i = 0, n = Classes().count(); i < n; ++i) {
    std::vector<BYTE> e = Classes().at(i);
    // Names compare without regard to case, and the entry holds no module: a name counts once per
    // outline, whichever library it came from.
    if (tarn::get16(e.data()) == outline && !lstrcmpi(reinterpret_cast<char*>(e.data() + 2), name)) return i;
  }
  return -1;
}

bool IsVbxName(LPCSTR file) {
  const char* dot = std::strrchr(file, '.');
  return dot && !lstrcmpi(dot + 1, "VBX");
}

std::string ItemText(WORD outline, HITEM item, WORD attr) { return CtlItemText(outline, item, attr); }

}  // namespace

std::string CtlItemText(WORD outline, HITEM item, WORD attr) {
  char text[261] = {};
  OutlCall(outline, [&](HITEM i) { return WndAttrText(i, attr, text, sizeof text); }, item);
  return text;
}

BOOL CtlTablesCreate() {
  if (libraries) return TRUE;
  libraries = GlobalAlloc(GHND, 4 + 11u * kCtlLibraryEntryBytes);
  classes = GlobalAlloc(GHND, 4 + 11u * kCtlClassEntryBytes);
  if (!libraries || !classes) {
    // Frees whichever block was had, so that either both tables exist or neither does.
    CtlTablesFree();
    return FALSE;
  }
  for (HGLOBAL b : {libraries, classes}) {
    BYTE* p = static_cast<BYTE*>(GlobalLock(b));
    // GHND zeroes the blocks, so the counts already start at 0 and only the capacity is written.
    tarn::put16(p, kCtlTableGrowth);
    GlobalUnlock(b);
  }
  return TRUE;
}

void CtlTablesFree() {
  if (libraries) GlobalFree(libraries);
  if (classes) GlobalFree(classes);
  libraries = classes = 0;
  lastKind = 0;
}

WORD CtlLibraryCount() { return Libraries().count(); }
WORD CtlClassCount() { return Classes().count(); }
WORD CtlLastLibraryKind() { return lastKind; }
void CtlResetLastLibraryKind() { lastKind = 0; }

HINSTANCE CtlLoadLibrary(WORD outline, LPCSTR file) {
  if (!file || !*file) return LL_FILE_NOT_FOUND;
  // The host makes the tables at start-up; a library loaded before that
  // (tests, tools) makes them itself.
  if (!libraries && !CtlTablesCreate()) return 0;
  bool vbx = IsVbxName(file);
  HINSTANCE module;
  if (vbx) {
    module = VbxLoadFile(file);
    if (!module) return LL_FILE_NOT_FOUND;
  } else {
    UINT old = SetErrorMode(0x8000);
    // The library's start-up registers its classes through USER by name.
    tarn::RegisterUserExports();
    module = LoadLibrary(file);
    SetErrorMode(old);
    if (module < 32) return module;
  }
  // Set before the table is searched, so loading a known library again updates it too.
  lastKind = vbx ? 1 : 0;
  if (FindLibraryIndex(outline, module) >= 0) {
    // LoadLibrary has just counted one more use; giving it back leaves one use for each DLL entry
    // in the table.
    if (!vbx) FreeLibrary(module);
    return module;
  }
  BYTE entry[kCtlLibraryEntryBytes] = {};
  tarn::put16(entry, module);
  tarn::put16(entry + 2, outline);
  tarn::put16(entry + 4, vbx ? 1 : 0);
  if (!Libraries().append(entry)) {
    if (!vbx) FreeLibrary(module);
    return 0;
  }
  return module;
}

BOOL CtlFindLibrary(WORD outline, HINSTANCE module, CtlLibrary* out) {
  int i = FindLibraryIndex(outline, module);
  if (i < 0) return FALSE;
  if (out) *out = LibraryAt(static_cast<WORD>(i));
  return TRUE;
}

int CtlFormatClassName(WORD number, LPCSTR className, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  char text[300];
  // The class name is at most 200 characters in the table; a longer one is
  // cut rather than overrunning the buffer.
  char cls[kCtlClassNameMax + 1] = {};
  lstrcpyn(cls, className ? className : "", sizeof cls);
  // Number 0x1A2B and class "Spin" give "TarnCC:1a2b:Spin". The longest text is 7 + 4 + 1 + 200 =
  // 212 characters, within the 300.
  wsprintf(text, "%s:%x:%s", "TarnCC", static_cast<unsigned>(number), cls);
  lstrcpyn(out, text, size);
  return lstrlen(out);
}

int CtlWndClassName(WORD outline, HINSTANCE module, LPCSTR className, LPSTR out, int size) {
  // The sum is kept to 16 bits: module 0xFFF0 and outline 0x20 give 0x10. Registering and
  // unregistering both come through here, so that they arrive at the same name.
  return CtlFormatClassName(static_cast<WORD>(module + outline), className, out, size);
}

BOOL CtlRegisterClass(WORD outline, HINSTANCE module, LPCSTR className) {
  // A longer name is refused, since both the table entry and the window class name would cut it.
  if (!className || !*className || lstrlen(className) > kCtlClassNameMax) return FALSE;
  // A name already listed for the outline is not registered again, even when it comes with another
  // module.
  if (FindClassIndex(outline, className) >= 0) return TRUE;
  if (!classes && !CtlTablesCreate()) return FALSE;
  char name[300];
  CtlWndClassName(outline, module, className, name, sizeof name);
  // The library's own entry says whether it is a VBX: the last library
  // loaded may be another one.
  CtlLibrary library{};
  // lastKind decides only for a module that is not in the table.
  bool vbx = CtlFindLibrary(outline, module, &library) ? library.vbx != 0 : lastKind == 1;
  BOOL ok = vbx ? WndRegisterCustClass(name, wndInstance, kVbxBaseClass) : WndRegisterCustClass(name, module, className);
  if (!ok) return FALSE;
  // Recorded only after the registration has succeeded, so the table lists no class that was
  // refused.
  BYTE entry[kCtlClassEntryBytes] = {};
  tarn::put16(entry, outline);
  lstrcpyn(reinterpret_cast<char*>(entry + 2), className, kCtlClassNameMax + 1);
  return Classes().append(entry);
}

BOOL CtlFindClass(WORD outline, LPCSTR className) { return className && FindClassIndex(outline, className) >= 0; }

void CtlRemoveClasses(const CtlLibrary& library, BOOL unregister) {
  // Runs backwards because remove moves the later entries down: with 3 entries i takes 2, 1 and 0.
  // All class entries of the outline go, whichever of its libraries is passed.
  for (WORD i = Classes().count(); i-- > 0;) {
    std::vector<BYTE> e = Classes().at(i);
    if (tarn::get16(e.data()) != library.outline) continue;
    if (unregister) {
      char name[300];
      WNDCLASS wc{};
      CtlWndClassName(library.outline, library.module, reinterpret_cast<char*>(e.data() + 2), name, sizeof name);
      // The name is formed with this library's module, so the check skips names that were never
      // registered with it.
      if (GetClassInfo(wndInstance, name, &wc)) UnregisterClass(name, wndInstance);
    }
    Classes().remove(i);
  }
}

void CtlFreeLibraries(WORD outline) {
  // Class entries record no library: every library of the outline
  // unregisters the classes formed with its module before they go.
  std::vector<CtlLibrary> own;
  for (WORD i = 0, n = Libraries().count(); i < n; ++i)
    if (LibraryAt(i).outline == outline) own.push_back(LibraryAt(i));
  for (const CtlLibrary& l : own) {
    for (WORD i = 0, n = Classes().count(); i < n; ++i) {
      std::vector<BYTE> e = Classes().at(i);
      if (tarn::get16(e.data()) != outline) continue;
      char name[300];
      WNDCLASS wc{};
      CtlWndClassName(outline, l.module, reinterpret_cast<char*>(e.data() + 2), name, sizeof name);
      if (GetClassInfo(wndInstance, name, &wc)) UnregisterClass(name, wndInstance);
    }
  }
  // This is a separate pass because the first CtlRemoveClasses empties the outline's class
  // entries, which the pass above needs for every library.
  for (const CtlLibrary& l : own) {
    CtlRemoveClasses(l, FALSE);
    // The superclasses lead into the DLL's own window procedure, so they are unregistered before
    // it is unloaded.
    if (!l.vbx) FreeLibrary(l.module);
    // Looked up again each time, because a removal shifts the entries behind it.
    Libraries().remove(static_cast<WORD>(FindLibraryIndex(outline, l.module)));
  }
}

BOOL CtlIsDefaultCustClass(HWND window) {
  char name[64] = {};
  return window && GetClassName(window, name, sizeof name) && !lstrcmp(name, kDefaultCustClass);
}

void CtlSetCaption(HWND window, LPCSTR text) {
  if (!window || !IsWindow(window)) return;
  if (!CtlIsDefaultCustClass(window)) {
    SetWindowText(window, text ? text : "");
    return;
  }
  // On a window of the default class the given text is ignored and the caption names the class the
  // item asks for. The sizes fit: a 127-character format with 260 characters in place of %s gives
  // 385, under 400.
  char cls[261] = {}, format[128] = {}, shown[400] = {};
  HITEM item = WndGetPropLongAt(window, WND_EXT_ITEM);
  if (item) WndAttrText(item, itype::MSWinClass, cls, sizeof cls);
  if (*cls) {
    if (!LoadString(wndInstance, kUnresolvedClass, format, sizeof format))
      lstrcpy(format, "<Unresolved MS Windows Class: %s>");
    wsprintf(shown, format, cls);
  } else if (!LoadString(wndInstance, kUndefinedClass, shown, sizeof shown)) {
    lstrcpy(shown, "<Undefined MS Windows Class>");
  }
  SetWindowText(window, shown);
}

HINSTANCE CtlGetLibraryOfItem(WORD outline, HITEM item, WORD* kind) {
  std::string file = ItemText(outline, item, itype::DLLName);
  if (kind) *kind = 0;
  if (file.empty()) return kNoLibrary;
  HINSTANCE module = CtlLoadLibrary(outline, file.c_str());
  CtlLibrary l{};
  // The kind comes from the table entry; when the load fails it stays 0, so the caller must check
  // the module first.
  if (module >= 32 && kind && CtlFindLibrary(outline, module, &l)) *kind = l.vbx;
  return module;
}

FARPROC CtlGetEditor(WORD outline, HITEM item, HINSTANCE* module, LPSTR className, int size) {
  WORD kind = 0;
  HINSTANCE m = CtlGetLibraryOfItem(outline, item, &kind);
  if (m < 32) return nullptr;
  // For a VBX, module and className are left untouched, so a caller that reads them sets them
  // beforehand.
  if (kind) return tarn::AsFarProc(VBXPROPERTYEDITOR);
  std::string cls = ItemText(outline, item, itype::MSWinClass);
  WNDCLASS wc{};
  // A DLL's editor is looked for only when the item's class can be found for that module. The
  // outputs are filled before the export is looked up, so they may be set although the result is
  // null.
  if (cls.empty() || !GetClassInfo(m, cls.c_str(), &wc)) return nullptr;
  if (module) *module = m;
  if (className && size > 0) lstrcpyn(className, cls.c_str(), size);
  return GetProcAddress(m, "TQ41CustControlEditor");
}

// Looks at the attribute only; the DLL is not loaded until CtlRunPropEditor.
BOOL CtlHasPropEditor(WORD outline, HITEM item) { return !ItemText(outline, item, itype::ClassDLLName).empty(); }

void CtlRunPropEditor(WORD outline, HITEM item) {
  std::string file = ItemText(outline, item, itype::ClassDLLName);
  if (file.empty()) return;
  HINSTANCE m = LoadLibrary(file.c_str());
  if (m <= 32) return;
  using Editor = void (*)(HWND, void*);
  auto editor = tarn::FromFarProc<Editor>(GetProcAddress(m, "TQPropEditor"));
  HWND window = OutlCall(outline, ItemWindow, item);
  if (editor && window && IsWindow(window)) {
    BYTE area[4] = {};
    editor(window, area);
  }
  // This load is not entered in the table, so it is undone here whether or not the editor ran; the
  // editor's code and area last only for the call.
  FreeLibrary(m);
}

BOOL CtlStoreCustomData(DWORD size, const void* data, HITEM item, WORD outline) {
  if (!size) return CtlRemoveCustomData(outline, item);
  // The size is stored in 2 bytes, so 0xFFFF is the limit: 0x10000 would be cut to 0.
  if (!data || size > 0xFFFF) return FALSE;
  WORD stored = static_cast<WORD>(size);
  return OutlCall(outline, [&](HITEM i) -> BOOL {
    // The size is written only after the data has been stored.
    return ItemStoreAttr(i, DK_CCDATA, data, stored) && ItemStoreAttr(i, DK_CCSIZE, &stored, 2);
  }, item);
}

BOOL CtlRemoveCustomData(WORD outline, HITEM item) {
  ItemRemoveAttr(outline, item, DK_CCDATA);
  ItemRemoveAttr(outline, item, DK_CCSIZE);
  return TRUE;
}

BOOL CtlCopyCustomData(WORD outline, HITEM destination, HITEM source) {
  WndCreateItemRef ref{};
  if (!WndLoadCustomData(outline, source, &ref, FALSE)) return FALSE;
  BOOL ok = TRUE;
  if (!ref.customData) {
    ok = CtlRemoveCustomData(outline, destination);
  } else {
    ok = CtlStoreCustomData(ref.customSize, GlobalLock(ref.customData), destination, outline);
    GlobalUnlock(ref.customData);
  }
  WndFreeCustomData(&ref);
  return ok;
}

int CtlListVbxClasses(LPCSTR file, HWND list) {
  // 1 means failure and 0 success, the reverse of the BOOL functions here.
  if (!VbxLoadFile(file)) return 1;
  TqVbxListClasses(file, list);
  return 0;
}

void CtlListItemVbxClasses(WORD outline, HITEM item, HWND list) {
  std::string file = ItemText(outline, item, itype::DLLName);
  if (file.empty()) return;
  VbxIdleCleanup();
  CtlListVbxClasses(file.c_str(), list);
  VbxIdleCleanup();
}
