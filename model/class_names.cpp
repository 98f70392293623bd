/*
 * Reads class names out of outline items and turns them back into class definition items, by text
 * or through a 4-byte item handle kept beside the name. A lookup by text tries a shared hash table
 * first and then walks the class definitions section in outline order, so it also works when no
 * table was built. ClsBuildNameTable fills the table on its first call and afterwards just adds a
 * reference. Each successful build therefore needs one ClsReleaseNameTable, and the last release
 * frees the chains.
 */
#include "model/class_names.h"

#include <cstring>

#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/memory.h"
#include "model/property_records.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"

namespace {

// Stops at the first zero byte or at len, whichever comes first, so a record without a terminator
// is not read past its end. The bytes 'A', 'b', 0, 'x' with len 4 give "Ab".
std::string TextOf(const BYTE* data, WORD len) {
  if (!data) return {};
  WORD n = 0;
  while (n < len && data[n]) ++n;
  return std::string(reinterpret_cast<const char*>(data), n);
}

// Chain entry in far memory: next entry (native pointer), HITEM, name.
constexpr size_t kNextAt = 0, kItemAt = sizeof(BYTE*), kNameAt = kItemAt + 4;

// lowest and highest bound the buckets in use. Their start values, 73 and -1, make the loop in
// FreeTable run zero times for an empty table.
struct NameTable {
  WORD refs = 0;
  WORD lowest = kClsNameBuckets;
  SHORT highest = -1;
  BYTE* buckets[kClsNameBuckets] = {};
};
// One table per program; its chain entries are far blocks.
NameTable tableStore;
NameTable* table = nullptr;

BYTE* NextOf(const BYTE* e) {
  BYTE* n;
  std::memcpy(&n, e + kNextAt, sizeof n);
  return n;
}

void FreeTable() {
  if (!table) return;
  for (int b = table->lowest; b <= table->highest && b < kClsNameBuckets; ++b)
    for (BYTE* e = table->buckets[b]; e;) {
      // The link lives inside the block, so it must be read before the block is freed.
      BYTE* next = NextOf(e);
      MemFarFree(e);
      e = next;
    }
  tableStore = NameTable{};
  table = nullptr;
}

// Fails only when the allocation does, and then leaves the table as it was.
bool AddEntry(HITEM cls, const std::string& name) {
  BYTE* e = static_cast<BYTE*>(MemAllocFar(static_cast<DWORD>(kNameAt + name.size() + 1)));
  if (!e) return false;
  BYTE* none = nullptr;
  std::memcpy(e + kNextAt, &none, sizeof none);
  tarn::put32(e + kItemAt, cls);
  std::memcpy(e + kNameAt, name.c_str(), name.size() + 1);
  WORD b = ClsNameBucket(name.c_str());
  if (b < table->lowest) table->lowest = b;
  if (static_cast<SHORT>(b) > table->highest) table->highest = static_cast<SHORT>(b);
  if (!table->buckets[b]) {
    table->buckets[b] = e;
    return true;
  }
  // New entries go to the tail of the chain. Of two classes with the same name, the earlier one in
  // outline order is thus met first, as in the plain walk of ClsFindClassByName.
  BYTE* last = table->buckets[b];
  while (BYTE* next = NextOf(last)) last = next;
  std::memcpy(last + kNextAt, &e, sizeof e);
  return true;
}

}  // namespace

std::string ClsOwnText(HITEM item) {
  WORD len = 0;
  BYTE* d = item ? ItemFindAttr(item, DK_TEXT, &len) : nullptr;
  return TextOf(d, len);
}

std::string ClsDefName(HITEM item) { return item && ItemTypeIsClassDef(ItemGetType(item)) ? ClsOwnText(item) : ""; }

std::string ClsClassNameOf(HITEM item) {
  if (!item) return {};
  WORD len = 0;
  if (ItemTypeHasDataField(ItemGetType(item), itype::ClassName)) {
    const BYTE* d = ItemFieldData(item, itype::ClassName, DK_TEXT, &len);
    return TextOf(d, len);
  }
  HITEM c = ItemFindChildOfType(item, itype::ClassName, FALSE);
  return c ? ClsOwnText(c) : std::string();
}

HITEM ClsClassDefinesSection() {
  return ItemFindByTypePath(0, itype::Application, itype::Globals, itype::ClassDefines);
}

HITEM ClsClassOf(HITEM item, BOOL byName) {
  if (!item) return 0;
  if (byName) {
    std::string name = ClsClassNameOf(item);
    return name.empty() ? 0 : ClsFindClassByName(name.c_str());
  }
  WORD len = 0;
  BYTE* d = ItemTypeHasDataField(ItemGetType(item), itype::ClassName)
                ? ItemFieldData(item, itype::ClassName, DK_HITEM, &len)
                : ItemFindAttrOfType(ItemFindChildOfType(item, itype::ClassName, FALSE), kOwnTypeProperty, DK_HITEM, &len);
  // A handle record counts only when it is exactly 4 bytes long; any other length answers 0, as a
  // missing record does.
  return d && len == 4 ? tarn::get32(d) : 0;
}

HITEM ClsBaseOf(HITEM ref, BOOL byName) {
  if (!ref) return 0;
  if (byName) {
    std::string name = ClsOwnText(ref);
    return name.empty() ? 0 : ClsFindClassByName(name.c_str());
  }
  WORD len = 0;
  BYTE* d = ItemFindAttr(ref, DK_HITEM, &len);
  return d && len == 4 ? tarn::get32(d) : 0;
}

HITEM ClsFirstBaseRef(HITEM classDef) {
  if (!classDef) return 0;
  // The first DerivedFrom section decides: when it has no real child the answer is 0, and later
  // sections are not looked at.
  for (HITEM c = ItemFirstChild(classDef); c; c = ItemNextSibling(c))
    if (ItemGetType(c) == itype::DerivedFrom) return ItemFirstRealChild(c);
  return 0;
}

HITEM ClsBaseOfType(HITEM classDef, HITEM ref) {
  HITEM base = ClsBaseOf(ref, TRUE);
  return base && ItemGetType(base) == ItemGetType(classDef) ? base : 0;
}

WORD ClsNameBucket(LPCSTR name) {
  // AddEntry and ClsFindClassByName must share this function, or entries would be sought in the
  // wrong chain. A low word of 0x0100 is 256, and 256 % 73 gives bucket 37.
  DWORD crc = MemHugeCrc32(name, name ? static_cast<DWORD>(std::strlen(name)) : 0, 0xFFFFFFFFu);
  return static_cast<WORD>((crc & 0xFFFF) % kClsNameBuckets);
}

// A missing section answers FALSE, while a section without named classes still gives an empty
// table and TRUE.
BOOL ClsBuildNameTable() {
  if (table) {
    ++table->refs;
    return TRUE;
  }
  HITEM section = ClsClassDefinesSection();
  if (!section) return FALSE;
  tableStore = NameTable{};
  table = &tableStore;
  table->refs = 1;
  for (HITEM c = ItemFirstRealChild(section); c; c = ItemNextRealSibling(c)) {
    std::string name = ClsDefName(c);
    if (name.empty()) continue;
    // A partly filled table is dropped as a whole; table is then null and the build answers FALSE.
    if (!AddEntry(c, name)) {
      FreeTable();
      break;
    }
  }
  return table != nullptr;
}

int ClsReleaseNameTable() {
  if (!table) return 0;
  if (--table->refs > 0) return table->refs;
  FreeTable();
  return 0;
}

BOOL ClsNameTableExists() { return table != nullptr; }

HITEM ClsFindClassByName(LPCSTR name) {
  if (!name || !*name) return 0;
  // A miss here is not final: control falls through to the walk below, which finds classes that
  // have no entry.
  if (table)
    for (BYTE* e = table->buckets[ClsNameBucket(name)]; e; e = NextOf(e))
      if (std::strcmp(reinterpret_cast<const char*>(e + kNameAt), name) == 0) return tarn::get32(e + kItemAt);
  for (HITEM c = ItemFirstRealChild(ClsClassDefinesSection()); c; c = ItemNextRealSibling(c))
    if (ItemTypeIsClassDef(ItemGetType(c)) && ClsOwnText(c) == name) return c;
  return 0;
}
