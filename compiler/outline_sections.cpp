/*
 * Locates sections of the outline by item type, walking down from the current outline's top item,
 * and sorts item types into kinds. Lookups pass a 0 parent through as 0, so they can be nested
 * without checks between the steps.
 */
#include "compiler/outline_sections.h"

#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace {
constexpr WORD kApplication = 29, kGlobals = 124;
}

HITEM CmpApplicationItem() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return 0;
  HITEM root = tarn::get32(hdr + ohdr::hItemTop);
  return CmpChildOfType(root, kApplication);
}

// With several children of the type, the first in outline order is taken.
HITEM CmpChildOfType(HITEM parent, WORD type) {
  if (!parent) return 0;
  for (HITEM c = ItemFirstChild(parent); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == type) return c;
  return 0;
}

HITEM CmpGlobalSection(WORD type) { return CmpChildOfType(CmpChildOfType(CmpApplicationItem(), kGlobals), type); }

namespace {

// The parent's fixed child of the type, inserted behind the fixed children
// its type lists before it when missing.
HITEM FixedChild(HITEM parent, WORD type) {
  if (!parent) return 0;
  if (HITEM c = CmpChildOfType(parent, type)) return c;
  const BYTE* list = ItemTypeFixedList(ItemGetType(parent));
  // Ends as the last listed child before the type that is present: for a list A, B, C with only A
  // there, C goes behind A. It stays 0 when there is none.
  HITEM after = 0;
  for (int i = 0; WORD t = ItemTypeListEntry(list, i); ++i) {
    if (t == type) break;
    if (HITEM c = CmpChildOfType(parent, t)) after = c;
  }
  HITEM made = ItemInsert(parent, after, type, nullptr, TRUE, TRUE, FALSE);
  if (made) ItemCountNewLine(made);
  return made;
}

}  // namespace

// If the inner call fails, its 0 makes the outer one return 0 too.
HITEM CmpMakeGlobalSection(WORD type) { return FixedChild(FixedChild(CmpApplicationItem(), kGlobals), type); }

std::string CmpItemText(HITEM item) {
  if (!item) return {};
  int len = 0;
  LPCSTR text = ItemGetValueText(item, ItemGetType(item), FALSE, &len, nullptr);
  return text && len > 0 ? std::string(text, static_cast<size_t>(len)) : std::string();
}

BOOL CmpIsTopWindowType(WORD t) { return t == 1 || t == 2 || t == 19 || t == 66 || t == 274; }

// Overlaps the class definition types at 246 to 249, but leaves out the top window types 19 and
// 274.
BOOL CmpIsFormKind(WORD t) { return (t >= 1 && t <= 3) || t == 66 || (t >= 246 && t <= 249) || t == 270; }

BOOL CmpIsClassDefType(WORD t) {
  return (t >= 245 && t <= 260) || (t >= 282 && t <= 284) || (t >= 288 && t <= 290) || (t >= 324 && t <= 327);
}

BOOL CmpDesignOptionYes(WORD optionType) {
  constexpr WORD kDesignOptions = 64;
  HITEM option = CmpChildOfType(CmpChildOfType(CmpApplicationItem(), kDesignOptions), optionType);
  std::string text = CmpItemText(option);
  // Only the first character counts; a missing option or empty text means No.
  return !text.empty() && (text[0] == 'Y' || text[0] == 'y');
}
