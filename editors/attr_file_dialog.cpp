// The file entries of the attribute popups ("Icon File...", "File
// Name..."): the Open dialog with the filters of the attribute type; the
// chosen name is stored when tracking ends.
#include <cstring>
#include <string>
#include <vector>

#include "editors/attr_menu_popup.h"
#include "editors/value_store.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_nav.h"
#include "model/value_text.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"

namespace {

constexpr int kMaxPairs = 18;
constexpr UINT kStoreText = 0x0401;

// String resource numbers of two comma-separated lists that are matched by position.
struct FilterIds {
  WORD patterns, descriptions;
};

FilterIds FiltersOf(WORD type, HITEM attr) {
  switch (type) {
    case itype::PictFile: return {21060, 21061};
    case itype::PictFile2: return {21058, 21059};
    case itype::DLLName: return {21062, 21063};
    case itype::IconFile: return {21067, 21068};
    case itype::ResFile:
      // A resource file attribute does not tell its kind, so the parent item's type selects the
      // filters.
      switch (ItemGetType(ItemParent(attr))) {
        case itype::ResBitmap: return {21073, 21074};
        case itype::ResCursor: return {21071, 21072};
        default: return {21067, 21068};
      }
    default: return {21069, 21070};
  }
}

// Empty parts in the middle are kept so that positions still match, but a trailing one is dropped:
// "a,,b" gives three parts and "a," gives one.
std::vector<std::string> Split(const char* text) {
  std::vector<std::string> parts;
  std::string cur;
  for (const char* p = text; *p; ++p) {
    if (*p == ',') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += *p;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// "description\0pattern\0...\0\0" from the two strings of the type.
std::string Filter(FilterIds ids) {
  char patterns[76] = {}, descriptions[151] = {};
  LoadString(tarn::ProgramInstance(), ids.patterns, patterns, sizeof patterns);
  LoadString(tarn::ProgramInstance(), ids.descriptions, descriptions, sizeof descriptions);
  std::vector<std::string> p = Split(patterns), d = Split(descriptions);
  std::string filter;
  // Stops at the shorter list, so a pattern without a description is left out.
  for (size_t i = 0; i < p.size() && i < d.size() && i < kMaxPairs; ++i) {
    filter += d[i];
    filter += '\0';
    filter += p[i];
    filter += '\0';
  }
  // The extra zero ends the list, as the Open dialog expects.
  filter += '\0';
  return filter;
}

bool HasDirectory(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

}  // namespace

// row must be an element of AttrMenuTable, because its index is computed from its address.
void AttrMenuFileDialog(const AttrMenuRow& row) {
  AttrPopupState& s = AttrPopup();
  HITEM attr = row.attrItem;
  int len = 0;
  LPCSTR t = ItemGetValueText(attr, row.type, FALSE, &len, nullptr);
  std::string current(t ? t : "", t ? static_cast<size_t>(len) : 0);
  if (current == "(none)") current.clear();
  // Decided from the old value, before the dialog overwrites the buffer.
  bool withPath = HasDirectory(current);
  char file[256] = {};
  std::strncpy(file, current.c_str(), sizeof file - 1);
  std::string filter = Filter(FiltersOf(row.type, attr));
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
  if (!GetOpenFileName(&ofn)) return;
  // Keeps the style of the old value: if that had no directory, C:\ICONS\APP.ICO with file offset
  // 9 is stored as APP.ICO.
  std::string chosen = withPath ? file : file + ofn.nFileOffset;
  HLOCAL text = AttrDupLocal(chosen.c_str());
  // The local handle travels in wParam and is not freed here; lParam carries the row index in its
  // low word and the outline in its high word.
  if (text)
    PostMessage(AttrMenuOwner(), kStoreText, text,
                MAKELPARAM(static_cast<WORD>(&row - AttrMenuTable), s.outline));
}
