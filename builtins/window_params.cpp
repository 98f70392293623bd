/*
 * Moves a window's parameters from the packed argument block of its creation into its instance
 * data, and gives their strings back later. Every function walks the parameters through
 * ForEachParam, so they agree on order, sizes and places in the block. Strings are the only form
 * with ownership: the instance data holds its own reference, freed by LibReleaseWindowParams,
 * while LibDropWindowParamArgs frees the block's. Other forms are copied as plain bytes.
 */
#include "builtins/window_params.h"

#include "engine/strings.h"
#include "engine/window_services.h"
#include "model/data_records.h"
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/item_nav.h"
#include "model/string_handles.h"
#include "model/window_maps.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"

#include <cstring>

namespace {

constexpr WORD kWindowParameters = 401;

enum ParamForm { kNone, kReceive, kValue13, kHandle, kString, kObject };

struct ParamShape {
  ParamForm form = kNone;
  // The two sizes can differ: kValue13 takes 14 bytes in the block and 13 in the instance data.
  // All block sizes are even, so each parameter starts at an even place.
  DWORD blockBytes = 0;  // in the argument block
  DWORD storeBytes = 0;  // in the instance data
};

ParamShape ShapeOf(HITEM p) {
  WORD type = ItemGetType(p);
  // This comes before the type is looked at, because an array of any type is passed as a 2-byte
  // id.
  if (ItemHasAttrRecord(p, DK_ARRAYBOUNDS)) return {kHandle, 2, 2};  // an array: its id
  switch (type) {
    case 191: case 192: case 193: case 194: case 195: case 196: case 197: case 198: return {kReceive, 4, 4};
    case 37: case 58: case 172: return {kValue13, 14, 13};
    case 103: case 204: case 234: return {kHandle, 2, 2};
    case 154: case 206: return {kString, 4, 4};
    case 261: return {kObject, 8, 8};
    default: return {};
  }
}

// Calls f for each parameter with its place in the block. A string, a kValue13 and a handle lie at
// 0, 4 and 18, 20 bytes in all. A child of unknown type is skipped and takes no room, so the block
// must not contain it.
template <class F>
void ForEachParam(HITEM tmpl, F&& f) {
  HITEM params = tmpl ? ItemFindChildOfType(tmpl, kWindowParameters, FALSE) : 0;
  DWORD at = 0;
  for (HITEM p = params ? ItemFirstRealChild(params) : 0; p; p = ItemNextRealSibling(p)) {
    ParamShape s = ShapeOf(p);
    if (s.form == kNone) continue;
    f(p, s, at);
    at += s.blockBytes;
  }
}

bool Fits(WORD offset, DWORD bytes, DWORD size) { return static_cast<DWORD>(offset) + bytes <= size; }

}  // namespace

DWORD LibWindowParamsBlockSize(HITEM tmpl) {
  DWORD total = 0;
  ForEachParam(tmpl, [&](HITEM, const ParamShape& s, DWORD) { total += s.blockBytes; });
  return total;
}

BOOL LibCopyWindowParams(HITEM tmpl, LPBYTE data, DWORD size, const void* args) {
  if (!tmpl || !data || !args) return FALSE;
  const BYTE* block = static_cast<const BYTE*>(args);
  ForEachParam(tmpl, [&](HITEM p, const ParamShape& s, DWORD at) {
    WORD offset = ItemGetVarOffset(p);
    // A parameter that would reach past the data is left out, but its bytes in the block still
    // count, so the ones after it are read from their right places.
    if (!Fits(offset, s.storeBytes, size)) return;
    BYTE* to = data + offset;
    if (s.form == kString) {
      HSTRING given = tarn::get32(block + at);
      HSTRING copy = given ? RunCopyString(given) : 0;
      if (copy) HstrAddRef(copy);
      // The old string is released only after the new one has been copied and referenced, so
      // passing the string already stored there works. The place must hold 0 or a valid handle
      // beforehand.
      if (HSTRING old = tarn::get32(to)) HstrRelease(old);
      tarn::put32(to, copy);
      return;
    }
    std::memcpy(to, block + at, s.storeBytes);
  });
  return TRUE;
}

void LibReleaseWindowParams(HITEM tmpl, LPBYTE data, DWORD size) {
  if (!data) return;
  ForEachParam(tmpl, [&](HITEM p, const ParamShape& s, DWORD) {
    WORD offset = ItemGetVarOffset(p);
    if (s.form != kString || !Fits(offset, 4, size)) return;
    if (HSTRING h = tarn::get32(data + offset)) HstrRelease(h);
    // With the place set to 0, a second release finds nothing to free.
    tarn::put32(data + offset, 0);
  });
}

// The block is const and keeps its handles, so this may run only once for each block.
void LibDropWindowParamArgs(HITEM tmpl, const void* args) {
  if (!args) return;
  const BYTE* block = static_cast<const BYTE*>(args);
  ForEachParam(tmpl, [&](HITEM, const ParamShape& s, DWORD at) {
    if (s.form == kString)
      if (HSTRING h = tarn::get32(block + at)) HstrRelease(h);
  });
}

BOOL LibStoreWindowParams(HWND window, const void* args) {
  HITEM tmpl = ItemOfWindow(window);
  if (!tmpl || !args || !RunWindows().instanceData) return FALSE;
  FARADDR base = RunWindows().instanceData(window);
  if (!base) return FALSE;
  // The instance data reaches at least as far as the last parameter's place.
  DWORD size = 0;
  // The size is the furthest end of any parameter: 4 bytes at offset 10 and 13 bytes at offset 20
  // give 33.
  ForEachParam(tmpl, [&](HITEM p, const ParamShape& s, DWORD) {
    DWORD end = static_cast<DWORD>(ItemGetVarOffset(p)) + s.storeBytes;
    if (end > size) size = end;
  });
  auto* data = static_cast<LPBYTE>(FarResolve(base, size));
  return data ? LibCopyWindowParams(tmpl, data, size, args) : FALSE;
}
