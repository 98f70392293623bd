// Window properties: named handles on a window, the names compared without
// case, atoms standing for their names.
#include "platform/kernel/atoms.h"
#include "platform/user/user_internal.h"

#include <strings.h>

namespace tarn::user {

namespace {

// Both forms of a name become one text key, so a property set by string is found by its atom too.
// A pointer value from 1 to 0xFFFF is taken as an atom; one without a name still gets a usable
// key, such as #4660 for 0x1234.
std::string prop_key(LPCSTR name) {
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  if (v && v <= 0xFFFF) {
    char buf[256];
    if (GlobalGetAtomName(static_cast<ATOM>(v), buf, sizeof buf)) return buf;
    return "#" + std::to_string(v);
  }
  return name ? std::string(name) : std::string();
}

Prop* find(Window& w, const std::string& key) {
  for (auto& p : w.props)
    if (strcasecmp(p.name.c_str(), key.c_str()) == 0) return &p;
  return nullptr;
}

}  // namespace

void props_clear(Window& w) { w.props.clear(); }

}  // namespace tarn::user

using namespace tarn::user;

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = get_window(hwnd);
  if (!w || !name) return FALSE;
  std::string key = prop_key(name);
  if (Prop* p = find(*w, key)) {
    // Setting an existing name replaces only the handle; the entry keeps the atom or string form
    // it was first set with.
    p->data = data;
    return TRUE;
  }
  uintptr_t v = reinterpret_cast<uintptr_t>(name);
  // The atom stays 0 for a string name, which tells EnumProps which form to hand the callback.
  w->props.push_back(Prop{key, static_cast<ATOM>(v <= 0xFFFF ? v : 0), data});
  return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Window* w = get_window(hwnd);
  if (!w || !name) return 0;
  Prop* p = find(*w, prop_key(name));
  return p ? p->data : 0;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Window* w = get_window(hwnd);
  if (!w || !name) return 0;
  std::string key = prop_key(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it) {
    if (strcasecmp(it->name.c_str(), key.c_str()) == 0) {
      HANDLE d = it->data;
      w->props.erase(it);
      return d;
    }
  }
  return 0;
}

int EnumProps(HWND hwnd, PROPENUMPROC proc) {
  Window* w = get_window(hwnd);
  if (!w || !proc) return -1;
  // A copy: the callback may remove the property it is given.
  std::vector<Prop> copy = w->props;
  // Also the answer when the window has no properties, since the callback then never runs.
  int last = -1;
  for (const Prop& p : copy) {
    LPCSTR name = p.atom ? MAKEINTATOM(p.atom) : p.name.c_str();
    last = proc(hwnd, name, p.data);
    if (!last) return 0;
  }
  return last;
}
