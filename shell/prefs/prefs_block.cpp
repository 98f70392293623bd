/*
 * Keeps the designer preferences in one flat block of memory, addressed by key id through a table
 * of offsets. MaiPrefsLoad goes through that table and ReadField converts each profile value to
 * its stored form; the getters and setters then work on the block alone. A set value stays in
 * memory, since nothing here writes WIN.INI. The accessors allocate a missing block but do not
 * load it, so MaiPrefsLoad must run before they can answer the user's settings.
 */
#include "editors/editors.h"
#include "model/memory.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "shell/prefs/prefs.h"

LPBYTE MaiPrefs = nullptr;

namespace {

// Selects the conversion in ReadField and decides which accessors accept the field: Text and Font
// have a string, while Word, Seconds and Font have an integer.
enum class Field : BYTE { Text, Word, Font, Seconds };

struct BlockField {
  UINT keyId;
  WORD offset;
  WORD size;  // text bytes; 2 for a word
  Field kind;
};

// The fields in the order MaiPrefsLoad reads them; offsets are the block's
// layout. OutlineFont's face is a text field and its point size a word.
constexpr WORD kFontFace = 170, kFontSize = 210;
// Rows may stand in any order, but their bytes must not overlap: IncludePath fills 312 to 611,
// BreakColor takes 612 and 613, and IncludeEditor starts at 614. OutlineOptionsDelay at 846 ends
// the block at kMaiPrefsSize.
constexpr BlockField kFields[] = {
    {kPrefNewApp, 0, 128, Field::Text},
    {kPrefAppExtension, 128, 6, Field::Text},
    {kPrefAptExtension, 134, 6, Field::Text},
    {kPrefRunExtension, 140, 6, Field::Text},
    {kPrefExeExtension, 146, 6, Field::Text},
    {kPrefIconExtension, 152, 6, Field::Text},
    {kPrefResourceExtension, 158, 6, Field::Text},
    {kPrefLibraryExtension, 164, 6, Field::Text},
    {kPrefOutlineFont, kFontFace, 40, Field::Font},
    {kPrefSlowAnimateInterval, 212, 2, Field::Seconds},
    {kPrefIncludeCheck, 214, 2, Field::Word},
    {kPrefIncludeComments, 216, 2, Field::Word},
    {kPrefIncludedEnhancement, 218, 30, Field::Text},
    {kPrefBreakEnhancement, 248, 30, Field::Text},
    {kPrefCommentsEnhancement, 278, 30, Field::Text},
    {kPrefCommentsColor, 310, 2, Field::Word},
    {kPrefIncludedColor, 308, 2, Field::Word},
    {kPrefIncludePath, 312, 300, Field::Text},
    {kPrefIncludeEditor, 614, 200, Field::Text},
    {kPrefBreakColor, 612, 2, Field::Word},
    {kPrefGrid, 814, 2, Field::Word},
    {kPrefGridShow, 816, 2, Field::Word},
    {kPrefDesignScrollBars, 818, 2, Field::Word},
    {kPrefAutoSave, 820, 2, Field::Word},
    {kPrefShowDesignText, 822, 2, Field::Word},
    {kPrefWideToolPalette, 838, 2, Field::Word},
    {kPrefGridWidth, 842, 2, Field::Word},
    {kPrefGridHeight, 844, 2, Field::Word},
    {kPrefOutlineOptionsDelay, 846, 2, Field::Word},
    {kPrefOldAccelerators, 840, 2, Field::Word},
    {kPrefShowStatusBar, 824, 2, Field::Word},
    {kPrefShowToolBar, 826, 2, Field::Word},
    {kPrefCloseViewsWhenHideWindow, 830, 2, Field::Word},
    {kPrefOpenViewWhenShowWindow, 828, 2, Field::Word},
    {kPrefDesignWindowPinning, 834, 2, Field::Word},
    {kPrefShowTextInToolBars, 836, 2, Field::Word},
    {kPrefShowWindowWhenOpenView, 832, 2, Field::Word},
};

const BlockField* FieldOf(UINT keyId) {
  for (const BlockField& f : kFields)
    if (f.keyId == keyId) return &f;
  return nullptr;
}

// The word of an integer key: its own field, or OutlineFont's size.
int WordOffset(UINT keyId) {
  const BlockField* f = FieldOf(keyId);
  if (!f) return -1;
  switch (f->kind) {
    case Field::Word:
    case Field::Seconds: return f->offset;
    // The row's own offset, 170, is that of the face, so the size needs its separate place at 210.
    case Field::Font: return kFontSize;
    case Field::Text: return -1;
  }
  return -1;
}

void ReadField(const BlockField& f) {
  const PrefKey* key = PrefKeyById(f.keyId);
  char text[80];
  switch (f.kind) {
    case Field::Text:
      // Read straight into the block; the field's size bounds the text with its zero, so a long
      // value cannot run into the next field.
      EdcGetProfileString(f.keyId, key->defaultId, reinterpret_cast<LPSTR>(MaiPrefs + f.offset), f.size);
      break;
    case Field::Font: {
      int size = 0;
      EdcGetProfileString(f.keyId, key->defaultId, text, sizeof text);
      // "System,10" leaves "System" at 170 and 10 at 210; without a comma the size is 0.
      MaiParseFontSpec(text, reinterpret_cast<LPSTR>(MaiPrefs + kFontFace), f.size, &size);
      tarn::put16(MaiPrefs + kFontSize, static_cast<WORD>(size));
      break;
    }
    case Field::Seconds:
      EdcGetProfileString(f.keyId, key->defaultId, text, sizeof text);
      tarn::put16(MaiPrefs + f.offset, static_cast<WORD>(MaiParseSeconds(text)));
      break;
    case Field::Word:
      tarn::put16(MaiPrefs + f.offset, static_cast<WORD>(EdcGetProfileInt(f.keyId, key->defaultInt)));
      break;
  }
}

}  // namespace

BOOL MaiPrefsAlloc() {
  if (!MaiPrefs) MaiPrefs = static_cast<LPBYTE>(MemAllocFar(kMaiPrefsSize));
  return MaiPrefs != nullptr;
}

void MaiPrefsFree() {
  if (MaiPrefs) MemFarFree(MaiPrefs);
  MaiPrefs = nullptr;
}

BOOL MaiPrefsLoad(LPCSTR section) {
  // Comes before the section test, so a call for another section still leaves a block behind.
  if (!MaiPrefsAlloc()) return FALSE;
  if (section && lstrcmpi(section, MaiPrefsSection()) != 0) return FALSE;
  for (const BlockField& f : kFields) {
    ReadField(f);
    // Hands the path on as soon as it is read, so that each load also renews the search path for
    // includes.
    if (f.keyId == kPrefIncludePath) IncSetSearchPath(reinterpret_cast<LPCSTR>(MaiPrefs + f.offset));
  }
  return TRUE;
}

int MaiPrefGetInt(UINT keyId) {
  int offset = WordOffset(keyId);
  if (offset < 0 || !MaiPrefsAlloc()) return 0;
  return tarn::gets16(MaiPrefs + offset);
}

void MaiPrefSetInt(UINT keyId, int value) {
  int offset = WordOffset(keyId);
  if (offset < 0 || !MaiPrefsAlloc()) return;
  // Only the low 16 bits are kept: 65537 is stored as 1.
  tarn::put16(MaiPrefs + offset, static_cast<WORD>(value));
}

int EdcPrefFieldSize(UINT keyId) {
  const BlockField* f = FieldOf(keyId);
  if (!f || (f->kind != Field::Text && f->kind != Field::Font)) return 0;
  return f->size;
}

void MaiPrefGetString(UINT keyId, LPSTR out, int size) {
  int fieldSize = EdcPrefFieldSize(keyId);
  // An id without a text leaves out untouched, not emptied, so the caller must not read it then.
  if (fieldSize == 0 || size <= 0) return;
  if (size > fieldSize) size = fieldSize;
  if (!MaiPrefsAlloc()) {
    out[0] = 0;
    return;
  }
  // FieldOf cannot be null here, because a field size other than 0 means the row was found.
  lstrcpyn(out, reinterpret_cast<LPCSTR>(MaiPrefs + FieldOf(keyId)->offset), size);
}

void MaiPrefGetString(UINT keyId, LPSTR out) { MaiPrefGetString(keyId, out, EdcPrefFieldSize(keyId)); }
