// Packed symbol blocks as stored with an application: the input is split
// into 47 blocks (a word of length before each); a block that loads must
// answer every lookup, by name and by symbol value, inside its bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compiler/symbol_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<BYTE> blocks[kSymbolBuckets];
  size_t at = 0;
  for (int b = 0; b < kSymbolBuckets && at + 2 <= size; ++b) {
    size_t n = data[at] | (data[at + 1] << 8);
    at += 2;
    if (n > size - at) n = size - at;
    blocks[b].assign(data + at, data + at + n);
    at += n;
  }
  if (!CmpLoadPackedSymbols(blocks)) return 0;
  for (int b = 0; b < kSymbolBuckets; ++b) {
    const std::vector<BYTE>& v = CmpPackedBlock(b);
    if (v.size() < 2) continue;
    int n = v[0] | (v[1] << 8);
    for (int k = 0; k < n; ++k) {
      char name[80];
      SymbolCursor cursor;
      DWORD value = static_cast<DWORD>(b + kSymbolBuckets * k);
      if (!CmpSymbolBySymbolValue(value, name, sizeof name, &cursor)) continue;
      SymbolInfo info;
      if (CmpLookup(name, &cursor, &info))
        while (CmpLookupNext(&cursor, &info)) {
        }
      FunctionSignature sig;
      CmpSignatureOfSymbol(value, &sig);
    }
  }
  char name[80];
  CmpFindNameByValue(1, name, sizeof name);
  return 0;
}
