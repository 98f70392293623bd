#include "model/keyword_index.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "model/grammar/item_type_grammar.h"
#include "model/grammar/keyword_order.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/text.h"

namespace {

using Index = std::array<WORD, kKeywordIndexWords>;

void SortHalf(Index& index, int base, BOOL ignoreCase) {
  // Stable, from ascending codes: types with equal keys keep code order, so
  // that typing a line never depends on the sort's whims.
  std::stable_sort(index.begin() + base, index.begin() + base + kKeywordIndexTypes,
                   [ignoreCase](WORD a, WORD b) { return ItemTypeKeywordCompare(a, b, ignoreCase) < 0; });
}

inline unsigned char Fold(unsigned char c, BOOL ignoreCase) { return ignoreCase ? tarn::AnsiUpperChar(c) : c; }
inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// The index with what the search skips by: in each half, the last position
// of each folded first character; each keyword's folded first character,
// the start of the run of keywords before it with the same one, and the
// folded characters it begins with up to the fourth, its end or its ':' or
// '?': a text whose first characters fold otherwise cannot match it.
constexpr int kPrefix = 4;
struct Prefix {
  unsigned char chars[kPrefix];
  int length;
};
// Positions by what their prefix begins with, ascending within a key: the
// key is the first two characters, or the first alone for a prefix
// shorter than two.
using Keyed = std::vector<std::pair<WORD, short>>;
struct Tables {
  Index index{};
  std::array<short, 256> lastOfFirst[2]{};
  std::array<short, kKeywordIndexWords> first{};
  std::array<short, kKeywordIndexWords> runStart{};
  std::array<Prefix, kKeywordIndexWords> prefix{};
  Keyed byTwo[2], byOne[2];
  // Whether the half's folded first characters ascend: then the keywords
  // of one first character stand together and the search starts at them.
  bool ordered[2] = {false, false};
};

WORD TwoKey(unsigned char a, unsigned char b) { return static_cast<WORD>(a << 8 | b); }

int HalfOf(int base) { return base == kKeywordIndexExactBase ? 0 : 1; }

void NoteKeywords(Tables& t, int base, BOOL ignoreCase) {
  t.lastOfFirst[HalfOf(base)].fill(0);
  t.ordered[HalfOf(base)] = true;
  for (int p = base; p < base + kKeywordIndexTypes; ++p) {
    const auto* k = reinterpret_cast<const unsigned char*>(ItemTypeLabel(t.index[p]));
    unsigned char first = Fold(k[0], ignoreCase);
    t.first[p] = first;
    if (p > base && first < t.first[p - 1]) t.ordered[HalfOf(base)] = false;
    t.runStart[p] = static_cast<short>(p > base && t.first[p - 1] == first ? t.runStart[p - 1] : p);
    Prefix& pre = t.prefix[p];
    pre.length = 0;
    for (; pre.length < kPrefix && k[pre.length]; ++pre.length) {
      unsigned char c = Fold(k[pre.length], ignoreCase);
      if (c == ':' || c == '?') break;
      pre.chars[pre.length] = c;
    }
    if (k[0] == 0) continue;
    t.lastOfFirst[HalfOf(base)][first] = static_cast<short>(p);
    if (pre.length >= 2) t.byTwo[HalfOf(base)].emplace_back(TwoKey(pre.chars[0], pre.chars[1]), p);
    else t.byOne[HalfOf(base)].emplace_back(first, p);
  }
  std::sort(t.byTwo[HalfOf(base)].begin(), t.byTwo[HalfOf(base)].end());
  std::sort(t.byOne[HalfOf(base)].begin(), t.byOne[HalfOf(base)].end());
}

// The positions of a key, ascending.
std::pair<const std::pair<WORD, short>*, const std::pair<WORD, short>*> Positions(const Keyed& keyed, WORD key) {
  auto lo = std::lower_bound(keyed.begin(), keyed.end(), std::make_pair(key, short{-1}));
  auto hi = std::lower_bound(lo, keyed.end(), std::make_pair(static_cast<WORD>(key + 1), short{-1}));
  return {keyed.data() + (lo - keyed.begin()), keyed.data() + (hi - keyed.begin())};
}

const Tables& KeywordTables() {
  static const Tables tables = [] {
    Tables built;
    for (int i = 0; i < kKeywordIndexTypes; ++i) {
      built.index[kKeywordIndexExactBase + i] = static_cast<WORD>(i + 1);
      built.index[kKeywordIndexNoCaseBase + i] = static_cast<WORD>(i + 1);
    }
    SortHalf(built.index, kKeywordIndexExactBase, FALSE);
    SortHalf(built.index, kKeywordIndexNoCaseBase, TRUE);
    NoteKeywords(built, kKeywordIndexExactBase, FALSE);
    NoteKeywords(built, kKeywordIndexNoCaseBase, TRUE);
    return built;
  }();
  return tables;
}

const Index& KeywordIndex() { return KeywordTables().index; }

// The double-byte blank of the multi-byte code page.
constexpr unsigned char kWideBlankLead = 0x81, kWideBlankTrail = 0x40;

// A lead byte with its trail byte: one character, compared exactly.
inline bool IsDoubleByte(const unsigned char* s, int i) {
  return TxtIsMultiByte() && TxtIsLeadByte(s[i]) && s[i + 1] != 0;
}
inline bool IsDoubleByte(bool multiByte, const unsigned char* s, int i) {
  return multiByte && TxtIsLeadByte(s[i]) && s[i + 1] != 0;
}

// Blanks and TABs, and on a multi-byte system double-byte blanks.
int SkipBlanks(const unsigned char* s, int i) {
  for (;;) {
    if (IsBlank(s[i])) ++i;
    else if (s[i] == kWideBlankLead && s[i + 1] == kWideBlankTrail && IsDoubleByte(s, i)) i += 2;
    else return i;
  }
}

// The search's ordering of a keyword against the text: the first
// difference decides; a keyword that ends, or whose ':' or '?' has been
// matched, counts as equal.
int KeywordVersusText(WORD type, const unsigned char* text, BOOL ignoreCase) {
  const auto* k = reinterpret_cast<const unsigned char*>(ItemTypeLabel(type));
  for (;; ++k, ++text) {
    if (*k == 0) return 0;
    unsigned char ck = Fold(*k, ignoreCase), ct = Fold(*text, ignoreCase);
    if (ck != ct) return static_cast<int>(ck) - static_cast<int>(ct);
    if (ck == ':' || ck == '?') return 0;
  }
}

int FindInHalf(const unsigned char* text, int base, BOOL ignoreCase) {
  const Tables& tables = KeywordTables();
  const Index& index = tables.index;
  unsigned char first = Fold(text[0], ignoreCase);
  int last = tables.lastOfFirst[HalfOf(base)][first];
  int low = base;
  if (tables.ordered[HalfOf(base)]) {
    // Sorted by folded characters, so every keyword that can match stands
    // in the one run of the text's first character.
    if (last) low = tables.runStart[last];
  } else {
    int high = base + kKeywordIndexTypes - 1;
    while (high >= low) {
      int middle = (low + high) / 2;
      if (KeywordVersusText(index[middle], text, ignoreCase) >= 0) high = middle - 1;
      else low = middle + 1;
    }
    // A keyword that is a prefix of the text answers "equal" while a
    // longer keyword behind it may sort before the text ("Outline Version
    // -" and "Outline Version - 4.0.22" against "Outline Version - x"), so
    // the search can land past it. Every keyword that can match begins
    // with the text's first character: start at the first of their run.
    if (low > base && tables.first[low - 1] == first) low = tables.runStart[low - 1];
  }
  // A keyword matches only with the text's first character folded alike,
  // and fails where one of the characters it begins with, folded, differs
  // from the text's (double-byte characters are compared whole, so their
  // bytes differ too).
  unsigned char head[kPrefix] = {};
  for (int i = 0; i < kPrefix && text[i]; ++i) head[i] = Fold(text[i], ignoreCase);
  // Only keywords beginning with the text's first two characters, or with
  // its first where their prefix is shorter, can match: the two lists of
  // them merge in index order.
  auto [two, twoEnd] = Positions(tables.byTwo[HalfOf(base)], TwoKey(head[0], head[1]));
  auto [one, oneEnd] = Positions(tables.byOne[HalfOf(base)], head[0]);
  for (;;) {
    while (two < twoEnd && two->second < low) ++two;
    while (one < oneEnd && one->second < low) ++one;
    int p;
    if (two < twoEnd && (one == oneEnd || two->second < one->second)) p = (two++)->second;
    else if (one < oneEnd) p = (one++)->second;
    else break;
    if (p > last) break;
    const Prefix& pre = tables.prefix[p];
    int i = 0;
    while (i < pre.length && pre.chars[i] == head[i]) ++i;
    if (i < pre.length) continue;
    if (ItemKeywordMatch(reinterpret_cast<LPCSTR>(text), index[p], ignoreCase) >= 0) return p;
  }
  return 0;
}

BOOL ListHolds(const BYTE* list, WORD type) {
  for (int i = 0;; ++i) {
    WORD e = ItemTypeListEntry(list, i);
    if (e == 0) return FALSE;
    if (e == type) return TRUE;
  }
}

}  // namespace

WORD ItemKeywordIndexEntry(int position) {
  if (position < 0 || position >= kKeywordIndexWords) return 0;
  return KeywordIndex()[position];
}

int ItemKeywordMatch(LPCSTR text, WORD type, BOOL caseInsensitive) {
  if (!text || !ItemTypeIsValid(type)) return -1;
  const auto* k = reinterpret_cast<const unsigned char*>(ItemTypeLabel(type));
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  if (k[0] == 0) return -1;
  if (k[0] == '!' && k[1] == 0) return t[0] == '!' ? SkipBlanks(t, 1) : -1;
  const bool multiByte = TxtIsMultiByte();
  int i = 0;
  for (; k[i]; ++i) {
    if (t[i] == 0) return -1;
    if (IsDoubleByte(multiByte, t, i)) {
      // Never folded, and its trail byte is never a terminator.
      if (k[i] != t[i] || k[i + 1] != t[i + 1]) return -1;
      ++i;
      continue;
    }
    unsigned char ck = Fold(k[i], caseInsensitive);
    if (ck != Fold(t[i], caseInsensitive)) return -1;
    if (ck == ':' || ck == '?') return SkipBlanks(t, i + 1);
  }
  if (t[i] == 0) return i;
  if (ItemTypeIsCodeLine(type)) return SkipBlanks(t, i);
  // A bare keyword stands alone, or with a '!' note after blanks.
  if (!IsBlank(t[i])) return -1;
  int j = SkipBlanks(t, i);
  return t[j] == 0 || t[j] == '!' ? j : -1;
}

int ItemKeywordFind(LPCSTR text) {
  if (!text) return 0;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  int p = FindInHalf(t, kKeywordIndexExactBase, FALSE);
  // An exact Else is looked up again without case, where a longer keyword
  // may claim the line.
  if (p && KeywordIndex()[p] != itype::ElseStmt) return p;
  return FindInHalf(t, kKeywordIndexNoCaseBase, TRUE);
}

BOOL ItemTypeIsFixedChildOf(WORD parentType, WORD childType) {
  if (!ItemTypeIsValid(parentType) || !childType) return FALSE;
  return ListHolds(ItemTypeFixedList(parentType), childType);
}

BOOL ItemTypeIsAttrOf(WORD objectType, WORD attrType) {
  if (!ItemTypeIsValid(objectType) || !attrType || !ItemTypeHasPropertyRecord(objectType)) return FALSE;
  return ListHolds(ItemTypeAttrList(objectType), attrType);
}
