#include "builtins/ole_builtins.h"

#include <cstring>
#include <string>

#include "builtins/dyn_arrays.h"
#include "builtins/string_buffers.h"
#include "engine/arrays.h"
#include "platform/kernel/file.h"
#include "platform/kernel/strings.h"
#include "platform/oleobj/oleobj.h"
#include "windows/apply_pictures.h"
#include "windows/ole_objects.h"
#include "windows/pic_content.h"
#include "windows/window_identity.h"

namespace {

constexpr WORD kPicture = 18;

enum Mode { kCount = 1, kFind = 2, kFill = 3 };

// The mode decides which fields matter: kCount raises count, kFind compares with wanted and counts
// the misses in index, and kFill writes to array at index.
struct EnumState {
  Mode mode;
  LONG count = 0;
  LONG index = 0;
  LONG array = 0;
  const char* wanted = nullptr;
};

bool IsPicture(HWND window) { return window && IsWindow(window) && WndGetItemType(window) == kPicture; }

// The picture's object, 0 unless it shows one.
DWORD ObjectOf(HWND picture) {
  if (!IsPicture(picture) || SendMessage(picture, PIC_GETKIND, 0, 0) != PIC_KIND_OBJECT) return 0;
  return static_cast<DWORD>(SendMessage(picture, PIC_GETHANDLE, 0, 0));
}

// The range is checked before the cast, since a larger value cut to a WORD could name a different
// array.
bool IsStringArray(LONG array) { return array > 0 && array <= 0xFFFF && ArrGetType(static_cast<WORD>(array)) == ARR_STRING; }

// Bounds 0 .. count when the array's upper bound is below the count.
void Fit(LONG array, LONG count) {
  LONG lower = 0, upper = 0;
  ArrGetInfo(static_cast<WORD>(array), nullptr, nullptr, &lower, &upper);
  // A count of 3 turns an upper bound of 1 into 3 but keeps one of 10. The lower bound becomes 0
  // either way, because filling starts at index 0.
  ArrSetBounds(static_cast<WORD>(array), 0, upper < count ? count : upper);
}

DWORD Client(HWND window) { return OleClientOf(window); }

}  // namespace

BOOL TEVSERVERSENUMPROC(LPCSTR name, void* state) {
  auto* s = static_cast<EnumState*>(state);
  if (s->mode == kCount) ++s->count;
  else LibArrayPutText(s->array, s->index++, name, static_cast<DWORD>(std::strlen(name)));
  return TRUE;
}

// Answering FALSE stops the enumeration, which TevOLEDoVerb takes as found. By then index holds
// the number of verbs before the match: with Edit and Open, looking for "open" stops at 1.
BOOL TEVVERBSENUMPROC(WORD, WORD, LPCSTR name, void* state) {
  auto* s = static_cast<EnumState*>(state);
  switch (s->mode) {
    case kCount: ++s->count; return TRUE;
    case kFind:
      if (!lstrcmpi(name, s->wanted)) return FALSE;
      ++s->index;
      return TRUE;
    default: LibArrayPutText(s->array, s->index++, name, static_cast<DWORD>(std::strlen(name))); return TRUE;
  }
}

LONG TevOLEGetServers(LONG array) {
  // Checked before anything is enumerated, so a bad array is never resized or written.
  if (!IsStringArray(array)) return 0;
  EnumState count{kCount};
  if (!KOOMENUMSERVERS(TEVSERVERSENUMPROC, &count) || !count.count) return 0;
  Fit(array, count.count);
  EnumState fill{kFill, 0, 0, array};
  KOOMENUMSERVERS(TEVSERVERSENUMPROC, &fill);
  return count.count;
}

BOOL TevOLEServerInsert(HWND picture, LPCSTR description) {
  if (!IsPicture(picture)) return FALSE;
  char cls[200] = {};
  if (!KOOMCLASSNAMEOFSERVERDESC(cls, description ? description : "")) return FALSE;
  return OleServerInsert(picture, Client(picture), cls);
}

BOOL TevOLEAnyLinked() { return OleHasLinkedObjects(Client(0)); }

BOOL TevOLELinkProperties(HWND window) {
  if (!window || !IsWindow(window)) return FALSE;
  return OleLinkProperties(window, Client(window));
}

BOOL TevOLEAnyActive(HWND window) { return OleAnyActive(window, Client(window)); }
BOOL TevOLEUpdateActive(HWND window) { return OleUpdateActive(window, Client(window)); }

LONG TevOLEGetVerbs(HWND picture, LONG array) {
  DWORD object = ObjectOf(picture);
  if (!object || !IsStringArray(array)) return 0;
  EnumState count{kCount};
  if (!KOOMENUMVERBS(object, TEVVERBSENUMPROC, &count) || !count.count) return 0;
  Fit(array, count.count);
  EnumState fill{kFill, 0, 0, array};
  KOOMENUMVERBS(object, TEVVERBSENUMPROC, &fill);
  return count.count;
}

BOOL TevOLEDoVerb(HWND picture, LPCSTR verb) {
  DWORD object = ObjectOf(picture);
  if (!object) return FALSE;
  // A null or empty verb name skips the search and runs verb 0, the object's primary verb.
  LONG number = 0;
  if (verb && *verb) {
    EnumState find{kFind};
    find.wanted = verb;
    // Running to the end means the name was not found.
    if (KOOMENUMVERBS(object, TEVVERBSENUMPROC, &find)) return FALSE;
    number = find.index;
  }
  return SendMessage(picture, PIC_DOVERB, static_cast<WPARAM>(number), 0) != 0;
}

BOOL TevOLEFileInsert(HWND picture, LPCSTR file) {
  if (!IsPicture(picture) || !file || !*file) return FALSE;
  OFSTRUCT of{};
  // OF_EXIST only tests for the file, leaving no handle to close, and fills szPathName with the
  // full path that the package is made from.
  if (OpenFile(file, &of, OF_EXIST) == HFILE_ERROR) return FALSE;
  DWORD package = KOOMPACKAGEFILE(Client(picture), of.szPathName);
  if (!package) return FALSE;
  if (PicSetContent(picture, static_cast<WORD>(0x800 | PIC_KIND_OBJECT), &package, 4, TRUE)) return TRUE;
  // The picture did not take the new object, so it is deleted here; otherwise nothing would refer
  // to it any more.
  KOOMDELETEOBJECT(package);
  return FALSE;
}

LONG TevPicGetDescription(HWND picture, HSTRING* out, LONG max) {
  if (!IsPicture(picture) || max <= 0 || !out) return 0;
  max = LibCapTextMax(max);
  std::string text(static_cast<size_t>(max) + 1, '\0');
  LRESULT n = SendMessage(picture, PIC_GETDESCRIPTION, static_cast<WPARAM>(max + 1), reinterpret_cast<LPARAM>(text.data()));
  if (n < 0) n = 0;
  text.resize(std::strlen(text.c_str()));
  return LibStrSetText(out, text.c_str(), static_cast<DWORD>(text.size())) ? static_cast<LONG>(text.size()) : 0;
}
