#include "windows/field_formats.h"

#include "model/attr_cache.h"
#include "model/formats.h"
#include "model/outline.h"
#include "model/type_info.h"
#include "platform/kernel/strings.h"
#include "windows/item_attrs.h"
#include "windows/prop_block.h"
#include "windows/run_hooks.h"

namespace {

constexpr WORD kLastPredefined = 19;
// The value of the format lists' own entry "", the grammar's default.
constexpr WORD kEmptyEntry = 1;

// The predefined formats by their names, for a value stored as text.
const char* const kFormatNames[] = {"Unformatted", "Currency", "Date", "DateTime", "Decimal",
                                    "Invisible", "Percentage", "Time", "Lowercase", "Uppercase"};

int PredefinedByName(LPCSTR text, bool mask) {
  int count = mask ? 1 : static_cast<int>(sizeof kFormatNames / sizeof kFormatNames[0]);
  for (int i = 0; i < count; ++i)
    if (!lstrcmpi(text, kFormatNames[i])) return i;
  return -1;
}

}  // namespace

BOOL WndSetFieldFormat(HWND window, int value, WORD dataType, DWORD attribute) {
  const WndRunHooks& h = WndGetRunHooks();
  if (h.setFormat) return h.setFormat(window, value, dataType, attribute);
  return WndSetFieldFormatWords(window, value, dataType, attribute);
}

int WndStoredFormatChoice(WORD choice, LPCSTR text, BOOL mask) {
  bool named = text && text[0];
  // The empty entry shares its number with Currency, which is therefore
  // stored by its name; what a choice means never depends on which list
  // is attached at the time.
  if (choice == kEmptyEntry && !named) return 0;
  if (choice <= kLastPredefined && choice != kEmptyEntry) return choice;
  return named ? PredefinedByName(text, mask) : 0;
}

void WndApplyFormat(WORD outline, HITEM item, HWND window, WORD dataType, WORD attribute) {
  char text[256];
  WORD choice = ItemAttrCacheGetText(outline, item, attribute, text, sizeof text);
  bool mask = attribute == itype::InputMask;
  int predefined = WndStoredFormatChoice(choice, text, mask);
  if (predefined >= 0) {
    WndSetFieldFormat(window, predefined, dataType, attribute | WND_FORMAT_PREDEFINED);
  } else {
    int number = text[0] ? OutlCall(outline, OutlFindFormatByName, static_cast<LPCSTR>(text)) : 0;
    WndSetFieldFormat(window, number, 0, attribute);
  }
  if (!mask) WndSetFieldFormat(window, OutlCall(outline, WndAttrChoice, item, itype::Country), dataType, WND_FORMAT_COUNTRY);
}

int WndGetFieldFormat(HWND window, WORD attribute) {
  if (attribute == itype::Format) return static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_FORMAT));
  if (attribute == itype::InputMask) return static_cast<SHORT>(WndGetPropWordAt(window, WND_EXT_INPUT_MASK));
  return 0;
}

WORD WndGetFieldProfile(HWND window) { return WndGetPropWordAt(window, WND_EXT_PROFILE); }
