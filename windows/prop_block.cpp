#include "windows/prop_block.h"

#include "windows/drawn_objects.h"
#include "windows/field_formats.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "windows/table_class.h"
#include "windows/class_table.h"
#include "windows/cursors.h"
#include "windows/menu_tables.h"
#include "windows/window_identity.h"

namespace {
// The heap: blocks by handle. A block keeps its handle when it grows.
std::unordered_map<WORD, std::vector<BYTE>>* heap = nullptr;
WORD nextHandle = 1;
bool designWindowsExist = false;

// A block may not grow past what one heap segment could hold.
constexpr size_t kMaxBlock = 0xFF00;

// The window's block, or null without a heap, a live window, a handle word or a block under it.
// The pointer is good only until the block is erased or the heap is deleted.
std::vector<BYTE>* Block(HWND window) {
  if (!heap || !window || !IsWindow(window)) return nullptr;
  int extra = GetClassWord(window, GCW_CBWNDEXTRA);
  if (extra < 2) return nullptr;
  WORD handle = GetWindowWord(window, extra - 2);
  if (!handle) return nullptr;
  auto it = heap->find(handle);
  return it == heap->end() ? nullptr : &it->second;
}

WORD Get16(const std::vector<BYTE>& b, size_t p) { return static_cast<WORD>(b[p] | (b[p + 1] << 8)); }
void Put16(std::vector<BYTE>& b, size_t p, WORD v) {
  b[p] = static_cast<BYTE>(v);
  b[p + 1] = static_cast<BYTE>(v >> 8);
}

// Fixed part: only offsets inside the window's fixed part exist.
bool FixedFits(const std::vector<BYTE>& b, WORD offset, int width) { return offset + width <= b[1]; }

// Extension area position of an offset, growing the block when asked.
bool ExtensionAt(std::vector<BYTE>& b, WORD offset, int width, bool grow, size_t* pos) {
  // The two header bytes and the fixed part come first: with a fixed part of 20, offset 16 lies at
  // 38.
  size_t p = 2 + static_cast<size_t>(b[1]) + offset;
  if (p + width > b.size()) {
    // Getters pass grow as false, so reading never changes the block; the limit counts the 16
    // spare bytes too.
    if (!grow || p + width + 16 > kMaxBlock) return false;
    // The spare zero bytes save a resize on the next few writes. A word written at position 38 of
    // a 38-byte block makes it 56 bytes long.
    b.resize(p + width + 16, 0);
    // One byte cannot hold more, so it stops at 255; the bounds check above uses the vector's own
    // size.
    b[0] = static_cast<BYTE>(b.size() > 255 ? 255 : b.size());
  }
  *pos = p;
  return true;
}
}  // namespace

void WndPropHeapCreate() {
  if (!heap) heap = new std::unordered_map<WORD, std::vector<BYTE>>;
}

void WndPropHeapDestroy() {
  delete heap;
  heap = nullptr;
  WndClearPropCaches();
}

UINT WndPropHeapCount() { return heap ? static_cast<UINT>(heap->size()) : 0; }

BOOL WndDesignWindowsExist() { return designWindowsExist; }
void WndResetDesignWindowsExist() { designWindowsExist = false; }

BOOL WndHasPropBlock(HWND window) { return Block(window) != nullptr; }

UINT WndPropBlockSize(HWND window) {
  auto* b = Block(window);
  return b ? static_cast<UINT>(b->size()) : 0;
}

BYTE WndPropFixedSize(HWND window) {
  auto* b = Block(window);
  return b ? (*b)[1] : 0;
}

WORD WndGetPropWord(HWND window, WORD offset) {
  auto* b = Block(window);
  // With a fixed part of 20 the last word offset is 18; 19 would reach into the extension area.
  if (!b || !FixedFits(*b, offset, 2)) return 0;
  return Get16(*b, 2 + offset);
}

LONG WndGetPropLong(HWND window, WORD offset) {
  auto* b = Block(window);
  if (!b || !FixedFits(*b, offset, 4)) return 0;
  return static_cast<LONG>(Get16(*b, 2 + offset) | (static_cast<DWORD>(Get16(*b, 4 + offset)) << 16));
}

WORD WndSetPropWord(HWND window, WORD offset, WORD value) {
  auto* b = Block(window);
  if (!b || !FixedFits(*b, offset, 2)) return 0;
  WORD old = Get16(*b, 2 + offset);
  Put16(*b, 2 + offset, value);
  WndClearPropCaches();
  return old;
}

LONG WndSetPropLong(HWND window, WORD offset, LONG value) {
  auto* b = Block(window);
  if (!b || !FixedFits(*b, offset, 4)) return 0;
  LONG old = WndGetPropLong(window, offset);
  Put16(*b, 2 + offset, static_cast<WORD>(value));
  Put16(*b, 4 + offset, static_cast<WORD>(static_cast<DWORD>(value) >> 16));
  WndClearPropCaches();
  return old;
}

WORD WndGetPropWordAt(HWND window, WORD offset) {
  auto* b = Block(window);
  size_t p;
  if (!b || !ExtensionAt(*b, offset, 2, false, &p)) return 0;
  return Get16(*b, p);
}

DWORD WndGetPropLongAt(HWND window, WORD offset) {
  auto* b = Block(window);
  size_t p;
  if (!b || !ExtensionAt(*b, offset, 4, false, &p)) return 0;
  return Get16(*b, p) | (static_cast<DWORD>(Get16(*b, p + 2)) << 16);
}

WORD WndSetPropWordAt(HWND window, WORD offset, WORD value) {
  auto* b = Block(window);
  size_t p;
  // An answer of 0 can mean a missing block, a refused growth or an old value of 0.
  if (!b || !ExtensionAt(*b, offset, 2, true, &p)) return 0;
  WORD old = Get16(*b, p);
  Put16(*b, p, value);
  return old;
}

DWORD WndSetPropLongAt(HWND window, WORD offset, DWORD value) {
  auto* b = Block(window);
  size_t p;
  if (!b || !ExtensionAt(*b, offset, 4, true, &p)) return 0;
  DWORD old = Get16(*b, p) | (static_cast<DWORD>(Get16(*b, p + 2)) << 16);
  Put16(*b, p, static_cast<WORD>(value));
  Put16(*b, p + 2, static_cast<WORD>(value >> 16));
  return old;
}

namespace {
// Turns a distance from the end into an offset from the start: 10 extra bytes and distance 6 give
// offset 4. A value that would not lie wholly inside the extra bytes gives -1.
int ClassExtraAt(HWND window, int distance, int width) {
  if (!window || !IsWindow(window)) return -1;
  int size = GetClassWord(window, GCW_CBCLSEXTRA);
  if (distance < width || size < distance) return -1;
  return size - distance;
}
}  // namespace

WORD WndGetClassExtraWord(HWND window, int distance) {
  int at = ClassExtraAt(window, distance, 2);
  return at < 0 ? 0 : GetClassWord(window, at);
}

LONG WndGetClassExtraLong(HWND window, int distance) {
  int at = ClassExtraAt(window, distance, 4);
  return at < 0 ? 0 : GetClassLong(window, at);
}

void WndSetClassExtraWord(HWND window, int distance, WORD value) {
  int at = ClassExtraAt(window, distance, 2);
  if (at >= 0) SetClassWord(window, at, value);
}

void WndSetClassExtraLong(HWND window, int distance, LONG value) {
  int at = ClassExtraAt(window, distance, 4);
  if (at >= 0) SetClassLong(window, at, value);
}

BOOL FrmInitObjectWindow(HWND window, const WndCreateParams* params) {
  WndCreateParams none{0, WND_CREATE_USER};
  if (!params) params = &none;
  int extra = GetClassWord(window, GCW_CBWNDEXTRA);
  if (!heap || extra < 2) return FALSE;
  // A table's classes carry the table's own signature in that long.
  if (!TblGetClassKind(window)) WndSetClassExtraLong(window, 6, WND_CLASS_TAG);
  // Class words are shared by all windows of the class, so a type once stored stays and a later
  // params->type is ignored.
  if (!WndGetClassExtraWord(window, 2)) WndSetClassExtraWord(window, 2, params->type);
  WORD type = WndGetClassExtraWord(window, 2);
  if (WndHasClassProc(type) && !WndGetClassExtraLong(window, 10))
    WndSetClassExtraLong(window, 10, WndBaseProcToken(WndFindBaseProc(window, type)));
  if (type == 2 && GetClassWord(window, GCW_HICON)) SetClassWord(window, GCW_HICON, 0);

  BYTE b = WndFixedSizeOfType(type);
  // The search starts after the last handle given out and passes over 0, which means no block, and
  // handles in use.
  WORD handle = nextHandle;
  while (!handle || heap->count(handle)) handle = static_cast<WORD>(handle + 1);
  nextHandle = static_cast<WORD>(handle + 1);
  std::vector<BYTE>& block = (*heap)[handle];
  // Two header bytes, the fixed part and 16 bytes of extension area: b = 20 gives 38.
  block.assign(b + 18u, 0);
  block[0] = static_cast<BYTE>(block.size());
  block[1] = b;
  // Must come before the WndSetPropWord calls below, which find the block through this word.
  SetWindowWord(window, extra - 2, handle);

  bool user = params->flags & WND_CREATE_USER;
  switch (type) {
    // Form flags and custom flags share offset 2, so just these types get form flags; type 22 uses
    // the word further down.
    case 1: case 2: case 3: case 19: case 66: case 270: case 403:
      WndSetPropWord(window, WND_FIX_FORM_FLAGS, user ? 1 : 0);
      if (!user) designWindowsExist = true;
      break;
  }
  WORD flags = 0;
  if ((params->flags & WND_CREATE_SELECTED) && !user) flags |= WND_OF_SELECTED;
  if (type == 22 && (params->flags & WND_CREATE_HOLLOW)) WndSetPropWord(window, WND_FIX_CUSTOM_FLAGS, 1);
  if (user) flags = static_cast<WORD>((flags & ~WND_OF_EDITED) | WND_OF_VALIDATED);
  WndSetPropWord(window, WND_FIX_OBJECT_FLAGS, flags);
  WndClearPropCaches();
  return TRUE;
}

void FrmFreeObjectWindow(HWND window) {
  FrmFreeDrawnObjects(window);
  WndFreeFormatData(window);
  WndFreeMenuTables(window);
  int extra = IsWindow(window) ? GetClassWord(window, GCW_CBWNDEXTRA) : 0;
  if (heap && extra >= 2) {
    if (WORD handle = GetWindowWord(window, extra - 2)) {
      heap->erase(handle);
      // Cleared so that a second call or a late lookup cannot reach another window's block that
      // was given the same handle.
      SetWindowWord(window, extra - 2, 0);
    }
  }
  WndReleaseDesignCursors(window);
  WndClearPropCaches();
}
