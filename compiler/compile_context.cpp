/*
 * Keeps the compile context in globals and answers design options by walking from the outline
 * header to the application item, its options list and the option itself.
 */
#include "compiler/compile_context.h"

#include "model/item_find.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

HITEM cmpCurrentClass = 0;
HITEM cmpCurrentObject = 0;
HITEM cmpCurrentWindow = 0;
HITEM cmpCurrentMdiWindow = 0;
BOOL cmpCompilingAtRunTime = FALSE;

void CmpClearContextItems() {
  cmpCurrentClass = cmpCurrentObject = cmpCurrentWindow = cmpCurrentMdiWindow = 0;
}

BOOL CmpDesignOption(WORD optionType) {
  constexpr WORD kDesignOptions = 64;
  BYTE* header = OutlCurrentHeader();
  HITEM app = header ? tarn::get32(header + ohdr::ApplicationItem) : 0;
  HITEM options = app ? ItemFindChildOfType(app, kDesignOptions, FALSE) : 0;
  HITEM option = options ? ItemFindChildOfType(options, optionType, FALSE) : 0;
  // A missing header, application, list or option each ends here as FALSE.
  if (!option) return FALSE;
  int len = 0;
  LPCSTR text = ItemGetValueText(option, optionType, FALSE, &len, nullptr);
  // Only the first letter counts: "Yes" gives TRUE, an empty text FALSE.
  return text && (text[0] == 'Y' || text[0] == 'y');
}
