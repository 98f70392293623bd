// Small shared helpers of the item-record code (not for other subsystems).
#pragma once

#include "model/heap_layout.h"
#include "model/item.h"
#include "model/item_record.h"
#include "model/type_info.h"

namespace irec {

inline WORD Word(const BYTE* rec, int offset) { return tarn::get16(rec + offset); }
inline void PutWord(BYTE* rec, int offset, WORD v) { tarn::put16(rec + offset, v); }
inline bool IsLink(const BYTE* rec) { return (rec[Flags1] & f1Link) != 0; }
inline HITEM LinkTarget(const BYTE* rec) { return tarn::get32(rec + Attr); }
inline bool IsCommentLike(WORD type) { return type == itype::Remark || type == itype::Insert; }

// The handle of the item that the record at (descriptor, unit) stands for:
// a link node's real item, else the record itself.
inline HITEM Resolve(WORD desc, WORD unit) {
  if (!unit) return 0;
  BYTE* rec = ItemPtr(desc, unit);
  if (!rec) return 0;
  return IsLink(rec) ? LinkTarget(rec) : MAKEHITEM(desc, unit);
}

}  // namespace irec
