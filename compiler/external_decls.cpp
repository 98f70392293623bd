/*
 * Finds the export ordinal of each external function and describes its structure parameters as
 * slots. The phase compares library file times first, then declares the functions library by
 * library, and marks the libraries as resolved only at the end. One State passes through all of
 * it: it carries an error and its item up to the caller that reports them, and it keeps the export
 * names read last, so that functions of one library can share a single reading.
 */
#include "model/grammar/data_kinds.h"
#include "platform/kernel/msgbox.h"
#include "compiler/external_decls.h"

#include <sys/stat.h>

#include <vector>

#include "compiler/compile_statements.h"
#include "compiler/compile_support.h"
#include "compiler/compiler.h"
#include "compiler/library_files.h"
#include "compiler/outline_sections.h"
#include "compiler/storage_layout.h"
#include "model/data_records.h"
#include "model/item_flags.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/status_box_hooks.h"
#include "platform/kernel/bytes.h"

namespace {

constexpr WORD kExtFunctions = 81, kExtFunName = 82, kLibraryName = 145, kExportOrdinal = 77, kExtParameters = 86,
               kStruct = 441, kStructPointer = 442, kNestedStruct = 453;
constexpr BYTE kCharArray = 59;
constexpr UINT kOrdinalMissing = 3117, kFunctionNotFound = 3163, kLibraryNotFound = 3200, kEmptyStruct = 3303,
               kBadStringLength = 3543, kNoFunctionName = 3306, kNoLibraryName = 3307;

struct State {
  UINT error = 0;
  HITEM item = 0;
  // The library that names belongs to. It is set to 0 before a reading and filled in only after
  // success, so names from a failed reading are never taken for a library's list.
  HITEM loadedLibrary = 0;
  std::vector<ExportName> names;
  BOOL Fail(HITEM at, UINT id) {
    error = id;
    item = at;
    return FALSE;
  }
};

std::string LibraryFile(HITEM library) { return CmpLibraryPath(CmpItemText(library), CmpApplicationFolder()); }

BOOL ResolveByName(HITEM library, HITEM function, HITEM ordinal, State* st) {
  // With all three flags set the search is skipped and the ordinal stored earlier stands. One
  // clear flag is enough to search again, as when CmpCheckLibraryTime has seen a newer file.
  if (ItemGetFlag0100(library) && ItemGetFlag0100(function) && ItemGetFlag0100(ordinal)) return TRUE;
  std::string name = CmpItemText(function);
  // Only the first word counts: "Beep old" is looked up as "Beep". A text that starts with a blank
  // gives an empty name and fails below.
  name = name.substr(0, name.find_first_of(" \t"));
  if (name.empty()) return st->Fail(function, kNoFunctionName);
  if (CmpItemText(library).empty()) return st->Fail(library, kNoLibraryName);
  if (library != st->loadedLibrary || st->names.empty()) {
    st->names.clear();
    st->loadedLibrary = 0;
    std::string path = LibraryFile(library);
    if (path.empty()) return st->Fail(library, kLibraryNotFound);
    if (UINT id = CmpReadExportNames(path, &st->names)) return st->Fail(library, id);
    st->loadedLibrary = library;
  }
  WORD found = CmpFindExportOrdinal(st->names, name.c_str());
  if (found) {
    ItemSetFlag0100(function, TRUE);
    ItemSetFlag0100(ordinal, TRUE);
  }
  // Stored even when it is 0, so a failed search replaces an ordinal left by an earlier one.
  CmpStoreWord(ordinal, DK_ORDINAL, found);
  return found ? TRUE : st->Fail(function, kFunctionNotFound);
}

bool IsStructType(WORD t) { return t == kStruct || t == kStructPointer || t == kNestedStruct; }

// The members of a structure, nested structures counted in place.
BOOL Members(HITEM structure, std::vector<std::pair<HITEM, BYTE>>* members, State* st) {
  for (HITEM m = ItemFirstRealChild(structure); m; m = ItemNextRealSibling(m)) {
    if (IsStructType(ItemGetType(m))) {
      size_t before = members->size();
      if (!Members(m, members, st)) return FALSE;
      // Nested members join the same list, so an unchanged count means that the nested structure
      // held none.
      if (members->size() == before) return st->Fail(m, kEmptyStruct);
      continue;
    }
    BYTE length = 0;
    // Only character arrays carry a length; other members keep 0. The range is checked before the
    // narrowing to a byte, where 256 would turn into 0.
    if (ItemGetListValue(m, ItemGetType(m)) == kCharArray) {
      int n = ItemGetInt(m);
      if (n < 1 || n > 255) return st->Fail(m, kBadStringLength);
      length = static_cast<BYTE>(n);
    }
    members->push_back({m, length});
  }
  return TRUE;
}

// Each slot is a flags byte and a length byte. A plain parameter is one slot of zeros. A structure
// has one slot per member, the first marked 0x01 for kStruct or 0x02 for kStructPointer and the
// last 0x04. A plain parameter followed by a kStruct of one plain member and a 20-character array
// gives 00 00, 01 00, 04 14. A single member carries both marks, as 05 or 06.
BOOL Layout(HITEM function, std::vector<BYTE>* slots, BOOL* hasStructures, State* st) {
  *hasStructures = FALSE;
  for (HITEM p = ItemFirstRealChild(CmpChildOfType(function, kExtParameters)); p; p = ItemNextRealSibling(p)) {
    WORD t = ItemGetType(p);
    if (t != kStruct && t != kStructPointer) {
      slots->insert(slots->end(), {0, 0});
      continue;
    }
    *hasStructures = TRUE;
    std::vector<std::pair<HITEM, BYTE>> members;
    if (!Members(p, &members, st)) return FALSE;
    if (members.empty()) return st->Fail(p, kEmptyStruct);
    for (size_t i = 0; i < members.size(); ++i) {
      BYTE flags = 0;
      if (i == 0) flags |= t == kStruct ? 0x01 : 0x02;
      if (i + 1 == members.size()) flags |= 0x04;
      slots->insert(slots->end(), {flags, members[i].second});
    }
  }
  return TRUE;
}

BOOL DeclareFunction(HITEM library, HITEM function, State* st) {
  HITEM ordinal = CmpChildOfType(function, kExportOrdinal);
  if (!ordinal) return st->Fail(function, kOrdinalMissing);
  // A written ordinal takes precedence, and the library's export names are then not needed.
  if (ItemGetInt(ordinal) == 0) {
    if (!ResolveByName(library, function, ordinal, st)) return FALSE;
    // The stored ordinal is read back because ResolveByName also succeeds without searching, when
    // the flags are set.
    BYTE found[2] = {};
    ItemGetAttr(ordinal, DK_ORDINAL, found, 2);
    if (tarn::get16(found) == 0) return st->Fail(ordinal, kOrdinalMissing);
  }
  std::vector<BYTE> slots;
  BOOL structures = FALSE;
  if (!Layout(function, &slots, &structures, st)) return FALSE;
  // A layout left from an earlier compile must go once the function has no structures. DK_INT
  // holds the layout's size in bytes, not slots: three slots are stored as 6.
  if (!structures) {
    ItemRemoveAttr(OutlCurrentIndex(), function, DK_STRUCT);
    return CmpStoreWord(function, DK_INT, 0);
  }
  return ItemStoreAttr(function, DK_STRUCT, slots.data(), static_cast<WORD>(slots.size())) &&
         CmpStoreWord(function, DK_INT, static_cast<WORD>(slots.size()));
}

}  // namespace

std::string CmpApplicationFolder() {
  BYTE* hdr = OutlCurrentHeader();
  if (!hdr) return {};
  const char* path = reinterpret_cast<const char*>(hdr + ohdr::OpenFileRecord + 8);
  // The path is read for at most 128 bytes, so a field without a closing null is not overrun. A
  // path without a slash gives an empty folder.
  std::string p(path, strnlen(path, 128));
  size_t slash = p.find_last_of('/');
  return slash == std::string::npos ? std::string() : p.substr(0, slash);
}

BOOL CmpCheckLibraryTime(HITEM library) {
  std::string path = LibraryFile(library);
  struct stat st{};
  // A file that cannot be found is no error here; ResolveByName reports it if a name has to be
  // looked up.
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return TRUE;
  DWORD now = static_cast<DWORD>(st.st_mtime);
  DWORD seen = static_cast<DWORD>(ItemGetLong(library));
  // With 100 stored, a file time of 120 clears the flag and is stored, while 90 is stored and
  // leaves the flag alone.
  if (now > seen) ItemSetFlag0100(library, FALSE);
  if (now != seen) {
    BYTE b[4];
    tarn::put32(b, now);
    ItemStoreAttr(library, DK_LONG, b, 4);
  }
  return TRUE;
}

BOOL CmpStructLayout(HITEM function, BOOL fill, BYTE* buffer, int* slots, BOOL* hasStructures) {
  State st;
  std::vector<BYTE> layout;
  BOOL ok = Layout(function, &layout, hasStructures, &st);
  if (!ok) CmpReportError(st.item, 0, st.error);
  // The count is written on failure too, and then covers only the parameters laid out before the
  // error. To fill, the buffer must hold twice this many bytes.
  if (slots) *slots = static_cast<int>(layout.size() / 2);
  if (ok && fill && buffer) std::copy(layout.begin(), layout.end(), buffer);
  return ok;
}

BOOL CmpCompileExternals() {
  HITEM section = CmpGlobalSection(kExtFunctions);
  std::vector<HITEM> libraries;
  for (HITEM lib = ItemFirstRealChild(section); lib; lib = ItemNextRealSibling(lib))
    if (ItemGetType(lib) == kLibraryName) libraries.push_back(lib);
  // All times are compared before any function is declared, because ResolveByName relies on the
  // library's flag.
  for (HITEM lib : libraries)
    if (!CmpItemText(lib).empty()) CmpCheckLibraryTime(lib);
  State st;
  for (HITEM lib : libraries)
    for (HITEM f = ItemFirstRealChild(lib); f; f = ItemNextRealSibling(f)) {
      if (ItemGetType(f) != kExtFunName) continue;
      CmpBeginItem(f);  // moves the meter
      if (CmpCancelled()) return FALSE;
      if (!DeclareFunction(lib, f, &st)) return CmpFailAt(st.item, st.error);
    }
  // Reached only when every function was declared. An error or a cancel returns earlier, so a
  // library whose flag was clear is searched again by the next compile.
  for (HITEM lib : libraries) ItemSetFlag0100(lib, TRUE);
  return TRUE;
}
