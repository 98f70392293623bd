/*
 * Keeps the string buffers that external calls and built-ins see as their arguments, in one stack
 * shared by nested calls. An entry is either a copy in its own global block or a string lent in
 * place, and a zero mem tells the two apart. A call takes a mark, converts its arguments, ends the
 * lends after the callee returns, reads back the copies and frees down to the mark.
 */
#include "engine/argument_strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"

namespace {

struct Buffer {
  const BYTE* slot;
  HGLOBAL mem;  // 0 for a lent string
  char* text;
  DWORD room;
  DWORD guard;
  HSTRING lent;
  DWORD bytes;  // a lent string's: before its terminator
  DWORD known;  // a lent string's: before its first zero, when known
};
std::vector<Buffer> buffers;
bool forBuiltin = false;

void Free(Buffer& b) {
  if (!b.mem) {
    HstrEndLend(b.lent);
    return;
  }
  GlobalUnlock(b.mem);
  GlobalFree(b.mem);
}

}  // namespace

FARADDR RunStringBufferMake(const BYTE* slot, HSTRING h, DWORD room, DWORD guard) {
  DWORD len = 0, known = 0;
  LPCSTR p = HstrLockRead(h, &len, &known);
  // At most room bytes are copied, so a longer string is cut. The handle is unlocked before the
  // result is checked, so a failed allocation leaves no lock behind.
  HGLOBAL mem = GlobalAllocFrom(GMEM_MOVEABLE, room + guard, p, p ? std::min(len, room) : 0);
  if (p) HstrUnlockRead(h);
  if (!mem) return 0;
  FARADDR at = GlobalLockFar(mem);
  char* text = static_cast<char*>(FarResolve(at, room + guard));
  if (!text) {
    GlobalFree(mem);
    return 0;
  }
  buffers.push_back({slot, mem, text, room, guard, 0, 0, 0});
  return at;
}

FARADDR RunStringBufferLend(const BYTE* slot, HSTRING h) {
  DWORD len = 0, known = kHstrUnknownText;
  // A reference of its own: a receive string of the same call may give up
  // the one the argument had.
  LPCSTR p = HstrLend(h, &len, &known);
  if (!p) return 0;
  // The last counted byte must be the terminator. A string of length 4 holding "abc" and a zero
  // can be lent and is recorded with 3 bytes.
  FARADDR at = len && p[len - 1] == 0 ? FarAddrFromPtr(p) : 0;
  if (!at) {
    HstrEndLend(h);
    return 0;
  }
  buffers.push_back({slot, 0, const_cast<char*>(p), len, 0, h, len - 1, known});
  return at;
}

BOOL RunLentText(const char* text, HSTRING* h, DWORD* bytes, DWORD* known) {
  // Searched from the newest entry back, so a nested call finds its own lend before that of an
  // outer call.
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    if (it->mem || it->text != text) continue;
    *h = it->lent;
    *bytes = it->bytes;
    *known = it->known;
    return TRUE;
  }
  return FALSE;
}

void RunKeepLentKnown(const char* text, DWORD known) {
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    // A count beyond the string's own bytes is not accepted.
    if (it->mem || it->text != text || known > it->bytes) continue;
    it->known = known;
    HstrKeepKnown(it->lent, known);
    return;
  }
}

// Ends the lends from mark on and moves the copies down in their old order, so they can still be
// found and freed. Entries below mark belong to outer calls and stay untouched.
void RunStringBufferEndLends(size_t mark) {
  size_t kept = mark;
  for (size_t k = mark; k < buffers.size(); ++k) {
    if (!buffers[k].mem) Free(buffers[k]);
    else buffers[kept++] = buffers[k];
  }
  if (kept < buffers.size()) buffers.resize(kept);
}

bool RunArgumentsForBuiltin() { return forBuiltin; }
RunArgumentsFor::RunArgumentsFor(bool builtin) : saved_(forBuiltin) { forBuiltin = builtin; }
RunArgumentsFor::~RunArgumentsFor() { forBuiltin = saved_; }

char* RunStringBufferFind(const BYTE* slot, DWORD* room, bool* overrun) {
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    if (it->slot != slot || !it->mem) continue;
    if (room) *room = it->room;
    // Looks only at the final guard byte: with room 10 and guard 4096 that is text[4105]. Without
    // a guard the answer is false.
    if (overrun) *overrun = it->guard && it->text[it->room + it->guard - 1] != 0;
    return it->text;
  }
  return nullptr;
}

void RunStringBufferFree(const BYTE* slot) {
  for (auto it = buffers.rbegin(); it != buffers.rend(); ++it) {
    if (it->slot != slot) continue;
    Free(*it);
    // A reverse iterator's base lies one element past it, hence the step before erasing.
    buffers.erase(std::next(it).base());
    return;
  }
}

size_t RunStringBufferMark() { return buffers.size(); }

void RunStringBufferFreeTo(size_t mark) {
  while (buffers.size() > mark) {
    Free(buffers.back());
    buffers.pop_back();
  }
}
