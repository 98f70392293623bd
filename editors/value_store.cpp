/*
 * Stores typed text into an attribute and brings views, windows and popups in line with the new
 * value. The text is normalised, a Number picture is turned into its stored form, and Store then
 * writes it and sends the notifications. A refused picture gets a second chance: if it is valid,
 * it becomes a new format item and is stored again. The target outline is current throughout, and
 * the previous one is restored at the single exit after the switch.
 */
#include "editors/value_store.h"

#include <cstring>
#include <string>

#include "editors/attr_menu_popup.h"
#include "editors/attr_services.h"
#include "editors/value_choices.h"
#include "editors/value_pictures.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/files/subtree_ops.h"
#include "model/change_notify.h"
#include "model/data_records.h"
#include "model/display_lines.h"
#include "platform/kernel/bytes.h"
#include "model/error_box.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_create.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/value_text.h"
#include "platform/kernel/local_heap.h"
#include "platform/numlib/mask.h"
#include "platform/numlib/picture.h"
#include "platform/user/user.h"
#include "windows/windows.h"

namespace {

constexpr UINT kErrNoItemMemory = 2103;

bool IsPictureType(WORD t) { return t == itype::Format || t == itype::InputMask; }
bool NeedsOwner(WORD t) { return t == itype::DataLength || IsPictureType(t); }

std::string Normalised(std::string text, int* lines) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\r') continue;  // soft break
    out += text[i];
  }
  *lines = 1;
  for (char c : out) *lines += c == '\n';
  return out;
}

// Which format item a valid picture becomes; 0 when the text is none.
WORD NewFormatType(WORD type, HITEM owner, const char* text) {
  // An input mask needs no owner. Any other picture is judged by the owner's data type, so without
  // an owner the type is 0 and no format can be made.
  if (type == itype::InputMask) return MaskIsValid(text) ? itype::InputMaskFormat : 0;
  WORD dataType = owner ? AttrFormatDataType(owner) : 0;
  if (dataType == 1) return PicIsValidDatePicture(text) ? itype::DateTimeFormat : 0;
  if (dataType == 2) {
    PICBLOCK pb{};
    PicClear(&pb);
    pb.picture = text;
    BOOL ok = PicIsValidNumberPicture(&pb);
    // The block is released whichever way the check went, so the answer is kept in ok first.
    PicRelease(&pb);
    return ok ? itype::NumberFormat : 0;
  }
  return 0;
}

bool Store(WORD outline, HITEM item, WORD type, const std::string& text, int lines);

// A refused picture that is valid becomes a new item under the
// application's Formats and is stored again.
bool AddFormatAndStore(WORD outline, HITEM item, WORD type, HITEM owner, const std::string& text, int lines) {
  WORD formatType = NewFormatType(type, owner, text.c_str());
  if (!formatType) return false;
  HITEM formats = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Formats);
  HITEM added = formats ? OutlItemAppendChild(outline, formats, formatType, nullptr) : 0;
  // The text goes into the new item before the insertion is announced. If either step refuses, the
  // item is deleted again, so a half-made format does not stay under Formats.
  bool accepted = added && OutlItemSetDataFromText(outline, added, kOwnTypeProperty, text.c_str(), 1, TRUE);
  if (accepted && outline == OutlCurrentIndex() && AttrServices().invalidateViews)
    AttrServices().invalidateViews(ItemLineNumber(added));
  if (accepted) accepted = WndOnItemInserted(outline, added);
  if (!accepted) {
    if (added) ItemDelete(added);
    ErrBox(0, kErrNoItemMemory);
    return false;
  }
  ItemNotifyChanged(0, added, formatType, FALSE);
  // The choices are rebuilt after the new format exists and before the retry. The retry calls
  // Store directly, so a second refusal ends here and adds no further format.
  AttrBuildChoices(item, type);
  return Store(outline, item, type, text, lines);
}

bool Store(WORD outline, HITEM item, WORD type, const std::string& text, int lines) {
  // Must be read before the text is stored: comparing it with the count afterwards tells whether
  // the item still takes the same number of lines.
  int ownBefore = ItemOwnLines(item);
  if (!OutlItemSetDataFromText(outline, item, type, text.c_str(), lines, TRUE)) return false;
  bool child = ItemGetType(item) == type;
  if (outline == OutlApplicationIndex() && ItemIsShown(item) && child) {
    const AttrShellServices& sv = AttrServices();
    // With an unchanged line count only this item is redrawn. Otherwise the items below it move,
    // and the views are invalidated from its line on.
    if (ItemOwnLines(item) == ownBefore) {
      if (sv.invalidateItemViews) sv.invalidateItemViews(item);
    } else if (sv.invalidateViews) {
      sv.invalidateViews(ItemLineNumber(item));
    }
  }
  WndApplyAttrToWindow(outline, item, type);
  ItemNotifyChanged(0, item, type, FALSE);
  AttrMenuNotifyChanged(outline, item, type);
  if (AttrPopup().popup) {
    if (type == itype::FontName || type == itype::FontNameCDefs || type == itype::FontNameTDefs)
      AttrMenuRefillValuePopup(static_cast<WORD>(type + 3));
    if (type == itype::PictFile) AttrMenuRefreshVerbs();
  }
  return true;
}

}  // namespace

// A null text is copied as an empty string, so 0 means only that the allocation failed. The caller
// owns the block.
HLOCAL AttrDupLocal(LPCSTR text) {
  size_t n = std::strlen(text ? text : "") + 1;
  HLOCAL h = LocalAlloc(LMEM_FIXED, static_cast<UINT>(n));
  if (!h) return 0;
  if (char* p = static_cast<char*>(LocalLock(h))) std::memcpy(p, text ? text : "", n);
  return h;
}

BOOL AttrSetFromString(WORD outline, HITEM item, WORD type, LPCSTR raw) {
  if (!item) return FALSE;
  int lines = 1;
  std::string text = Normalised(raw ? raw : "", &lines);
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(outline);
  // Updates are held back only when the target outline was already the current one; the same flag
  // decides whether the update is ended below.
  bool deferred = outline == saved && AttrServices().beginViewUpdate;
  if (deferred) AttrServices().beginViewUpdate();
  HITEM owner = NeedsOwner(type) ? AttrStoreOwner(outline, item) : 0;
  // A Number field's picture is typed with the country's separators.
  if (owner && AttrIsNumberPicture(outline, item, type)) text = AttrPictureStored(text);
  bool stored = Store(outline, item, type, text, lines);
  if (!stored && IsPictureType(type)) stored = AddFormatAndStore(outline, item, type, owner, text, lines);
  if (!stored && AttrPopup().popup) MessageBeep(0);
  WORD display = RunAppRecord ? tarn::get16(RunAppRecord + arShowDesignText) : 0;
  if (owner && display) {
    // A table column is redrawn through the window of its parent item.
    HITEM shown = ItemGetType(owner) == itype::TableColumn ? ItemParent(owner) : owner;
    if (HWND window = ItemWindow(shown)) RunClearWindowContents(MAKELONG(display, window));
  }
  if (deferred && AttrServices().endViewUpdate) AttrServices().endViewUpdate(1);
  OutlRestoreCurrent(saved);
  return stored;
}

// Takes ownership of the block: its text is copied out first, then the block is freed even when it
// could not be locked. A null block stores the empty string.
BOOL AttrSetFromText(WORD outline, HITEM item, WORD type, HLOCAL text) {
  std::string copy;
  if (text) {
    if (const char* p = static_cast<const char*>(LocalLock(text))) copy = p;
    LocalFree(text);
  }
  return AttrSetFromString(outline, item, type, copy.c_str());
}
