// Character classes, scanning, substrings and tokens of ANSI texts.
#include "platform/numlib/text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Shared by the whole file: while this is false each byte is one character and the walks ignore
// gLead. Switching it changes what a position means, so offsets and counts taken in one state do
// not hold in the other.
bool gMultiByte = false;
bool gLead[256];

// Pairs of first and last lead byte. The gap between the two ranges leaves 0xA0 to 0xDF as single
// bytes, which is where TxtIsIdentMb2 looks for kana.
const BYTE kDefaultLeadRanges[] = {0x81, 0x9F, 0xE0, 0xFC, 0};

void setLeadTable(const BYTE* ranges) {
  // Clearing first makes a new table replace the old one instead of adding to it.
  std::memset(gLead, 0, sizeof gLead);
  // A 0 in either half of a pair ends the list. The inner counter is an int because a BYTE would
  // wrap at a range ending in 0xFF and never stop.
  for (const BYTE* r = ranges; r[0] != 0 && r[1] != 0; r += 2)
    for (int c = r[0]; c <= r[1]; ++c) gLead[c] = true;
}

// Offsets of the characters of s, and the byte length at the end.
std::vector<int> charStarts(const char* s) {
  // The result is never empty: its last entry is the byte length, so the character count is size()
  // - 1. With the default table the bytes 41 82 A0 42 give 0, 1, 3, 4.
  std::vector<int> v;
  int i = 0;
  while (s[i]) {
    v.push_back(i);
    // A lead byte just before the terminator counts as one character; stepping by two there would
    // jump over the end of the text.
    if (gMultiByte && gLead[static_cast<BYTE>(s[i])] && s[i + 1]) i += 2;
    else ++i;
  }
  v.push_back(i);
  return v;
}

// Past n characters of s, stopping at its end: only the bytes passed are
// read, and a single-byte code page needs no walk at all.
const char* skipChars(const char* s, int n) {
  if (n <= 0) return s;
  // strnlen looks at no more than n bytes, so a short span of a long text costs only its own
  // length.
  if (!gMultiByte) return s + strnlen(s, static_cast<size_t>(n));
  while (n-- > 0 && *s) s += gLead[static_cast<BYTE>(*s)] && s[1] ? 2 : 1;
  return s;
}

// Copies n bytes from b into out, cut to whole characters that fit.
int put(const char* b, size_t bytes, char* out, int size) {
  // With no room even for the terminator, out is left untouched.
  if (size <= 0) return 0;
  int n = static_cast<int>(bytes);
  if (n > size - 1) {
    if (gMultiByte) {
      const char* end = b + bytes;
      const char* p = b;
      while (p < end) {
        // The span may end before the text does, so a trail byte must also lie inside it. With
        // size 4, the bytes 41 82 A0 82 A2 are cut after three: the next step would reach 5, past
        // the 3 that fit.
        int step = gLead[static_cast<BYTE>(*p)] && p + 1 < end && p[1] ? 2 : 1;
        if (p + step - b > size - 1) break;
        p += step;
      }
      n = static_cast<int>(p - b);
    } else {
      n = size - 1;
    }
  }
  // The source must not overlap out. TxtLeft, TxtMid and the single-byte path of TxtRight pass
  // spans of the caller's own text here, so their out must be a different buffer.
  std::memcpy(out, b, static_cast<size_t>(n));
  out[n] = 0;
  return n;
}
int put(const std::string& text, char* out, int size) { return put(text.data(), text.size(), out, size); }

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Largest character start not beyond byte offset b.
int floorBoundary(const std::vector<int>& starts, int b) {
  // Starts ascend from 0, so the last one accepted is the largest. For starts 0, 1, 3, 4 and b = 2
  // the answer is 1.
  int r = 0;
  for (int st : starts)
    if (st <= b) r = st;
  return r;
}

// strchr also finds the terminator, so without the test for 0 the skipping loops below would run
// past the end of the text. A null set holds nothing.
bool inSet(const char* set, char c) { return c != 0 && set && std::strchr(set, c) != nullptr; }

}  // namespace

BOOL TxtIsMultiByte() { return gMultiByte; }

void TxtSetMultiByte(BOOL on, const BYTE* ranges) {
  gMultiByte = on != 0;
  setLeadTable(ranges ? ranges : kDefaultLeadRanges);
}

BOOL TxtIsLeadByte(BYTE c) { return gMultiByte && gLead[c]; }

// Walks from the start of the text, because one byte value can be a lead or a trail depending on
// what precedes it. The cost grows with pos.
int TxtByteClass(const char* s, int pos) {
  if (!gMultiByte || pos < 0) return TXT_SINGLE;
  int i = 0;
  while (s[i] && i < pos) {
    if (gLead[static_cast<BYTE>(s[i])] && s[i + 1]) {
      if (i + 1 == pos) return TXT_TRAIL;
      i += 2;
    } else {
      ++i;
    }
  }
  // Reached with i == pos only at a character start; a text that ends before pos answers
  // TXT_SINGLE.
  if (i == pos && s[i] && gLead[static_cast<BYTE>(s[i])] && s[i + 1]) return TXT_LEAD;
  return TXT_SINGLE;
}

BOOL TxtIsLeadAt(const char* s, int pos) { return TxtByteClass(s, pos) == TXT_LEAD; }

const char* TxtNext(const char* p) {
  if (!*p) return p;
  if (gMultiByte && gLead[static_cast<BYTE>(*p)] && p[1]) return p + 2;
  return p + 1;
}

// The bytes 82 A0 give 0x82A0 at the lead position; at the trail position the answer is just 0xA0.
// TxtFindChar takes codes of this form.
unsigned TxtCharCode(const char* s, int pos) {
  BYTE c = static_cast<BYTE>(s[pos]);
  if (TxtByteClass(s, pos) == TXT_LEAD) return c * 256u + static_cast<BYTE>(s[pos + 1]);
  return c;
}

BOOL TxtIsIdentMb1(unsigned c) { return gMultiByte && c < 256 && gLead[c]; }
BOOL TxtIsIdentMb2(unsigned c) { return gMultiByte && c >= 0xA6 && c <= 0xDF; }

BOOL TxtIsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

BOOL TxtIsHexDigit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

BOOL TxtIsAlpha(int c) {
  // The mask lets callers pass a plain signed char: a negative value comes back to its byte, 0 to
  // 255.
  c &= 0xFF;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return TRUE;
  if (gMultiByte) return FALSE;
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented letters
  // of code page 1252.
  return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E ||
         c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

BOOL TxtIsAlnum(int c) { return TxtIsAlpha(c) || ((c & 0xFF) >= '0' && (c & 0xFF) <= '9'); }

namespace {
// Upper case in a single-byte code page.
inline int upperSingle(int c) { return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c != 0xF7 && c != 0xFF) ? c - 32 : c; }
}  // namespace

int TxtToUpperChar(int c) {
  c &= 0xFF;
  // 0xE9 becomes 0xC9. 0xFF stays as it is, since 32 less would be 0xDF, a different letter.
  if (!gMultiByte) return upperSingle(c);
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

int TxtToLowerChar(int c) {
  c &= 0xFF;
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (!gMultiByte && c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

const char* TxtSkipBlanks(const char* s) {
  while (*s && TxtIsSpace(static_cast<BYTE>(*s))) ++s;
  return s;
}

int TxtLength(const char* s) {
  if (!gMultiByte) return static_cast<int>(std::strlen(s));
  int n = 0;
  for (; *s; s = TxtNext(s)) ++n;
  return n;
}
int TxtByteLength(const char* s) { return static_cast<int>(std::strlen(s)); }

// A single-byte code is not found inside a double-byte character, because the walk steps over
// trail bytes. Code 0 answers null, as the loop stops before the terminator.
const char* TxtFindChar(const char* s, unsigned code) {
  for (const char* p = s; *p; p = TxtNext(p)) {
    unsigned c = static_cast<BYTE>(*p);
    if (gMultiByte && gLead[c] && p[1]) c = c * 256u + static_cast<BYTE>(p[1]);
    if (c == code) return p;
  }
  return nullptr;
}

// Double-byte characters are passed over, so set can only name single-byte ones.
const char* TxtFindAny(const char* s, const char* set) {
  for (const char* p = s; *p; p = TxtNext(p))
    if (!(gMultiByte && gLead[static_cast<BYTE>(*p)] && p[1]) && inSet(set, *p)) return p;
  return nullptr;
}

unsigned TxtLastChar(const char* s) {
  // The last character cannot be found by looking back from the end, as a trail byte may look like
  // a single one; the starts are built from the front.
  std::vector<int> st = charStarts(s);
  if (st.size() < 2) return 0;
  return TxtCharCode(s, st[st.size() - 2]);
}

BOOL TxtBeginsWith(const char* s, const char* prefix) {
  return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

BOOL TxtEquals(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

namespace {

bool sameLetter(char a, char b) { return TxtToUpperChar(static_cast<BYTE>(a)) == TxtToUpperChar(static_cast<BYTE>(b)); }

// Pattern of TxtScan at the start of s.
bool scanAt(const char* s, const char* p) {
  // Plain letters of a single-byte code page, compared without the walk.
  if (!gMultiByte) {
    // Leaves p and s in step at the first special character, where the general loop goes on. In
    // the multi-byte state a byte may be half a character, so this path is not taken.
    for (; *p && *p != '%' && *p != '_' && *p != '\\'; ++p, ++s)
      if (!*s || upperSingle(static_cast<BYTE>(*p)) != upperSingle(static_cast<BYTE>(*s))) return false;
  }
  while (*p) {
    if (*p == '%') {
      while (*p == '%') ++p;
      if (!*p) return true;
      // What follows the '%' needs at least one character, so the end of the text is not tried.
      for (const char* q = s; *q; q = TxtNext(q))
        if (scanAt(q, p)) return true;
      return false;
    }
    if (!*s) return false;
    if (*p == '_') {
      s = TxtNext(s);
      p = TxtNext(p);
      continue;
    }
    // A backslash makes the next character literal: 50\% matches the text 50%. At the very end of
    // the pattern it stands for itself.
    if (*p == '\\' && p[1]) ++p;
    const char* pn = TxtNext(p);
    const char* sn = TxtNext(s);
    if (pn - p != sn - s) return false;
    // Case is ignored for single bytes only; double-byte characters must be identical.
    if (pn - p == 1 ? !sameLetter(*p, *s) : std::memcmp(p, s, 2) != 0) return false;
    p = pn;
    s = sn;
  }
  // Text left over after the pattern is accepted, which lets TxtScan find a pattern in the middle
  // of a text.
  return true;
}

bool wildAt(const char* p, const char* s) {
  while (*p) {
    if (*p == '*') {
      while (*p == '*') ++p;
      if (!*p) return true;
      // Unlike scanAt, this tries the end of the text too. The test for the terminator below must
      // stay, since TxtNext does not move at the end and the loop would not finish.
      for (const char* q = s;; q = TxtNext(q)) {
        if (wildAt(p, q)) return true;
        if (!*q) return false;
      }
    }
    if (!*s) return false;
    const char* pn = TxtNext(p);
    const char* sn = TxtNext(s);
    if (*p != '?') {
      if (pn - p != sn - s) return false;
      if (pn - p == 1 ? !sameLetter(*p, *s) : std::memcmp(p, s, 2) != 0) return false;
    }
    p = pn;
    s = sn;
  }
  // The whole text must be used up: *.txt matches a.txt but not a.txt2.
  return *s == 0;
}

}  // namespace

int TxtScan(const char* s, const char* pattern) {
  BYTE first = static_cast<BYTE>(*pattern);
  if (!gMultiByte && first && first != '%' && first != '_' && first != '\\') {
    // Only where the first letter matches can the pattern start: at a byte
    // whose upper case is the letter's, which is the letter's upper case
    // itself or that plus 32 (upper case only ever subtracts 32).
    int want = TxtToUpperChar(first);
    // Zero-filled with room for two letters, so it is a terminated set for strcspn. For 'a' it
    // becomes "Aa"; for '5' the candidate 0x55 is 'U', whose upper case is not '5', so only "5"
    // remains.
    char set[3] = {};
    int k = 0;
    for (int c : {want, want + 32})
      if (c <= 0xFF && TxtToUpperChar(c) == want) set[k++] = static_cast<char>(c);
    // strcspn stops at the terminator when no candidate is left, which ends the loop.
    for (const char* q = s + std::strcspn(s, set); *q; q += 1 + std::strcspn(q + 1, set))
      if (scanAt(q, pattern)) return static_cast<int>(q - s);
    return -1;
  }
  // Tries the end of the text as well, so "%" is found at 0 in an empty text. The answer is a byte
  // offset in the multi-byte state too.
  for (const char* q = s;; q = TxtNext(q)) {
    if (scanAt(q, pattern)) return static_cast<int>(q - s);
    if (!*q) return -1;
  }
}

BOOL TxtWildcardMatch(const char* pattern, const char* text) { return wildAt(pattern, text); }

char* TxtTrimInPlace(char* s) {
  const char* b = TxtSkipBlanks(s);
  size_t n = std::strlen(b);
  while (n > 0 && TxtIsSpace(static_cast<BYTE>(b[n - 1]))) --n;
  // The ranges overlap when leading blanks are dropped, hence memmove; n was measured before the
  // text moves.
  std::memmove(s, b, n);
  s[n] = 0;
  return s;
}

char* TxtUpperInPlace(char* s) {
  // Changing case keeps the length, so the walk can write as it goes; double-byte characters are
  // left alone.
  for (char* p = s; *p; p = const_cast<char*>(TxtNext(p)))
    if (TxtNext(p) - p == 1) *p = static_cast<char>(TxtToUpperChar(static_cast<BYTE>(*p)));
  return s;
}

char* TxtLowerInPlace(char* s) {
  for (char* p = s; *p; p = const_cast<char*>(TxtNext(p)))
    if (TxtNext(p) - p == 1) *p = static_cast<char>(TxtToLowerChar(static_cast<BYTE>(*p)));
  return s;
}

// A negative pos counts as 0, a negative n gives an empty span, and a pos past the end gives the
// terminator's address with 0 bytes.
const char* TxtMidSpan(const char* s, int pos, int n, int* bytes) {
  const char* b = skipChars(s, pos);
  *bytes = static_cast<int>(skipChars(b, n) - b);
  return b;
}

int TxtLeft(const char* s, int n, char* out, int size) {
  int bytes = 0;
  const char* b = TxtMidSpan(s, 0, n, &bytes);
  return put(b, static_cast<size_t>(bytes), out, size);
}

int TxtRight(const char* s, int n, char* out, int size) {
  if (!gMultiByte) {
    size_t len = std::strlen(s);
    // The test for n <= 0 comes before the cast, which would turn a negative count into a huge
    // one.
    size_t take = n <= 0 ? 0 : std::min(len, static_cast<size_t>(n));
    return put(s + len - take, take, out, size);
  }
  std::vector<int> st = charStarts(s);
  int count = static_cast<int>(st.size()) - 1;
  n = clampInt(n, 0, count);
  return put(std::string(s + st[count - n]), out, size);
}

int TxtMid(const char* s, int pos, int n, char* out, int size) {
  int bytes = 0;
  const char* b = TxtMidSpan(s, pos, n, &bytes);
  return put(b, static_cast<size_t>(bytes), out, size);
}

int TxtReplace(const char* s, int pos, int n, const char* with, char* out, int size) {
  const char* b = skipChars(s, pos);
  const char* e = skipChars(b, n);
  // The result is built whole before put copies it, so out may be the buffer of s. With n = 0 the
  // text is inserted; a pos past the end appends it. Replacing 2 characters at 1 of "abcd" with
  // "X" gives "aXd".
  std::string r(s, b);
  r += with;
  r += e;
  return put(r, out, size);
}

int TxtProper(const char* s, char* out, int size) {
  std::string r;
  bool start = true;
  for (const char* p = s; *p; p = TxtNext(p)) {
    int len = static_cast<int>(TxtNext(p) - p);
    if (len == 2) {
      r.append(p, 2);
      start = false;
      continue;
    }
    int c = static_cast<BYTE>(*p);
    if (TxtIsAlpha(c)) {
      r += static_cast<char>(start ? TxtToUpperChar(c) : TxtToLowerChar(c));
      start = false;
    } else {
      r += static_cast<char>(c);
      // Digits and apostrophes do not begin a new word: "o'neil 3RD" becomes "O'neil 3rd".
      start = !(c >= '0' && c <= '9') && c != '\'';
    }
  }
  return put(r, out, size);
}

int TxtTrim(const char* s, char* out, int size) {
  std::string r;
  const char* p = TxtSkipBlanks(s);
  bool blank = false;
  for (; *p; ++p) {
    if (TxtIsSpace(static_cast<BYTE>(*p))) {
      blank = true;
      continue;
    }
    // A run of blanks is only noted, and written as one space when another word follows, so
    // trailing blanks never reach the result.
    if (blank && !r.empty()) r += ' ';
    blank = false;
    r += *p;
  }
  return put(r, out, size);
}

int TxtLeftB(const char* s, int n, char* out, int size) {
  std::vector<int> st = charStarts(s);
  int len = st.back();
  n = clampInt(n, 0, len);
  return put(std::string(s, static_cast<size_t>(floorBoundary(st, n))), out, size);
}

// The cut moves right to the next character start, so the result may be shorter than n: the last 1
// byte of 41 82 A0 is an empty text.
int TxtRightB(const char* s, int n, char* out, int size) {
  std::vector<int> st = charStarts(s);
  int len = st.back();
  n = clampInt(n, 0, len);
  // The first character that starts at or after len - n.
  int from = len;
  for (int x : st)
    if (x >= len - n) {
      from = x;
      break;
    }
  return put(std::string(s + from), out, size);
}

int TxtMidB(const char* s, int pos, int n, char* out, int size) {
  std::vector<int> st = charStarts(s);
  int len = st.back();
  pos = clampInt(pos, 0, len);
  // Limiting n to what is left keeps pos + n within the text.
  n = clampInt(n, 0, len - pos);
  int from = pos;
  if (TxtByteClass(s, pos) == TXT_TRAIL) ++from;  // start on a character
  int to = floorBoundary(st, pos + n);
  // The two ends round in opposite directions and can cross: for 82 A0 with pos 1 and n 0, from is
  // 2 and to is 0.
  if (to < from) to = from;
  return put(std::string(s + from, static_cast<size_t>(to - from)), out, size);
}

int TxtReplaceB(const char* s, int pos, int n, const char* with, char* out, int size) {
  std::vector<int> st = charStarts(s);
  int len = st.back();
  pos = clampInt(pos, 0, len);
  n = clampInt(n, 0, len - pos);
  // The start rounds down and the end rounds up, so a double-byte character touched by the range
  // is replaced whole, even when n is 0 and pos is on its trail byte.
  int from = floorBoundary(st, pos);
  int to = pos + n;
  if (TxtByteClass(s, to) == TXT_TRAIL) ++to;
  std::string r(s, static_cast<size_t>(from));
  r += with;
  r += s + to;
  return put(r, out, size);
}

int TxtFullWidth(const char* s, char* out, int size) { return put(s, out, size); }
int TxtHalfWidth(const char* s, char* out, int size) { return put(s, out, size); }

int TxtNormalizeName(const char* s, char* out, int size) {
  const char* b = TxtSkipBlanks(s);
  const char* e = b;
  while (*e && !TxtIsSpace(static_cast<BYTE>(*e))) e = TxtNext(e);
  return put(std::string(b, e), out, size);
}

int TxtToken(const char* s, const char* skip, const char* delims, char* out, int max) {
  const char* p = s;
  while (inSet(skip, *p)) ++p;
  const char* b = p;
  while (*p && !(TxtNext(p) - p == 1 && inSet(delims, *p))) p = TxtNext(p);
  std::string tok(b, p);
  put(tok, out, max);
  // Counts the whole token even when out was too small for it, so a caller can go on from there.
  // The delimiter must be stepped over by the caller: "  ab,c" with blanks skipped and a comma as
  // delimiter gives "ab" and 4.
  return static_cast<int>(p - s);
}

int TxtPrefixedName(const char* s, const char* skip, const char* delims, char prefix, char* out,
                    int max) {
  // Emptied first so that each return of 0 leaves an empty name.
  if (max > 0) out[0] = 0;
  const char* p = s;
  while (inSet(skip, *p)) ++p;
  // A prefix of 0 is refused because it would equal the terminator at the end of the text.
  if (*p != prefix || prefix == 0) return 0;
  ++p;
  const char* b = p;
  while (*p && !(TxtNext(p) - p == 1 && inSet(delims, *p))) p = TxtNext(p);
  if (p == b) return 0;
  put(std::string(b, p), out, max);
  return static_cast<int>(p - s);
}

int TxtNextBindName(const char* sql, int from, int* nameStart, int* nameLen) {
  static const char kDelims[] = " ,\n\r\t)'";
  int len = static_cast<int>(std::strlen(sql));
  bool quoted = false;
  // Starts at 0 whatever from is, because the quotes before it decide whether a colon lies inside
  // a literal. In "a = ':x' and b = :id" the first colon is skipped and the answer is 17, with the
  // name at 18 and length 2.
  for (int i = 0; i < len; i = static_cast<int>(TxtNext(sql + i) - sql)) {
    char c = sql[i];
    if (c == '\'') {
      quoted = !quoted;  // a doubled quote inside a literal flips twice
      continue;
    }
    if (quoted || c != ':' || i < from) continue;
    char n = sql[i + 1];
    if (n >= '0' && n <= '9') continue;
    int j = i + 1;
    while (j < len && !(TxtNext(sql + j) - (sql + j) == 1 && std::strchr(kDelims, sql[j])))
      j = static_cast<int>(TxtNext(sql + j) - sql);
    // A colon directly before a delimiter or the end names nothing, and the search goes on.
    if (j == i + 1) continue;
    *nameStart = i + 1;
    *nameLen = j - i - 1;
    return i;
  }
  return -1;
}

const char* TxtFileNamePart(const char* path) {
  const char* r = path;
  // Walking by characters matters here: a trail byte can have the value of a backslash. A path
  // ending in a separator gives an empty name.
  for (const char* p = path; *p; p = TxtNext(p))
    if (TxtNext(p) - p == 1 && (*p == '\\' || *p == '/' || *p == ':')) r = p + 1;
  return r;
}

BOOL TxtHasWildcards(const char* s) { return TxtFindAny(s, "*?") != nullptr; }

BOOL TxtIsValidFileName(const char* name) {
  const char* file = TxtFileNamePart(name);
  if (!*file) return FALSE;
  // Checks the whole path, not only the file part; separators and the drive's colon are therefore
  // not among the refused characters.
  for (const char* p = name; *p; ++p) {
    BYTE c = static_cast<BYTE>(*p);
    if (c < 0x20 || std::strchr("<>\"|*?", c)) return FALSE;
  }
  std::string f = file;
  if (f == "." || f == "..") return FALSE;
  return TRUE;
}
