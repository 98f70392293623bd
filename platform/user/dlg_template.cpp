// Reading compiled dialog templates (layout in docs/resources.md).
#include "platform/kernel/bytes.h"
#include "platform/user/dialogs.h"

namespace tarn::user {

namespace {

// A compiled template is read once from front to back: the fixed fields, the menu, class and
// caption, the font if there is one, then each item. The reader's methods check the bytes left
// before they move the position, and a failed check stays set. The parser gives up at the first
// read that fails, so the output is complete only when it returns true.
class Reader {
 public:
  Reader(const BYTE* data, size_t size) : p_(data), end_(data + size) {}
  bool ok() const { return ok_; }
  bool byte(BYTE& v) {
    if (!need(1)) return false;
    v = *p_++;
    return true;
  }
  bool word(WORD& v) {
    if (!need(2)) return false;
    v = get16(p_);
    p_ += 2;
    return true;
  }
  bool dword(DWORD& v) {
    if (!need(4)) return false;
    v = get32(p_);
    p_ += 4;
    return true;
  }
  bool coord(int& v) {
    WORD w = 0;
    if (!word(w)) return false;
    // The word goes through SHORT to keep its sign: 0xFFFF becomes -1, not 65535.
    v = static_cast<SHORT>(w);
    return true;
  }
  bool string(std::string& s) {
    s.clear();
    for (;;) {
      BYTE c = 0;
      if (!byte(c)) return false;
      if (!c) return true;
      s.push_back(static_cast<char>(c));
    }
  }
  // A string, or 0xFF and an ordinal.
  bool name_or_ordinal(std::string& s, WORD& ordinal, bool& is_ordinal) {
    is_ordinal = false;
    if (!need(1)) return false;
    // The marker is looked at before it is consumed, so that an ordinary name is still read from
    // its first character.
    if (*p_ == 0xFF) {
      ++p_;
      is_ordinal = true;
      s.clear();
      return word(ordinal);
    }
    return string(s);
  }
  bool peek(BYTE& v) {
    if (!need(1)) return false;
    v = *p_;
    return true;
  }
  bool skip(size_t n) {
    if (!need(n)) return false;
    p_ += n;
    return true;
  }

 private:
  bool need(size_t n) {
    // Comparing with the bytes left avoids forming a pointer past the end. Once ok_ is false,
    // later reads fail too, even those that would fit.
    if (static_cast<size_t>(end_ - p_) < n) ok_ = false;
    return ok_;
  }
  const BYTE* p_;
  const BYTE* end_;
  bool ok_ = true;
};

const char* predefined_class(BYTE code) {
  switch (code) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return nullptr;
  }
}

}  // namespace

bool parse_dialog_template(const BYTE* data, size_t size, DialogTemplate& out) {
  out = DialogTemplate{};
  if (!data) return false;
  Reader r(data, size);
  BYTE count = 0;
  if (!r.dword(out.style) || !r.byte(count) || !r.coord(out.x) || !r.coord(out.y) || !r.coord(out.cx) ||
      !r.coord(out.cy))
    return false;
  if (!r.name_or_ordinal(out.menu, out.menu_ordinal, out.menu_is_ordinal) || !r.string(out.cls) ||
      !r.string(out.caption))
    return false;
  // The font fields are present only with this style; reading them without it would eat into the
  // first item.
  if (out.style & DS_SETFONT) {
    if (!r.word(out.point_size) || !r.string(out.face)) return false;
  }
  out.items.reserve(count);
  for (int i = 0; i < count; ++i) {
    DialogItem it;
    if (!r.coord(it.x) || !r.coord(it.y) || !r.coord(it.cx) || !r.coord(it.cy) || !r.word(it.id) ||
        !r.dword(it.style))
      return false;
    // A predefined class is one byte with the high bit and no zero.
    BYTE first = 0;
    if (!r.peek(first)) return false;
    // Null means that the byte just peeked is the start of a class name, which is then read whole
    // as a string.
    if (const char* known = predefined_class(first)) {
      r.skip(1);
      it.cls = known;
    } else if (!r.string(it.cls)) {
      return false;
    }
    if (!r.name_or_ordinal(it.text, it.text_ordinal, it.text_is_ordinal)) return false;
    // The item ends with a length byte and that many bytes of data. They are not kept, but must be
    // passed over to reach the next item.
    BYTE extra = 0;
    if (!r.byte(extra) || !r.skip(extra)) return false;
    out.items.push_back(std::move(it));
  }
  return r.ok();
}

}  // namespace tarn::user
