// Window classes: registration, look-up and the class fields.
#include "platform/kernel/atoms.h"
#include "platform/kernel/bytes.h"
#include "platform/user/window_internal.h"
#include "platform/user/user_internal.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarn::user {

namespace {

// The classes in the order they were registered, and by name (without
// case) in that order too: a start registers some eighty, and each look-up
// and registration used to compare every name.
struct ClassList {
  // Owns the records. They live on the heap, so the bare pointers in named stay good when this
  // vector grows or closes a gap.
  std::vector<std::unique_ptr<WndClass>> all;
  // Keyed by the folded name. Each list keeps registration order, so its front is the oldest class
  // of that name; forget removes a list that has become empty.
  std::unordered_map<std::string, std::vector<WndClass*>> named;
};

ClassList& registry() {
  static ClassList list;
  return list;
}

std::vector<std::unique_ptr<WndClass>>& classes() { return registry().all; }

// Names compare as strcasecmp does in the C locale.
std::string folded(const std::string& name) {
  // Only A to Z change, so "ComboBox" becomes "combobox" and bytes above 0x7F stay as they are.
  // This must agree with same_name, or look-up by name and by number would differ.
  std::string f = name;
  for (char& ch : f)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return f;
}

// Answers a reference into the live index. Forgetting the last class of the name destroys that
// list, so a caller must stop using it after forget.
const std::vector<WndClass*>& same_named(const std::string& name) {
  static const std::vector<WndClass*> none;
  auto it = registry().named.find(folded(name));
  return it == registry().named.end() ? none : it->second;
}

// Takes entry i out of both lists.
void forget(size_t i) {
  // The index entry goes first, because its key is read from the record that the erase from r.all
  // destroys. The atom is not released here; the callers do that beforehand.
  ClassList& r = registry();
  WndClass* c = r.all[i].get();
  auto it = r.named.find(folded(c->name));
  if (it != r.named.end()) {
    std::erase(it->second, c);
    if (it->second.empty()) r.named.erase(it);
  }
  r.all.erase(r.all.begin() + static_cast<long>(i));
}

// Answers the list's size when the class is not there, which is no valid argument for forget.
size_t index_of(const WndClass* c) {
  const auto& all = classes();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == c) return i;
  return all.size();
}

}  // namespace

// A pointer value up to 0xFFFF is a number and not an address, and must not be read as text: 32770
// becomes "#32770". Null becomes the empty string.
std::string name_from_arg(LPCSTR name) {
  if (!name) return std::string();
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  if (v <= 0xFFFF) return "#" + std::to_string(v);
  return std::string(name);
}

static bool same_name(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Looks in three steps: the instance's own class, then the first global or system class, then the
// first class of that name whoever registered it. With instance 0 the second step takes any match.
WndClass* find_class(LPCSTR name, HINSTANCE inst) {
  std::string n = name_from_arg(name);
  // Atom given as number: the class whose atom it is.
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  WndClass* global = nullptr;
  if (v > 0xFFFF) {
    // A name: only the classes of that name can match.
    const std::vector<WndClass*>& list = same_named(n);
    for (WndClass* c : list) {
      if (c->inst == inst && !c->system) return c;
      // The first candidate is only remembered, since the instance's own class may follow later in
      // the list and goes before it.
      if (!global && ((c->style & CS_GLOBALCLASS) || c->system || inst == 0)) global = c;
    }
    if (global) return global;
    // Instances are one program here: any class of the name will do.
    return list.empty() ? nullptr : list.front();
  }
  // The index knows no atoms, so a number is compared with every class, both as an atom and as
  // "#n" text.
  for (auto& c : classes()) {
    bool match = (v && v <= 0xFFFF && c->atom == v) || same_name(c->name, n);
    if (!match) continue;
    if (c->inst == inst && !c->system) return c.get();
    if (!global && ((c->style & CS_GLOBALCLASS) || c->system || inst == 0)) global = c.get();
  }
  if (global) return global;
  // Instances are one program here: any class of the name will do.
  for (auto& c : classes())
    if ((v && v <= 0xFFFF && c->atom == v) || same_name(c->name, n)) return c.get();
  return nullptr;
}

// Indexes follow registration order and move down when an earlier class is forgotten. Null marks
// the end.
const WndClass* class_at(size_t index) {
  return index < classes().size() ? classes()[index].get() : nullptr;
}

// Null means refused: no name, an extra size out of range, or a name already taken. Nothing has
// been changed by then.
WndClass* register_class(const WNDCLASS& wc, bool system) {
  if (!wc.lpszClassName) return nullptr;
  if (wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 0x7FFF || wc.cbWndExtra > 0x7FFF) return nullptr;
  std::string n = name_from_arg(wc.lpszClassName);
  // Two instances may hold the same name, but not beside an existing global or system class, which
  // closes the name to every instance.
  for (WndClass* c : same_named(n))
    if (c->inst == wc.hInstance || (c->style & CS_GLOBALCLASS) || c->system) return nullptr;
  auto c = std::make_unique<WndClass>();
  c->name = n;
  // Global atoms count their uses, so each registration needs one GlobalDeleteAtom when the class
  // goes.
  c->atom = GlobalAddAtom(n.c_str());
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->inst = wc.hInstance;
  c->icon = wc.hIcon;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // The pointer is kept as given for GetClassInfo to hand back, while menu_name holds the class's
  // own copy of the text.
  c->menu_name_ptr = wc.lpszMenuName;
  if (wc.lpszMenuName) c->menu_name = name_from_arg(wc.lpszMenuName);
  c->wnd_extra = wc.cbWndExtra;
  c->extra.assign(wc.cbClsExtra, 0);
  c->system = system;
  // The index takes the pointer before the move below leaves c empty.
  registry().named[folded(n)].push_back(c.get());
  classes().push_back(std::move(c));
  return classes().back().get();
}

// A library going away takes its classes with it; while windows of one
// still exist the library's code must stay.
bool drop_module_classes(HINSTANCE module) {
  // Answers true when a class of the module had to stay because it has windows. System classes are
  // passed over even if the module matches.
  auto& list = classes();
  bool in_use = false;
  for (size_t i = 0; i < list.size();) {
    WndClass& c = *list[i];
    if (c.system || c.inst != module) { ++i; continue; }
    if (c.windows > 0) {
      in_use = true;
      ++i;
      continue;
    }
    // The atom is read before forget destroys the record behind c. The index i does not advance,
    // as the next class has moved into its place.
    GlobalDeleteAtom(c.atom);
    forget(i);
  }
  return in_use;
}

// With keep_system the system classes survive. Window counts play no part here, unlike in
// drop_module_classes.
void unregister_all_classes(bool keep_system) {
  auto& list = classes();
  for (size_t i = 0; i < list.size();) {
    if (keep_system && list[i]->system) { ++i; continue; }
    GlobalDeleteAtom(list[i]->atom);
    forget(i);
  }
}

static bool extra_range(const std::vector<BYTE>& bytes, int index, int size) {
  // The sign is tested first, since a negative index turned into size_t could wrap: -1 plus 2
  // would give 1 and pass. With 4 bytes, a word fits at 2 but not at 3.
  return index >= 0 && static_cast<size_t>(index) + size <= bytes.size();
}

WORD get_extra_word(const std::vector<BYTE>& bytes, int index) {
  // Low byte first: 34 12 reads as 0x1234. Out of range reads as 0, the same as a stored zero.
  return extra_range(bytes, index, 2) ? static_cast<WORD>(bytes[index] | (bytes[index + 1] << 8)) : 0;
}
bool set_extra_word(std::vector<BYTE>& bytes, int index, WORD v, WORD& old) {
  // On failure old is left untouched, so the callers set it to 0 beforehand.
  if (!extra_range(bytes, index, 2)) return false;
  old = get_extra_word(bytes, index);
  bytes[index] = LOBYTE(v);
  bytes[index + 1] = HIBYTE(v);
  return true;
}
LONG get_extra_long(const std::vector<BYTE>& bytes, int index) {
  if (!extra_range(bytes, index, 4)) return 0;
  // The low word comes first: 78 56 34 12 gives 0x12345678. The high word is widened before the
  // shift so that no bits are lost.
  return static_cast<LONG>(get_extra_word(bytes, index) | (static_cast<DWORD>(get_extra_word(bytes, index + 2)) << 16));
}
bool set_extra_long(std::vector<BYTE>& bytes, int index, LONG v, LONG& old) {
  if (!extra_range(bytes, index, 4)) return false;
  old = get_extra_long(bytes, index);
  WORD dummy;
  // The check for four bytes covers both halves, so their results need no test. The old value was
  // read whole before either half is written.
  set_extra_word(bytes, index, LOWORD(static_cast<DWORD>(v)), dummy);
  set_extra_word(bytes, index + 2, HIWORD(static_cast<DWORD>(v)), dummy);
  return true;
}

}  // namespace tarn::user

using namespace tarn::user;

ATOM RegisterClass(const WNDCLASS* wc) {
  ensure_started();
  if (!wc) return 0;
  // Registered as not system, so UnregisterClass and drop_module_classes can remove it again.
  WndClass* c = register_class(*wc, false);
  return c ? c->atom : 0;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE inst) {
  std::string n = name_from_arg(name);
  for (WndClass* c : same_named(n)) {
    // Another instance's class is skipped unless it is global, and the search goes on to the next
    // of that name.
    if (c->system || (c->inst != inst && !(c->style & CS_GLOBALCLASS))) continue;
    if (c->windows > 0) return FALSE;  // windows of the class still exist
    GlobalDeleteAtom(c->atom);
    // Returning straight after this matters: the list being walked may no longer exist.
    forget(index_of(c));
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, WNDCLASS* out) {
  ensure_started();
  WndClass* c = find_class(name, inst);
  if (!c || !out) return FALSE;
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = static_cast<int>(c->extra.size());
  out->cbWndExtra = c->wnd_extra;
  // A system class reports the asking instance as its own.
  out->hInstance = c->system ? inst : c->inst;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->background;
  out->lpszMenuName = c->menu_name_ptr;
  // The caller's own pointer comes back, not the registered spelling.
  out->lpszClassName = name;
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buf, int size) {
  Window* w = get_window(hwnd);
  if (!w || !buf || size <= 0) return 0;
  // One byte is kept for the terminator: "ComboBox" with size 5 gives "Comb" and answers 4.
  int n = static_cast<int>(std::min<size_t>(w->cls->name.size(), size - 1));
  memcpy(buf, w->cls->name.data(), n);
  buf[n] = 0;
  return n;
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  WndClass& c = *w->cls;
  switch (index) {
    case GCW_HBRBACKGROUND: return c.background;
    case GCW_HCURSOR: return c.cursor;
    case GCW_HICON: return c.icon;
    case GCW_HMODULE: return c.inst;
    case GCW_CBWNDEXTRA: return static_cast<WORD>(c.wnd_extra);
    case GCW_CBCLSEXTRA: return static_cast<WORD>(c.extra.size());
    case GCW_STYLE: return c.style;
    case GCW_ATOM: return c.atom;
    // The named indexes are negative; from 0 up the index is a byte offset into the class's extra
    // bytes. An unknown negative one fails the range check and answers 0.
    default: return get_extra_word(c.extra, index);
  }
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  // The record is shared, so a change shows for every window of the class.
  WndClass& c = *w->cls;
  WORD old = 0;
  switch (index) {
    case GCW_HBRBACKGROUND: old = c.background; c.background = value; break;
    case GCW_HCURSOR: old = c.cursor; c.cursor = value; break;
    case GCW_HICON: old = c.icon; c.icon = value; break;
    case GCW_HMODULE: old = c.inst; c.inst = value; break;
    case GCW_STYLE: old = c.style; c.style = value; break;
    // The extra sizes and the atom cannot be changed; the current value is the answer.
    case GCW_CBWNDEXTRA: case GCW_CBCLSEXTRA: case GCW_ATOM: return GetClassWord(hwnd, index);  // fixed
    default: set_extra_word(c.extra, index, value, old); break;
  }
  return old;
}

LONG GetClassLong(HWND hwnd, int index) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  // A procedure does not travel as a plain address but as a token, which proc_from_token turns
  // back in SetClassLong.
  if (index == GCL_WNDPROC) return proc_token(w->cls->proc);
  if (index == GCL_MENUNAME) return 0;  // a near pointer in the class's data segment; none here
  if (index < 0) return GetClassWord(hwnd, index);
  return get_extra_long(w->cls->extra, index);
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = get_window(hwnd);
  if (!w) return 0;
  if (index == GCL_WNDPROC) {
    LONG old = proc_token(w->cls->proc);
    // A token that stands for no procedure leaves the class as it was, and the current procedure
    // is still answered.
    if (WNDPROC p = proc_from_token(value)) w->cls->proc = p;
    return old;
  }
  if (index < 0) return SetClassWord(hwnd, index, static_cast<WORD>(value));
  LONG old = 0;
  set_extra_long(w->cls->extra, index, value, old);
  return old;
}

WNDPROC GetClassProc(HWND hwnd) {
  Window* w = get_window(hwnd);
  return w ? w->cls->proc : nullptr;
}

WNDPROC SetClassProc(HWND hwnd, WNDPROC proc) {
  Window* w = get_window(hwnd);
  // Null means failure, and a null procedure is refused so the class keeps a usable one.
  if (!w || !proc) return nullptr;
  WNDPROC old = w->cls->proc;
  w->cls->proc = proc;
  return old;
}
