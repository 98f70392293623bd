/*
 * Gives an application access to its global variables by name, through handles that are checked at
 * each use. A name is resolved by a replaceable lookup; LibGlobalAddress records the variable's
 * block in a shared table and answers a handle made of the table position and the current serial.
 * The string functions find a String variable by name and copy between it and the block behind
 * such a handle. Forgetting the handles empties the table and changes the serial, so a handle must
 * be fetched again afterwards.
 */
#include "builtins/globals.h"

#include "builtins/receive.h"
#include "builtins/string_buffers.h"
#include "compiler/compile_scopes.h"
#include "compiler/symbol_table.h"
#include "engine/globals_store.h"
#include "platform/kernel/far_address.h"

#include <cstring>
#include <vector>

namespace {

// The compiler's global of that name in the running application's
// globals block: a variable (no constant, built-in or array).
BOOL CompiledGlobal(LPCSTR name, LibGlobalVar* out) {
  SymbolInfo s;
  if (!CmpLookupName(name, &s) || s.SymClass() != kSymGlobal) return FALSE;
  // Only plain variables pass, because the address found below is handed out for writing as well
  // as reading.
  if (s.flags & (kSymArray | kSymBuiltin | kSymConstant | kSymSystemConstant)) return FALSE;
  WORD size = CmpValueSizeOfType(s.itemType);
  FARADDR base = RunGetGlobalsBase();
  if (!base || !size) return FALSE;
  // Resolved for the full value size, so a variable that does not fit there is refused here.
  auto* p = static_cast<LPBYTE>(FarResolve(FarAdd(base, s.value), size));
  if (!p) return FALSE;
  out->address = p;
  out->size = size;
  out->slot = s.valueKind == 2 ? reinterpret_cast<HSTRING*>(p) : nullptr;
  return TRUE;
}

BOOL (*lookupGlobal)(LPCSTR, LibGlobalVar*) = CompiledGlobal;

struct Block {
  LPBYTE address;
  DWORD size;
};
std::vector<Block> blocks;
WORD serial = 1;  // changes with every forgetting, so old handles fail

BOOL Find(LPCSTR name, LibGlobalVar* var) {
  *var = LibGlobalVar{};
  // The variable is cleared first, so a failed lookup leaves no address from an earlier one.
  if (!name || !*name || !lookupGlobal) return FALSE;
  return lookupGlobal(name, var) && var->address;
}

// Low word: the block's index + 1; high word: the serial of its table.
const Block* BlockOf(LONG handle) {
  DWORD h = static_cast<DWORD>(handle);
  DWORD index = h & 0xFFFF;
  // Index 0 is never issued, so a zero handle fails here, as does one with an old serial.
  if (HIWORD(h) != serial || index == 0 || index > blocks.size()) return nullptr;
  return &blocks[index - 1];
}

}  // namespace

void LibSetGlobalLookup(BOOL (*lookup)(LPCSTR, LibGlobalVar*)) { lookupGlobal = lookup ? lookup : CompiledGlobal; }

void LibForgetGlobalHandles() {
  blocks.clear();
  // When the serial wraps after 65535 it skips 0 and restarts at 1.
  if (++serial == 0) serial = 1;
}

BOOL LibGlobalAddress(LPCSTR name, LONG* handle) {
  LibGlobalVar var;
  if (!Find(name, &var)) return FALSE;
  // A variable already in the table keeps its entry, so asking twice gives the same handle.
  size_t i = 0;
  while (i < blocks.size() && blocks[i].address != var.address) ++i;
  if (i == blocks.size()) {
    // The index + 1 has to fit the low word, which limits the table to 65535 blocks.
    if (blocks.size() >= 0xFFFF) return FALSE;
    blocks.push_back(Block{var.address, var.size});
  }
  // The third block under serial 2 gets the handle 0x00020003.
  LibPutLong(handle, static_cast<LONG>(MAKELONG(static_cast<WORD>(i + 1), serial)));
  return TRUE;
}

BOOL LibGlobalStrSet(LPCSTR name, LONG source, LONG length) {
  LibGlobalVar var;
  if (!Find(name, &var) || !var.slot) return FALSE;
  const Block* from = BlockOf(source);
  // The sign is tested before the cast, as a negative length would turn into a huge unsigned one.
  if (!from || length < 0 || static_cast<DWORD>(length) > from->size) return FALSE;
  HSTRING h = HstrCreate(static_cast<DWORD>(length) + 1);
  if (!h) return FALSE;
  std::vector<BYTE> bytes(from->address, from->address + length);
  bytes.push_back(0);
  // This reference passes to the variable's slot on success; the failure path below gives it back.
  HstrAddRef(h);
  if (!HstrAssign(h, bytes.data(), static_cast<DWORD>(bytes.size()))) {
    HstrRelease(h);
    return FALSE;
  }
  // The old string is released only after the new one is filled, so a failure leaves the variable
  // unchanged.
  if (*var.slot) HstrRelease(*var.slot);
  *var.slot = h;
  return TRUE;
}

BOOL LibGlobalStrGet(LPCSTR name, LONG destination, LONG maximum) {
  LibGlobalVar var;
  if (!Find(name, &var) || !var.slot) return FALSE;
  const Block* to = BlockOf(destination);
  if (!to || maximum < 0) return FALSE;
  DWORD length = 0;
  LPSTR bytes = *var.slot ? HstrLock(*var.slot, &length) : nullptr;
  // The smallest of three limits wins: a string of 20 bytes, a maximum of 12 and a block of 8 copy
  // 8 bytes.
  DWORD n = length;
  if (n > static_cast<DWORD>(maximum)) n = static_cast<DWORD>(maximum);
  if (n > to->size) n = to->size;
  // memmove, since the string and the block could overlap. Nothing to copy still counts as
  // success.
  if (n && bytes) std::memmove(to->address, bytes, n);
  if (*var.slot) HstrUnlock(*var.slot);
  return TRUE;
}
