// Including one object that the library browser shows: a selector under
// the library's Select From, merged at once.
#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "editors/include_services.h"
#include "editors/lib_browser.h"
#include "model/change_notify.h"
#include "model/error_box.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/value_text.h"
#include "platform/kernel/msgbox.h"

namespace {

constexpr UINT kAlreadyIncluded = 2706;
constexpr UINT kNoMemoryForItem = 2103;

// Directory and file are joined as they stand, so the directory has to bring its own trailing
// separator.
std::string LibraryName(const BrowseLibrary& library) {
  const BrowseSettings& s = BrowseState();
  return s.usePath ? s.directory + library.file : library.file;
}

// Adds the item after the parent's last child. The change is announced once the text is in place,
// so whoever reacts to it finds the final value. Returns 0 after the error box when the insert
// fails.
HITEM Append(HITEM parent, WORD type, const std::string& text) {
  WORD line = 0;
  HITEM item = ItemInsert(parent, ItemLastChild(parent), type, &line, TRUE, FALSE, FALSE);
  if (!item) {
    ErrMessageBox(0, kNoMemoryForItem, MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  if (!text.empty()) ItemSetDataFromText(item, kOwnTypeProperty, text.c_str(), 1, FALSE);
  ItemNotifyChanged(0, item, kOwnTypeProperty, FALSE);
  return item;
}

}  // namespace

HITEM IncSelectIncludeFor(const BrowseLibrary& library) {
  std::string name = LibraryName(library);
  HITEM select = 0;
  if (IncFileIsIncluded(name.c_str(), &select)) {
    // Found without a Select From item means the library is already included whole, so selecting
    // single objects from it is refused. Otherwise the existing item is reused.
    if (!select) ErrMessageBox(0, kAlreadyIncluded, MB_OK | MB_ICONEXCLAMATION, name.c_str());
    return select;
  }
  return Append(inc::Section(itype::Libraries), itype::SelectInclude, name);
}

BOOL IncAddSelection(const BrowseLibrary& library, const BrowseObject& object) {
  HITEM select = IncSelectIncludeFor(library);
  if (!select) return FALSE;
  // A selector without a name matches on its type alone; a named one must also have the same text,
  // compared without case.
  for (HITEM s = ItemFirstChild(select); s; s = ItemNextSibling(s))
    if (ItemGetType(s) == object.selector && (object.name.empty() || inc::SameText(inc::Text(s), object.name)))
      return FALSE;
  HITEM selector = Append(select, object.selector, object.name);
  if (!selector) return FALSE;
  IncRefreshItem(selector, TRUE, TRUE);
  // Both view hooks are optional, hence the test before each call.
  if (IncServices().beginViewUpdate) IncServices().beginViewUpdate();
  if (IncServices().endViewUpdate) IncServices().endViewUpdate(1);
  return TRUE;
}
