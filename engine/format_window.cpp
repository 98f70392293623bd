// Which format a data window keeps: its stored indexes, its pictures and
// its country settings.
#include <cstring>

#include "engine/formats.h"
#include "engine/run_query_columns.h"
#include "model/attr_cache.h"
#include "model/data_records.h"
#include "model/formats.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "model/window_maps.h"
#include "windows/field_formats.h"

namespace {

// Stands in until services are installed, so callers can call through the pointer without a null
// test. Every entry answers that there is nothing.
const FmtWindowServices kNone = {
    [](HWND, WORD) { return 0; },
    [](HWND) -> const BYTE* { return nullptr; },
    [](HWND) -> BOOL { return FALSE; },
    [](HWND, LPSTR, WORD) -> BOOL { return FALSE; },
};
const FmtWindowServices* services = &kNone;

bool KeepsAttribute(HWND window, WORD attribute) {
  // A query table's columns have no items; their query gave them their format.
  if (RunIsQueryTableWindow(GetParent(window))) return true;
  WORD type = ItemGetType(ItemOfWindow(window));
  if (type == itype::Field || type == itype::TableColumn || type == itype::SpinField) return true;
  // A combo box keeps an Input Mask but no Format, so its Format index is always 0.
  return type == itype::ComboBox && attribute == kAttrInputMask;
}

// The raw index: 0 and up is a predefined format, -1 the item's own picture text, and anything
// lower a picture kept by the outline under that negative number.
int StoredIndex(HWND window, WORD attribute) {
  if (!window || !KeepsAttribute(window, attribute)) return 0;
  return services->propertyWord(window, attribute);
}

// The picture text of a stored index: the item's own attribute text, or
// the outline's picture under that number.
BOOL PictureOf(HWND window, int index, LPSTR buffer, WORD attribute) {
  buffer[0] = 0;
  if (index == FMT_Picture) return ItemGetChildText(ItemOfWindow(window), attribute, buffer, kPictureBytes) > 0;
  if (index < FMT_Picture) return OutlFindFormatByIndex(index, buffer, kPictureBytes);
  return FALSE;
}

}  // namespace

// Keeps the pointer, not a copy, so the table must outlive its use. Null puts the empty services
// back.
void FmtSetWindowServices(const FmtWindowServices* s) { services = s ? s : &kNone; }

// Folds every negative index into FMT_Picture: a stored -5 answers -1.
int RunGetFormatIndex(HWND window, WORD attribute) {
  int index = StoredIndex(window, attribute);
  return index < 0 ? FMT_Picture : index;
}

// Reads the raw index again, because RunGetFormatIndex has lost the number that PictureOf needs to
// find an outline picture.
BOOL RunGetWindowFormat(HWND window, LPSTR buffer, WORD attribute) {
  buffer[0] = 0;
  int index = StoredIndex(window, attribute);
  return index < 0 && PictureOf(window, index, buffer, attribute);
}

// A query column's answer is final: if its format text is empty the result is FALSE, and the item
// is not consulted.
BOOL RunGetItemFormatText(HWND window, LPSTR buffer, WORD attribute) {
  buffer[0] = 0;
  if (services->queryColumnFormat(window, buffer, kPictureBytes)) return buffer[0] != 0;
  return ItemGetChildText(ItemOfWindow(window), attribute, buffer, kPictureBytes) > 0;
}

// Resets the whole record first, so nothing of an earlier field survives. With no window the
// country stays null, which the conversions take as the default country.
void FmtFieldFormatOf(HWND window, BOOL fromItem, FieldFormat* f) {
  *f = FieldFormat{};
  if (!window) return;
  f->country = services->formatData(window);
  // A field of the default profile formats by the system's country settings.
  if (!f->country) f->country = FmtGetNumFormatParams();
  f->stringField = services->isStringField(window);
  if (fromItem) {
    char text[kPictureBytes];
    if (services->queryColumnFormat(window, text, sizeof text)) {
      // A query column has only a picture text or nothing, so no predefined index can come from
      // here.
      f->format = text[0] ? FMT_Picture : FMT_Unformatted;
      std::strcpy(f->picture, text);
    } else {
      WORD choice = ItemAttrCacheGetText(OutlCurrentIndex(), ItemOfWindow(window), kAttrFormat, text, sizeof text);
      // A negative answer means that the attribute is no predefined choice, so the text just read
      // is taken as the picture. Both buffers hold kPictureBytes, so the copy fits.
      int predefined = WndStoredFormatChoice(choice, text, FALSE);
      f->format = predefined >= 0 ? predefined : static_cast<int>(FMT_Picture);
      if (f->format == FMT_Picture) std::strcpy(f->picture, text);
    }
  } else {
    f->format = RunGetFormatIndex(window, kAttrFormat);
    if (f->format == FMT_Picture) RunGetWindowFormat(window, f->picture, kAttrFormat);
  }
  // The mask comes from the stored index even when fromItem is set. Any index that is not a
  // picture counts as no mask.
  f->mask = RunGetFormatIndex(window, kAttrInputMask) == FMT_Picture ? FMT_Picture : FMT_Unformatted;
  if (f->mask == FMT_Picture) RunGetWindowFormat(window, f->maskPicture, kAttrInputMask);
}
