/*
 * Answers the questions the library code asks about outline items: which library an item belongs
 * to, what a selector selects, and whether a file is already included. The answers come from
 * walking up through parents or along the children of the Libraries section, comparing texts
 * without case. It also owns the flag list and the batch record of a refresh, both function-local
 * statics that last for the whole run, so flags stay until they are dropped.
 */
#include <cctype>
#include <cstring>

#include "editors/include_internal.h"
#include "editors/include_libs.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_find.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"

namespace {

// Which section or object each selector of a Select From item selects.
const IncSelector kSelectors[] = {
    {itype::IncDialogBox, itype::DialogBox, true},
    {itype::IncFormWindow, itype::FormWindow, true},
    {itype::IncTableWindow, itype::TableWindow, true},
    {itype::IncMDIWindow, itype::MDIWindow, true},
    {itype::IncExtFunctions, itype::ExtFunctions, false},
    {itype::IncConstants, itype::Constants, false},
    {itype::IncResources, itype::Resources, false},
    {itype::IncVariables, itype::Variables, false},
    {itype::IncIntFunction, itype::IntFunName, true},
    {itype::IncClassDefines, itype::ClassDefines, false},
    {itype::IncFormats, itype::Formats, false},
    {itype::IncNamedPopupMenuList, itype::NamedPopupMenuList, false},
};

}  // namespace

const IncSelector* IncSelectorFor(WORD selectorType) {
  for (const IncSelector& s : kSelectors)
    if (s.selector == selectorType) return &s;
  return nullptr;
}

// The reverse lookup, from the selected type to its selector; null when no selector covers the
// type.
const IncSelector* IncSelectorSelecting(WORD type) {
  for (const IncSelector& s : kSelectors)
    if (s.selects == type) return &s;
  return nullptr;
}

namespace inc {

std::string Text(HITEM item) {
  int len = 0;
  LPCSTR t = item ? ItemGetValueText(item, kOwnTypeProperty, FALSE, &len, nullptr) : nullptr;
  // Built from the reported length rather than up to a terminator; no item or no value gives an
  // empty string.
  return t && len > 0 ? std::string(t, static_cast<size_t>(len)) : std::string();
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts matter: tolower is undefined for negative values, which characters above 127 have
  // where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool IsLibraryType(WORD type) {
  return type == itype::IncludeFile || type == itype::DBInclude || type == itype::SelectInclude;
}

HITEM ApplicationItem() { return ItemFindByTypePath(0, itype::Application); }

HITEM Section(WORD type) { return ItemFindChildOfType(ApplicationItem(), type, FALSE); }

HITEM GlobalsChild(HITEM globals, WORD type) { return globals ? ItemFindChildOfType(globals, type, FALSE) : 0; }

std::string ApplicationFile() {
  WORD app = OutlApplicationIndex();
  BYTE* hdr = app ? OutlHeaderOf(app) : nullptr;
  if (!hdr) return "";
  const char* path = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  // The path field is read for at most 128 bytes, so one that fills it without a terminator does
  // not run on.
  return std::string(path, strnlen(path, 128));
}

std::string FilePart(const std::string& path) {
  // C:\APPS\MAIN.APP gives MAIN.APP, and the colon also handles C:MAIN.APP; a bare name comes back
  // unchanged.
  size_t at = path.find_last_of("\\/:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::vector<LibFlag>& LibFlags() {
  static std::vector<LibFlag> flags;
  return flags;
}

WORD FlagsOf(HITEM library) {
  for (const LibFlag& f : LibFlags())
    if (f.library == library) return f.flags;
  return 0;
}

void SetFlags(HITEM library, WORD flags) {
  for (LibFlag& f : LibFlags())
    if (f.library == library) {
      // Flags add up: setting kFlagSkip (2) on a library that has kFlagNested (1) leaves 3.
      // Clearing takes DropFlags, which removes the whole entry.
      f.flags |= flags;
      return;
    }
  LibFlags().push_back({library, flags});
}

void DropFlags(HITEM library) {
  auto& all = LibFlags();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].library == library) {
      // SetFlags keeps a single entry per library, so the first match is enough; the loop must end
      // here because erasing shifts the entries.
      all.erase(all.begin() + static_cast<long>(i));
      return;
    }
}

Batch& CurrentBatch() {
  static Batch batch;
  return batch;
}

}  // namespace inc

// The origin is recorded in a DK_INCLUDEHITEM attribute that may sit on an ancestor, so the walk
// climbs to the nearest item that has one. Items not flagged as included give 0 at once.
HITEM IncLibraryOf(HITEM item) {
  if (!item || !ItemIsIncluded(item)) return 0;
  for (HITEM h = item; h; h = ItemParent(h)) {
    if (ItemHasAttrRecord(h, DK_INCLUDEHITEM)) {
      BYTE record[4] = {};
      ItemGetAttr(h, DK_INCLUDEHITEM, record, sizeof record);
      return tarn::get32(record);
    }
  }
  return 0;
}

HITEM IncLibraryItemOf(HITEM item) {
  // The walk starts with the item itself, so a library item is its own answer.
  for (HITEM h = item; h; h = ItemParent(h))
    if (inc::IsLibraryType(ItemGetType(h))) return h;
  return 0;
}

BOOL IncIsIncludedOrLibrary(HITEM item) {
  return item && (ItemIsIncluded(item) || IncLibraryItemOf(item) != 0);
}

namespace inc {

bool IncludedWhole(const std::string& name) {
  if (name.empty()) return false;
  std::string own = FilePart(ApplicationFile());
  // The application's own file is matched by name without directory, so a file of that name
  // elsewhere counts too. Include File items below are matched by their full text.
  if (!own.empty() && SameText(FilePart(name), own)) return true;
  for (HITEM h = ItemFirstChild(Section(itype::Libraries)); h; h = ItemNextSibling(h))
    if (ItemGetType(h) == itype::IncludeFile && SameText(Text(h), name)) return true;
  return false;
}

}  // namespace inc

// TRUE with *selectInclude still 0 means included whole; TRUE with an item means that Select From
// item already uses the file. Whole inclusion is tested first and wins when both hold.
BOOL IncFileIsIncluded(LPCSTR fileName, HITEM* selectInclude) {
  if (selectInclude) *selectInclude = 0;
  std::string name = fileName ? fileName : "";
  if (inc::IncludedWhole(name)) return TRUE;
  for (HITEM h = ItemFirstChild(inc::Section(itype::Libraries)); h; h = ItemNextSibling(h)) {
    if (ItemGetType(h) == itype::SelectInclude && inc::SameText(inc::Text(h), name)) {
      if (selectInclude) *selectInclude = h;
      return TRUE;
    }
  }
  return FALSE;
}
