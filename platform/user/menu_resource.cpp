// Menus from the resource compiler's templates.
#include "platform/kernel/bytes.h"
#include "platform/kernel/resource.h"
#include "platform/user/menu_internal.h"

#include <cstring>

namespace tarn::user {

namespace {

// Bounds-checked cursor over the template bytes. word and text move p only when they succeed, so a
// template that is cut short ends the parse with false instead of a read beyond end.
struct Reader {
  const BYTE* p;
  const BYTE* end;
  bool word(UINT& v) {
    if (end - p < 2) return false;
    v = get16(p);
    p += 2;
    return true;
  }
  bool text(std::string& s) {
    const BYTE* z = static_cast<const BYTE*>(memchr(p, 0, static_cast<size_t>(end - p)));
    if (!z) return false;
    s.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(z - p));
    p = z + 1;
    return true;
  }
};

// Reads one level's items into `menu` up to the item marked MF_END.
bool read_level(Reader& r, HMENU menu, int depth) {
  // Nested popups recurse, so the depth is capped: the top level is 0 and level 16 is the deepest
  // accepted.
  if (depth > 16) return false;
  for (;;) {
    UINT flags = 0, id = 0;
    std::string text;
    if (!r.word(flags)) return false;
    bool last = flags & MF_END;
    // MF_END only marks the last item of a level; it is taken out so that AppendMenu gets just the
    // item's own flags.
    flags &= ~MF_END;
    if (flags & MF_POPUP) {
      if (!r.text(text)) return false;
      HMENU sub = CreatePopupMenu();
      if (!sub) return false;
      // Nothing else holds sub until AppendMenu succeeds, so a failure of either call has to
      // destroy it here.
      if (!read_level(r, sub, depth + 1) || !AppendMenu(menu, flags, sub, text.c_str())) {
        DestroyMenu(sub);
        return false;
      }
    } else {
      if (!r.word(id) || !r.text(text)) return false;
      // Id 0 with empty text and no flags beyond the two break flags becomes a separator.
      if (id == 0 && text.empty() && !(flags & ~(MF_MENUBREAK | MF_MENUBARBREAK))) flags |= MF_SEPARATOR;
      if (!AppendMenu(menu, flags, id, text.c_str())) return false;
    }
    if (last) return true;
  }
}

}  // namespace

HMENU menu_from_template(const BYTE* data, size_t size) {
  if (!data || size < 4) return 0;
  Reader r{data + 4, data + size};
  HMENU m = CreateMenu();
  if (!m) return 0;
  if (!read_level(r, m, 0)) {
    DestroyMenu(m);
    return 0;
  }
  return m;
}

}  // namespace tarn::user

using namespace tarn::user;

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
  HRSRC res = FindResource(inst, name, RT_MENU);
  if (!res) return 0;
  HGLOBAL h = LoadResource(inst, res);
  if (!h) return 0;
  const BYTE* data = static_cast<const BYTE*>(LockResource(h));
  // The menu has to be built before the unlock, because data points into the locked resource.
  HMENU m = menu_from_template(data, SizeofResource(inst, res));
  UnlockResource(h);
  FreeResource(h);
  return m;
}

// The template's length is not given: it may run to the end of a segment.
HMENU LoadMenuIndirect(const void* menu_template) {
  return menu_from_template(static_cast<const BYTE*>(menu_template), 0xFFFF);
}
