// Input masks and the masked edit's handling of typing and pasting.
#include "platform/numlib/mask.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/numlib/text.h"

namespace {

struct Slot {
  bool literal;
  char c;  // the literal, or the placeholder
};

bool parse(const char* mask, std::vector<Slot>* out) {
  if (!mask || !*mask) return false;
  std::vector<Slot> v;
  for (const char* p = mask; *p; ++p) {
    if (*p == '\\') {
      if (!p[1]) return false;
      v.push_back({true, *++p});
    } else if (std::strchr("9#AaX!", *p)) {
      v.push_back({false, *p});
    } else {
      v.push_back({true, *p});
    }
  }
  if (static_cast<int>(v.size()) > MASK_MAX) return false;
  for (const Slot& s : v)
    if (!s.literal) {
      *out = v;
      return true;
    }
  return false;
}

bool fits(char placeholder, char ch) {
  BYTE b = static_cast<BYTE>(ch);
  switch (placeholder) {
    case '9': return ch >= '0' && ch <= '9';
    case '#': return (ch >= '0' && ch <= '9') || ch == ' ' || ch == '+' || ch == '-';
    case 'A': return TxtIsAlpha(b);
    case 'a': return TxtIsAlnum(b);
    default: return b >= 0x20;
  }
}

char shown(char placeholder, char ch) {
  return placeholder == '!' ? static_cast<char>(TxtToUpperChar(static_cast<BYTE>(ch))) : ch;
}

// The field characters of a text, masked or not; false when one does not fit.
bool rawOf(const std::vector<Slot>& v, const std::string& text, std::string* raw) {
  raw->clear();
  size_t t = 0;
  for (size_t i = 0; i < v.size() && t < text.size(); ++i) {
    if (v[i].literal) {
      if (text[t] == v[i].c) ++t;
      continue;
    }
    if (!fits(v[i].c, text[t])) return false;
    *raw += text[t++];
  }
  return t == text.size();
}

// The masked text of field characters; literals go up to the last one placed.
bool applyRaw(const std::vector<Slot>& v, const std::string& raw, std::string* out, bool trailing = false) {
  out->clear();
  size_t r = 0;
  std::string pending;
  for (size_t i = 0; i < v.size() && r < raw.size(); ++i) {
    if (v[i].literal) {
      *out += v[i].c;
      if (raw[r] == v[i].c) ++r;  // a literal given in place
      continue;
    }
    if (!fits(v[i].c, raw[r])) return false;
    *out += shown(v[i].c, raw[r++]);
    if (trailing && r == raw.size())  // the literals up to the next place
      for (size_t j = i + 1; j < v.size() && v[j].literal; ++j) *out += v[j].c;
  }
  return r == raw.size();
}

int placeholders(const std::vector<Slot>& v) {
  int n = 0;
  for (const Slot& s : v) n += !s.literal;
  return n;
}

// Field characters before a position of the masked text.
int rawIndex(const std::vector<Slot>& v, int pos) {
  int n = 0;
  for (int i = 0; i < pos && i < static_cast<int>(v.size()); ++i) n += !v[i].literal;
  return n;
}

// The position in the masked text just after the k-th field character,
// moved over the literals that follow.
int displayPos(const std::vector<Slot>& v, int k, int textLen) {
  int seen = 0, i = 0;
  for (; i < static_cast<int>(v.size()) && seen < k; ++i) seen += !v[i].literal;
  while (i < textLen && i < static_cast<int>(v.size()) && v[i].literal) ++i;
  return i < textLen ? i : textLen;
}

bool putText(const std::string& s, char* out, int size) {
  if (size <= 0 || static_cast<int>(s.size()) >= size) return false;
  std::memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

}  // namespace

BOOL MaskIsValid(const char* mask) {
  std::vector<Slot> v;
  return parse(mask, &v);
}

int MaskAddedCount(const char* mask) {
  std::vector<Slot> v;
  if (!parse(mask, &v)) return 0;
  return static_cast<int>(v.size()) - placeholders(v);
}

BOOL MaskApply(const char* mask, const char* text, char* out, int size) {
  std::vector<Slot> v;
  std::string r;
  if (!text || !parse(mask, &v) || !applyRaw(v, text, &r)) return FALSE;
  return putText(r, out, size);
}

BOOL MaskRemove(const char* mask, const char* text, char* out, int size) {
  std::vector<Slot> v;
  std::string r;
  if (!text || !parse(mask, &v) || !rawOf(v, text, &r)) return FALSE;
  return putText(r, out, size);
}

BOOL MaskIsComplete(const char* mask, const char* text) {
  std::vector<Slot> v;
  std::string r;
  return text && parse(mask, &v) && rawOf(v, text, &r) && static_cast<int>(r.size()) == placeholders(v);
}

void MaskEditInit(MASKEDIT* me) { std::memset(me, 0, sizeof *me); }

namespace {

constexpr UINT kSetText = 0x000C, kKeyDown = 0x0100, kChar = 0x0102, kPaste = 0x0302, kClear = 0x0303;
// A table's cell text being set (lParam the text): the text as the cell is
// to hold it.
constexpr UINT kSetCellText = 1062;
constexpr WPARAM kVkDelete = 0x2E;

// Replaces the field characters [from, to) by ins; false when refused.
bool edit(MASKEDIT* me, const std::vector<Slot>& v, const std::string& raw, int from, int to,
          const std::string& ins) {
  std::string nr = raw.substr(0, static_cast<size_t>(from)) + ins + raw.substr(static_cast<size_t>(to));
  std::string out;
  if (static_cast<int>(nr.size()) > placeholders(v) || !applyRaw(v, nr, &out, true) ||
      static_cast<int>(out.size()) >= MASK_MAX_TEXT)
    return false;
  std::strcpy(me->text, out.c_str());
  int caret = from + static_cast<int>(ins.size());
  int pos = caret == 0 ? 0 : displayPos(v, caret, static_cast<int>(out.size()));
  me->selStart = me->selEnd = pos;
  me->changed = TRUE;
  return true;
}

}  // namespace

BOOL MaskEditProcess(MASKEDIT* me) {
  me->handled = FALSE;
  me->changed = FALSE;
  me->beep = FALSE;
  me->result = 0;
  std::vector<Slot> v;
  if (!parse(me->mask, &v)) return FALSE;
  if (me->message == kSetCellText) {
    // Taken whole or not at all: a text that does not fit the mask (one
    // from the database, say) goes into the cell as it is.
    const char* in = reinterpret_cast<const char*>(me->lParam);
    std::string out;
    if (!me->column || !in || !applyRaw(v, in, &out) || !putText(out, me->text, MASK_MAX_TEXT)) return FALSE;
    me->changed = TRUE;
    me->handled = TRUE;
    me->result = TRUE;
    return TRUE;
  }
  me->text[MASK_MAX_TEXT - 1] = 0;
  std::string raw;
  if (!rawOf(v, me->text, &raw)) raw.clear();
  int len = static_cast<int>(std::strlen(me->text));
  int a = me->selStart < me->selEnd ? me->selStart : me->selEnd;
  int b = me->selStart < me->selEnd ? me->selEnd : me->selStart;
  a = a < 0 ? 0 : (a > len ? len : a);
  b = b < 0 ? 0 : (b > len ? len : b);
  int ra = rawIndex(v, a), rb = rawIndex(v, b);
  if (rb > static_cast<int>(raw.size())) rb = static_cast<int>(raw.size());
  if (ra > rb) ra = rb;
  switch (me->message) {
    case kChar: {
      char ch = static_cast<char>(me->wParam & 0xFF);
      if (ch == '\b') {
        if (ra == rb && ra > 0) --ra;
        edit(me, v, raw, ra, rb, "");
      } else if (static_cast<BYTE>(ch) < 0x20) {
        return FALSE;  // tab, enter: the edit's own
      } else if (!edit(me, v, raw, ra, rb, std::string(1, ch))) {
        me->beep = TRUE;
      }
      me->handled = TRUE;
      return TRUE;
    }
    case kKeyDown:
      if (me->wParam != kVkDelete) return FALSE;
      if (ra == rb && rb < static_cast<int>(raw.size())) ++rb;
      edit(me, v, raw, ra, rb, "");
      me->handled = TRUE;
      return TRUE;
    case kClear:
      edit(me, v, raw, ra, rb, "");
      me->handled = TRUE;
      return TRUE;
    case kPaste:
    case kSetText: {
      const char* in = reinterpret_cast<const char*>(me->lParam);
      std::string given = in ? in : "";
      std::string ins;
      if (!rawOf(v, given, &ins)) ins = given;
      if (me->message == kSetText) ra = 0, rb = static_cast<int>(raw.size());
      // Take the characters that fit, up to the first one that does not;
      // the mask's own literals in the given text are passed over.
      std::string ok;
      for (char ch : ins) {
        int at = ra + static_cast<int>(ok.size()), seen = 0;
        const Slot* place = nullptr;
        for (const Slot& sl : v)
          if (!sl.literal && seen++ == at) {
            place = &sl;
            break;
          }
        bool isLiteral = false;
        for (const Slot& sl : v) isLiteral = isLiteral || (sl.literal && sl.c == ch);
        if (isLiteral && (!place || !fits(place->c, ch))) continue;
        std::string cur = raw.substr(0, static_cast<size_t>(ra)) + ok + ch + raw.substr(static_cast<size_t>(rb));
        std::string out;
        if (static_cast<int>(cur.size()) > placeholders(v) || !applyRaw(v, cur, &out)) {
          me->beep = TRUE;
          break;
        }
        ok += ch;
      }
      edit(me, v, raw, ra, rb, ok);
      me->handled = TRUE;
      me->result = TRUE;
      return TRUE;
    }
    default:
      return FALSE;
  }
}
