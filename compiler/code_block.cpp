/*
 * Reads a compiled block's root as a 32-bit integer straight from its constant leaf; a computed
 * root, a short block or a failed conversion leaves 0 and FALSE.
 */
#include "compiler/code_block.h"

#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"

BOOL RunGetNumberAsInt(HGLOBAL handle, LONG* out, BOOL constantOnly) {
  *out = 0;
  const BYTE* block = static_cast<const BYTE*>(GlobalLock(handle));
  if (!block) return FALSE;
  DWORD size = GlobalSize(handle);
  BOOL ok = FALSE;
  if (size >= codeblk::kHeaderBytes) {
    DWORD root = tarn::get16(block + codeblk::Root);
    if (root + 3 <= size && NodeIsConstant(block + root)) {
      DWORD at = NodeResultOffset(block + root);
      int32_t v = 0;
      // The value's offset comes from the block itself, so its end is checked against the size
      // too.
      if (at + NUMBER_SIZE <= size && NumToLong(reinterpret_cast<const NUMBER*>(block + at), &v) == NUM_OK) {
        *out = v;
        ok = TRUE;
      }
    }
  }
  (void)constantOnly;  // nothing runs here, so a computed root is never read
  GlobalUnlock(handle);
  return ok;
}
