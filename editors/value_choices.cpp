/*
 * Supplies the choices of a property line and fills its combo box. Choices that depend on
 * installed fonts or the application's formats are built into one shared array, which
 * AttrBuildChoices empties, refills and attaches to the grammar's list; the AttrChoice functions
 * then walk that list. Because the array is shared, built choices hold only until the next build.
 * AttrFillCombo ties this together for one outline, which it makes current for the duration.
 */
#include "editors/value_choices.h"

#include <cstring>
#include <string>

#include "editors/value_pictures.h"
#include "model/class_props.h"
#include "model/data_records.h"
#include "model/grammar/choice_lists.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_find.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/memory.h"
#include "model/outline.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "windows/ctl_class_lists.h"
#include "windows/font_lists.h"
#include "windows/fonts.h"
#include "windows/vbx_controls.h"
#include "windows/windows.h"

namespace {

// One slot more than the maximum leaves room for the closing entry with a null text.
ChoiceEntry builtArray[kBuiltChoiceMax + 1];
const char kClassDefaultText[] = "Class Default";
const char kDefaultText[] = "Default";

// Decides which texts must not be freed. The inherit marker is known by its address, the other two
// by their characters; Keep maps equal texts to the shared ones, so a copy never passes this test.
bool IsStaticText(const char* t) {
  return t == kChoiceInheritMarker || std::strcmp(t, kDefaultText) == 0 || std::strcmp(t, kClassDefaultText) == 0;
}

// A text the array owns (the three shared texts stay shared).
const char* Keep(const char* text) {
  if (IsStaticText(text)) return std::strcmp(text, kDefaultText) == 0 ? kDefaultText
                                 : text == kChoiceInheritMarker  ? kChoiceInheritMarker
                                                                 : kClassDefaultText;
  size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemAllocFar(static_cast<DWORD>(n)));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// Appends to the shared array and writes a new end after each entry, so the array can be walked at
// any moment. Add answers false only when the array is full; a text that could not be copied is
// skipped and filling goes on.
struct Filler {
  int n = 0;
  bool Add(const char* text, WORD value) {
    if (n >= kBuiltChoiceMax) return false;
    const char* kept = Keep(text);
    if (!kept) return true;  // left out
    builtArray[n++] = {kept, value};
    builtArray[n] = {nullptr, 0};
    return true;
  }
  bool Full() const { return n >= kBuiltChoiceMax; }
};

void BuildFontNames(Filler& f) {
  HGLOBAL block = FrmEnumFontNames(FONT_GetScreen);
  if (!block) return;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
  // The block starts with a two-byte count, low byte first, followed by names of fixed width. A
  // failed lock counts as no names.
  int count = p ? p[0] | (p[1] << 8) : 0;
  for (int i = 0; i < count && !f.Full(); ++i) {
    // The extra zero byte ends a name that fills its whole field.
    char face[WND_FACE_BYTES + 1] = {};
    std::memcpy(face, p + 2 + i * WND_FACE_BYTES, WND_FACE_BYTES);
    // Font values start at 2, so the first face gets 2 and the third gets 4.
    f.Add(face, static_cast<WORD>(i + 2));
  }
  GlobalUnlock(block);
  GlobalFree(block);
}

WORD FaceTypeOfSizeList(int list) {
  switch (list) {
    case 36: return itype::FontName;
    case 49: return itype::FontNameCDefs;
    default: return itype::FontNameTDefs;
  }
}

void BuildFontSizes(Filler& f, int list, HITEM item, WORD type) {
  HITEM owner = AttrOwnerOf(item, type);
  WORD faceType = FaceTypeOfSizeList(list);
  std::string face;
  // A list value of 1 counts as no face of its own, which leaves face empty for the fallbacks
  // below.
  if (ItemPropList(owner, faceType) != 1) face = ItemPropText(owner, faceType);
  bool defaults = false;
  if (face.empty() && list == 36) {
    // The face in force: the defaults of the owner's window type, then of
    // the enclosing windows.
    for (HITEM w = owner; w && face.empty(); w = ItemParent(w)) {
      if (!ItemIsWindowItem(w) && !ItemIsClassDef(w)) continue;
      WndFontSpec font{};
      FrmGetTypeFont(OutlCurrentIndex(), ItemGetType(w), &font);
      face = font.face;
    }
  } else if (face.empty() && list == 49) {
    defaults = true;
  }
  // The last resort is the face a fresh display context holds. For list 49 this result goes
  // unused, since defaults selects the standard sizes.
  if (face.empty()) {
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    char buffer[WND_FACE_BYTES] = {};
    if (dc) {
      GetTextFace(dc, sizeof buffer, buffer);
      DeleteDC(dc);
    }
    face = buffer;
  }
  HGLOBAL block = defaults ? WndNewSizeList() : FrmEnumFontSizes(FONT_GetScreen, face.c_str());
  // If the face yields no size block, the standard sizes stand in.
  if (!block) block = WndNewSizeList();
  if (!block) return;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
  int count = p ? p[0] | (p[1] << 8) : 0;
  for (int i = 0; i < count && !f.Full(); ++i) {
    const BYTE* e = p + 2 + i * WND_SIZE_ENTRY_BYTES;
    // The size is the entry's first two bytes, low byte first, and serves as both text and value:
    // bytes 12 and 0 give "12" with value 12.
    WORD size = static_cast<WORD>(e[0] | (e[1] << 8));
    f.Add(std::to_string(size).c_str(), size);
  }
  GlobalUnlock(block);
  GlobalFree(block);
}

struct BuiltFormat {
  const char* text;
  WORD value;
  WORD typeMask;  // bit 1 << data type
};
constexpr WORD kAllTypes = 0xFFFF;
// This is Currency's value in kFormats, not a type mask like the constants below it.
constexpr WORD kCurrency = 1;
constexpr WORD kNumber = 1 << 2, kDate = 1 << 1, kStrings = (1 << 4) | (1 << 6);
const BuiltFormat kFormats[] = {
    {"Unformatted", 0, kAllTypes}, {"Currency", 1, kNumber}, {"Date", 2, kDate},       {"DateTime", 3, kDate},
    {"Decimal", 4, kNumber},       {"Invisible", 5, kAllTypes}, {"Lowercase", 8, kStrings}, {"Percentage", 6, kNumber},
    {"Time", 7, kDate},            {"Uppercase", 9, kStrings},
};

void BuildFormats(Filler& f, int list, HITEM item) {
  // The marker must be first, because ShowHeader and AttrChoiceFirst look for it only in slot 0.
  f.Add(kChoiceInheritMarker, kChoiceInherited);
  HITEM owner = AttrFormatOwner(item);
  WORD dataType = owner ? AttrFormatDataType(owner) : 0;
  HITEM formats = ItemFindByTypePath(0, itype::Application, itype::Globals, itype::Formats);
  // Named formats are numbered from 21 in outline order, above the built-in values 0 to 9.
  WORD value = 21;
  for (HITEM c = formats ? ItemFirstChild(formats) : 0; c && !f.Full(); c = ItemNextSibling(c)) {
    WORD t = ItemGetType(c);
    // List 64 takes input masks whatever the data type; otherwise number formats go with data type
    // 2 and date formats with 1.
    bool wanted = list == 64 ? t == itype::InputMaskFormat
                             : (t == itype::NumberFormat && dataType == 2) || (t == itype::DateTimeFormat && dataType == 1);
    if (!wanted) continue;
    std::string text = ItemPropText(c, kOwnTypeProperty);
    if (text.empty()) continue;
    f.Add(text.c_str(), value++);
  }
  if (!dataType) return;
  for (const BuiltFormat& b : kFormats) {
    if (f.Full()) break;
    // An input mask list gets only "Unformatted" from the built-in formats.
    if (list == 64 && b.value != 0) continue;
    // Data type 1 tests bit 2, which leaves Unformatted, Date, DateTime, Invisible and Time.
    if (!(b.typeMask & (1 << dataType))) continue;
    // Currency's number is also that of the list's empty entry, which every
    // new Format holds: it is offered like the named formats, so that
    // choosing it stores its name.
    f.Add(b.text, b.value == kCurrency ? value++ : b.value);
  }
}

// The header of a list with "Class Default": shown when the item takes
// part in class inheritance.
void ShowHeader(int list, HITEM item, WORD type) {
  if (!ItemChoiceListIsSimple(list)) return;
  HITEM owner = AttrOwnerOf(item, type);
  BOOL on = owner && ItemInheritsProperty(owner, type);
  // A built list changes its header in place; both texts are shared ones, so nothing has to be
  // freed or allocated.
  if (ItemChoiceListIsBuilt(list)) {
    if (builtArray[0].text && builtArray[0].value == kChoiceInherited)
      builtArray[0].text = on ? kClassDefaultText : kChoiceInheritMarker;
    return;
  }
  ItemChoiceShowClassDefault(list, on);
}

}  // namespace

// Null until the first build or release; AttrFreeBuiltChoices does nothing before then.
ChoiceEntry* attrBuiltChoices = nullptr;

// Clears each slot up to the end mark, so a second call finds the first slot empty and frees
// nothing twice.
void AttrFreeBuiltChoices() {
  if (!attrBuiltChoices) return;
  for (ChoiceEntry* e = attrBuiltChoices; e->text; ++e) {
    if (!IsStaticText(e->text)) MemFarFree(const_cast<char*>(e->text));
    e->text = nullptr;
    e->value = 0;
  }
}

void AttrReleaseBuiltChoices() {
  // Set here so that the clearing below works even if nothing was ever built.
  attrBuiltChoices = builtArray;
  AttrFreeBuiltChoices();
  // Detaches only lists that still point to this array.
  for (int list : {29, 35, 36, 64})
    if (ItemBuiltChoiceList(list) && ItemBuiltChoiceList(list)->list == builtArray) ItemChoiceAttachBuilt(list, nullptr);
}

// attrItem may be the property's own line or already its owner. Only in the first case is the
// parent taken, and a line without a parent stands for itself.
HITEM AttrOwnerOf(HITEM attrItem, WORD type) {
  if (!attrItem) return 0;
  if (type == kOwnTypeProperty || ItemGetType(attrItem) != type) return attrItem;
  HITEM parent = ItemParent(attrItem);
  return parent ? parent : attrItem;
}

WORD AttrCurrentWord(HITEM attrItem, WORD type) { return ItemPropList(AttrOwnerOf(attrItem, type), type); }

HITEM AttrFormatOwner(HITEM item) {
  for (HITEM h = item; h; h = ItemParent(h)) {
    if (ItemIsWindowItem(h) || ItemIsClassDef(h) || ItemIsClassChildRef(h)) return h;
    if (ItemIsContentsObjectOfClass(h)) return h;
  }
  return 0;
}

// Answers 0 when the owner has no data type, which makes BuildFormats omit the built-in formats. A
// combo box always counts as type 4, one of the two types in kStrings.
WORD AttrFormatDataType(HITEM owner) {
  if (ItemGetType(owner) == itype::ComboBox) return 4;
  if (!ItemHoldsProperty(owner, itype::DataType)) return 0;
  return ItemPropList(owner, itype::DataType);
}

void AttrBuildChoices(HITEM item, WORD type) {
  if (!item) return;
  if (type == kOwnTypeProperty) type = ItemGetType(item);
  int list = ItemTypeChoiceList(type);
  if (!ItemChoiceListIsBuilt(list)) {
    ShowHeader(list, item, type);
    return;
  }
  attrBuiltChoices = builtArray;
  // Must come before filling: Filler starts again at slot 0 and would overwrite the owned texts
  // without freeing them. It also leaves an ended list if the builder adds nothing.
  AttrFreeBuiltChoices();
  Filler f;
  switch (list) {
    case 35: case 44: case 48: BuildFontNames(f); break;
    case 36: case 45: case 49: BuildFontSizes(f, list, item, type); break;
    default: BuildFormats(f, list, item); break;
  }
  ItemChoiceAttachBuilt(list, builtArray);
  if (list == 29 || list == 35 || list == 36 || list == 64) ShowHeader(list, item, type);
}

// A leading inherit marker is skipped, but a header changed to "Class Default" is shown as a
// choice.
const ChoiceEntry* AttrChoiceFirst(int list) {
  // A list built as a whole; the font lists reach theirs through a link.
  if (BuiltChoiceList* b = ItemBuiltChoiceList(list))
    if (b->id == list) return b->list[0].text == kChoiceInheritMarker ? ItemChoiceListFollow(b->list) : b->list;
  return ItemChoiceList(list);
}

const ChoiceEntry* AttrChoiceNext(const ChoiceEntry* e) { return ItemChoiceListFollow(const_cast<ChoiceEntry*>(e)); }

const ChoiceEntry* AttrChoiceOfValue(int list, WORD value) {
  for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e); e = AttrChoiceNext(e))
    if (e->value == value) return e;
  return nullptr;
}

void AttrFillCombo(WORD outline, HITEM item, WORD type, HWND combo, HWND edit) {
  WORD saved = OutlCurrentIndex();
  OutlMakeCurrent(outline);
  // Has to run before the loops below, which read the list it builds and the header it sets.
  AttrBuildChoices(item, type);
  int len = 0;
  BOOL classDefault = FALSE;
  std::string current = ItemDisplayText(item, type, FALSE, &len, &classDefault);
  // Cuts the text to the length reported through len.
  current.resize(static_cast<size_t>(len));
  // A Number field's pictures are shown with the country's separators.
  bool pictures = AttrIsNumberPicture(outline, item, type);
  if (pictures) current = AttrPictureShown(current);
  SetWindowText(combo, current.c_str());
  SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 0x7FFF));
  int list = ItemTypeChoiceList(type);
  // MSWinClass has no choice list to show; -1 sends it to the branch that asks the control's
  // library.
  if (type == itype::MSWinClass) list = -1;
  switch (list) {
    case -1: {
      // The window classes of the control's library.
      HITEM control = AttrOwnerOf(item, type);
      if (VbxIsVbxItem(outline, control)) {
        VbxFillClassNames(outline, control, combo);
      } else {
        char file[261] = {};
        HINSTANCE module = CtlGetDllName(outline, control, file, sizeof file);
        // By Windows convention a module value below 32 is an error code, so no classes are added
        // then.
        if (module >= 32) CtlAddModuleClasses(module, combo, CB_ADDSTRING);
      }
      break;
    }
    case 0: case 4: case 33: case 42: case 66:
      for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e); e = AttrChoiceNext(e)) {
        // For example, a current value found in the list adds no extra line at the value-0 entry,
        // while one that is missing from it appears there as typed.
        if (e->value) {
          SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e->text));
        } else if (!current.empty() && !AttrChoiceOfValue(list, AttrCurrentWord(item, type))) {
          // The value-0 entry stands for the value typed; it shows the current one.
          SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current.c_str()));
        }
      }
      break;
    case 29: case 35: case 44: case 48: case 64:
      for (const ChoiceEntry* e = AttrChoiceFirst(list); !ItemChoiceIsEnd(e); e = AttrChoiceNext(e)) {
        std::string text = pictures ? AttrPictureShown(e->text) : std::string(e->text);
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      }
      break;
    default: break;
  }
  // Sending the message lets the edit field react as if focused; it does not move the input focus.
  if (edit) SendMessage(edit, WM_SETFOCUS, 0, 0);
  // Puts back the caller's outline, since the switch above would otherwise outlast this call.
  OutlRestoreCurrent(saved);
}
