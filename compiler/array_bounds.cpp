// The bounds and element size of an array declaration, for the layout of
// variables.
#include <cstring>

#include "compiler/class_checks.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/references.h"
#include "model/value_text.h"

namespace {
constexpr UINT kBadBounds = 3193;
constexpr WORD kClsObjFunction = 261;
}  // namespace

BOOL CmpArrayBounds(HITEM item, WORD* elementSize, BOOL* isArray, LONG* lower, LONG* upper) {
  *isArray = FALSE;
  *lower = *upper = 0;
  WORD type = ItemGetType(item);
  *elementSize = CmpValueSizeOfType(type);
  // The size of an object depends on its class, not on the item type. If the class gives none,
  // this returns FALSE with isArray still FALSE and reports nothing itself.
  if (type == kClsObjFunction && !CmpClassInstanceSize(CmpClassNamedBy(item), elementSize)) return FALSE;
  int len = 0;
  LPCSTR text = ItemGetValueText(item, type, FALSE, &len, nullptr);
  const char* open = text ? std::strchr(text, '[') : nullptr;
  const char* comment = text ? std::strchr(text, '!') : nullptr;
  // A bracket behind the comment mark does not count: "Number: n ! [3]" declares a scalar.
  if (!open || (comment && comment < open)) return TRUE;
  *isArray = TRUE;
  if (CmpParseArrayBounds(text, lower, upper)) return TRUE;
  // isArray is already TRUE when the bounds turn out bad.
  CmpReportError(item, 0, kBadBounds);
  return FALSE;
}
