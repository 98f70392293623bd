/*
 * Keeps the packed symbol blocks in heap segments of the current outline and reads them back. The
 * outline header holds a descriptor word for each bucket, zero for an empty one, and storing,
 * freeing and loading all go through those words. The table must be packed before it is stored;
 * loading checks the lengths here and leaves the inner structure to CmpLoadPackedSymbols.
 */
#include "compiler/stored_symbols.h"

#include <cstring>
#include <vector>

#include "compiler/symbol_table.h"
#include "model/heap_layout.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "model/segments.h"
#include "platform/kernel/bytes.h"

namespace {

// A stored block: dword length, then the packed bytes.
constexpr DWORD kLengthBytes = 4;

WORD BucketWord(int i) { return tarn::get16(OutlCurrentHeader() + ohdr::SymbolBuckets + 2 * i); }
void SetBucketWord(int i, WORD desc) { tarn::put16(OutlCurrentHeader() + ohdr::SymbolBuckets + 2 * i, desc); }

}  // namespace

void CmpFreeStoredSymbols() {
  if (!OutlCurrentHeader()) return;
  for (int i = 0; i < ohdr::kSymbolBucketCount; ++i) {
    if (WORD desc = BucketWord(i)) OutlHeapSegFree(desc);
    SetBucketWord(i, 0);
  }
}

BOOL CmpStorePackedSymbols() {
  if (!OutlCurrentHeader()) return FALSE;
  // The old segments go first, because overwriting the header's words would lose their
  // descriptors.
  CmpFreeStoredSymbols();
  for (int i = 0; i < kSymbolBuckets; ++i) {
    const std::vector<BYTE>& block = CmpPackedBlock(i);
    if (block.empty()) continue;
    DWORD n = static_cast<DWORD>(block.size());
    WORD desc = OutlAllocHeapSeg(n + kLengthBytes);
    BYTE* base = desc ? OutlSegSelector(desc) : nullptr;
    if (!base) {
      if (desc) OutlHeapSegFree(desc);
      // Buckets stored before the failure are given back too, so the header never names half a
      // table.
      CmpFreeStoredSymbols();
      return FALSE;
    }
    tarn::put32(base + heap::kPlainDataStart, n);
    std::memcpy(base + heap::kPlainDataStart + kLengthBytes, block.data(), n);
    SetBucketWord(i, desc);
  }
  return TRUE;
}

BOOL CmpLoadStoredSymbols() {
  if (!OutlCurrentHeader()) return FALSE;
  std::vector<BYTE> blocks[kSymbolBuckets];
  BOOL any = FALSE;
  for (int i = 0; i < kSymbolBuckets; ++i) {
    WORD desc = BucketWord(i);
    if (!desc) continue;
    BYTE* base = OutlSegSelector(desc);
    DWORD size = OutlSegSize(desc);
    if (!base || size < heap::kPlainDataStart + kLengthBytes) return FALSE;
    DWORD n = tarn::get32(base + heap::kPlainDataStart);
    // The size test above keeps this subtraction from wrapping below zero.
    if (n > size - heap::kPlainDataStart - kLengthBytes) return FALSE;
    const BYTE* p = base + heap::kPlainDataStart + kLengthBytes;
    blocks[i].assign(p, p + n);
    any = TRUE;
  }
  return any && CmpLoadPackedSymbols(blocks);
}
