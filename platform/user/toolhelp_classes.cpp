/*
 * Walks the registered window classes by index; the record's wNext carries the place between
 * calls, so nothing is remembered here.
 */
#include "platform/user/toolhelp.h"

#include <cstring>

#include "platform/user/user_internal.h"
#include "platform/user/window_internal.h"

static_assert(sizeof(CLASSENTRY) == 264, "the record callers size");

namespace {

BOOL Fill(CLASSENTRY* entry, size_t index) {
  const tarn::user::WndClass* c = tarn::user::class_at(index);
  // The limit keeps index + 1 within a WORD: 0xFFFE stores 0xFFFF, but 0xFFFF would store 0 and
  // restart the walk.
  if (!c || index >= 0xFFFF) return FALSE;
  entry->hInst = c->inst;
  std::memset(entry->szClassName, 0, sizeof entry->szClassName);
  std::strncpy(entry->szClassName, c->name.c_str(), MAX_CLASSNAME);
  entry->wNext = static_cast<WORD>(index + 1);
  return TRUE;
}

bool Usable(const CLASSENTRY* entry) { return entry && entry->dwSize == sizeof(CLASSENTRY); }

}  // namespace

BOOL ClassFirst(CLASSENTRY* entry) { return Usable(entry) && Fill(entry, 0); }

BOOL ClassNext(CLASSENTRY* entry) { return Usable(entry) && Fill(entry, entry->wNext); }
