/*
 * Keeps two separate tables, local and global, that map names to counted 16-bit atoms. Parse first
 * sorts integer atoms from string names; integer atoms are answered without touching a table. For
 * strings, by_name_ finds the atom by its uppercased key and atoms_ holds the entry, and both
 * change together under mu_.
 */
#include "platform/kernel/atoms.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/strings.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

constexpr size_t kMaxName = 255;

class AtomTable {
 public:
  ATOM add(LPCSTR name) {
    ATOM n;
    std::string s;
    if (!Parse(name, n, s)) return 0;
    // A nonzero n marks an integer atom; it takes no reference.
    if (n) return n;
    std::lock_guard<std::mutex> lock(mu_);
    std::string key = Key(s);
    if (auto it = by_name_.find(key); it != by_name_.end()) {
      ++atoms_.get(it->second)->refs;
      return it->second;
    }
    // The entry keeps the first spelling: after adding "Foo", adding "FOO" returns the same atom
    // and its name stays "Foo".
    ATOM a = atoms_.add(std::make_unique<Entry>(Entry{s, 1}));
    if (a) by_name_[key] = a;
    return a;
  }

  ATOM find(LPCSTR name) {
    ATOM n;
    std::string s;
    if (!Parse(name, n, s)) return 0;
    if (n) return n;
    std::lock_guard<std::mutex> lock(mu_);
    auto it = by_name_.find(Key(s));
    return it == by_name_.end() ? 0 : it->second;
  }

  ATOM remove(ATOM a) {
    if (a && a < MAXINTATOM) return 0;
    std::lock_guard<std::mutex> lock(mu_);
    Entry* e = atoms_.get(a);
    if (!e) return a;
    if (--e->refs == 0) {
      // The key is built from e->name, so the map entry must go before the table entry.
      by_name_.erase(Key(e->name));
      atoms_.remove(a);
    }
    return 0;
  }

  UINT name(ATOM a, LPSTR buf, int size) {
    if (!buf || size <= 0 || !a) return 0;
    std::string s;
    if (a < MAXINTATOM) {
      s = "#" + std::to_string(a);
    } else {
      std::lock_guard<std::mutex> lock(mu_);
      Entry* e = atoms_.get(a);
      if (!e) return 0;
      s = e->name;
    }
    // size is at least 1 here, so size - 1 cannot wrap.
    size_t n = s.size() < static_cast<size_t>(size - 1) ? s.size() : static_cast<size_t>(size - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = 0;
    return static_cast<UINT>(n);
  }

 private:
  struct Entry {
    std::string name;
    unsigned refs;
  };

  // An integer atom in n, or a string atom's name in s; false for no name.
  static bool Parse(LPCSTR name, ATOM& n, std::string& s) {
    n = 0;
    auto v = reinterpret_cast<uintptr_t>(name);
    // Such a small value is a number made by MAKEINTATOM, not an address, and must not be read
    // through.
    if (v <= 0xFFFF) {
      if (v == 0 || v >= MAXINTATOM) return false;
      n = static_cast<ATOM>(v);
      return true;
    }
    s = name;
    if (s.empty() || s.size() > kMaxName) return false;
    if (s[0] == '#' && s.size() > 1 && s.find_first_not_of("0123456789", 1) == std::string::npos) {
      // More than five digits count as out of range without conversion, so stoul cannot overflow.
      // "#49151" is accepted, "#49152" is refused.
      unsigned long k = s.size() > 6 ? MAXINTATOM : std::stoul(s.substr(1));
      if (k == 0 || k >= MAXINTATOM) return false;
      n = static_cast<ATOM>(k);
    }
    return true;
  }

  static std::string Key(const std::string& s) {
    std::string k = s;
    AnsiUpperBuff(k.data(), static_cast<UINT>(k.size()));
    return k;
  }

  std::mutex mu_;
  tarn::HandleTable<Entry> atoms_{MAXINTATOM, 1};
  std::map<std::string, ATOM> by_name_;
};

AtomTable& Local() {
  static AtomTable t;
  return t;
}
AtomTable& Global() {
  static AtomTable t;
  return t;
}

}  // namespace

ATOM AddAtom(LPCSTR name) { return Local().add(name); }
ATOM FindAtom(LPCSTR name) { return Local().find(name); }
ATOM DeleteAtom(ATOM atom) { return Local().remove(atom); }
UINT GetAtomName(ATOM atom, LPSTR buf, int size) { return Local().name(atom, buf, size); }
ATOM GlobalAddAtom(LPCSTR name) { return Global().add(name); }
ATOM GlobalFindAtom(LPCSTR name) { return Global().find(name); }
ATOM GlobalDeleteAtom(ATOM atom) { return Global().remove(atom); }
UINT GlobalGetAtomName(ATOM atom, LPSTR buf, int size) { return Global().name(atom, buf, size); }
BOOL InitAtomTable(int) { return TRUE; }
