#include "model/keyword_index.h"

#include <algorithm>
#include <array>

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

const Index& KeywordIndex() {
  static const Index index = [] {
    Index built{};
    for (int i = 0; i < kKeywordIndexTypes; ++i) {
      built[kKeywordIndexExactBase + i] = static_cast<WORD>(i + 1);
      built[kKeywordIndexNoCaseBase + i] = static_cast<WORD>(i + 1);
    }
    SortHalf(built, kKeywordIndexExactBase, FALSE);
    SortHalf(built, kKeywordIndexNoCaseBase, TRUE);
    return built;
  }();
  return index;
}

inline unsigned char Fold(unsigned char c, BOOL ignoreCase) { return ignoreCase ? tarn::AnsiUpperChar(c) : c; }
inline bool IsBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// The double-byte blank of the multi-byte code page.
constexpr unsigned char kWideBlankLead = 0x81, kWideBlankTrail = 0x40;

// A lead byte with its trail byte: one character, compared exactly.
inline bool IsDoubleByte(const unsigned char* s, int i) {
  return TxtIsMultiByte() && TxtIsLeadByte(s[i]) && s[i + 1] != 0;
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
  const Index& index = KeywordIndex();
  int low = base, high = base + kKeywordIndexTypes - 1;
  while (high >= low) {
    int middle = (low + high) / 2;
    if (KeywordVersusText(index[middle], text, ignoreCase) >= 0) high = middle - 1;
    else low = middle + 1;
  }
  // A keyword that is a prefix of the text answers "equal" while a longer
  // keyword behind it may sort before the text ("Outline Version -" and
  // "Outline Version - 4.0.22" against "Outline Version - x"), so the
  // search can land past it. Every keyword that can match begins with the
  // text's first character, and those stand together: start at the first.
  while (low > base && Fold(static_cast<unsigned char>(ItemTypeLabel(index[low - 1])[0]), ignoreCase) ==
                           Fold(text[0], ignoreCase))
    --low;
  for (int p = low; p < base + kKeywordIndexTypes; ++p)
    if (ItemKeywordMatch(reinterpret_cast<LPCSTR>(text), index[p], ignoreCase) >= 0) return p;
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
  int i = 0;
  for (; k[i]; ++i) {
    if (t[i] == 0) return -1;
    if (IsDoubleByte(t, i)) {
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
