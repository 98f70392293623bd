/*
 * Types a line by walking the keyword index from the first matching entry and taking the first
 * matching type that the intended parent accepts. Both functions share this walk and its miss
 * limit. One tests against an existing parent item and falls back to plain text; the other has
 * only the owner's type to go by and answers 0 when nothing fits.
 */
#include "model/line_typing.h"

#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_record.h"
#include "model/keyword_index.h"

namespace {

// A walk past the first candidate gives up after this many keywords in a
// row that do not match: the matching ones stand together in the index.
constexpr int kMissLimit = 11;

WORD TypeOfItem(HITEM h) { return h ? ItemGetType(h) : 0; }

WORD Result(int* valueAt, WORD t, int at) {
  if (valueAt) *valueAt = t ? at : -1;
  return t;
}

}  // namespace

WORD AppFileTextLineItemType(HITEM parent, LPCSTR text, int* valueAt) {
  if (!text) return Result(valueAt, 0, -1);
  WORD pt = TypeOfItem(parent);
  // Below a remark or a text item no other keyword counts, so the index is not consulted.
  if (pt == itype::Remark || pt == itype::TextItem) {
    int at = ItemKeywordMatch(text, itype::Remark, TRUE);
    if (at >= 0) return Result(valueAt, itype::Remark, at);
    return Result(valueAt, itype::TextItem, 0);
  }
  int misses = 0;
  for (int p = ItemKeywordFind(text); p; ++p) {
    WORD t = ItemKeywordIndexEntry(p);
    if (!t) break;
    int at = ItemKeywordMatch(text, t, TRUE);
    if (at < 0) {
      if (++misses >= kMissLimit) break;
      continue;
    }
    // Only an unbroken run of misses ends the walk; a match that the parent refuses starts the
    // count again.
    misses = 0;
    if (ItemCanAddChild(parent, t, TRUE) || (t == itype::ResourceId && ItemTypeHasResourceId(pt)))
      return Result(valueAt, t, at);
  }
  if (ItemCanAddChild(parent, itype::TextItem, TRUE)) return Result(valueAt, itype::TextItem, 0);
  return Result(valueAt, 0, -1);
}

WORD ItemCommentObjectType(WORD ownerType, LPCSTR text) {
  if (!text || ownerType == itype::Remark || ownerType == itype::Insert || ownerType == itype::TextItem) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  int misses = 0;
  for (int p = ItemKeywordFind(text); p; ++p) {
    WORD t = ItemKeywordIndexEntry(p);
    // Reaching Remark ends the search, so the entries behind it are not tried.
    if (!t || t == itype::Remark) break;
    if (ItemKeywordMatch(text, t, TRUE) < 0) {
      if (++misses >= kMissLimit) break;
      continue;
    }
    misses = 0;
    if (ItemTypeCanAddChild(ownerType, t, TRUE)) return t;
  }
  return 0;
}
