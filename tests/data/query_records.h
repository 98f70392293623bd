// Query definition and column list records built for tests.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/bytes.h"
#include "platform/kernel/wintypes.h"

namespace querytest {

using Bytes = std::vector<BYTE>;

// A definition record: the fixed part, then its texts.
inline Bytes Desc(BYTE flags, std::vector<BYTE> keys, std::vector<std::string> texts) {
  // With no texts the record is 161 bytes: the 160 fixed ones and the closing zero. Key numbers
  // start at byte 120, so at most 40 fit.
  Bytes b(160, 0);
  b[118] = flags;
  for (size_t i = 0; i < keys.size(); ++i) b[120 + i] = keys[i];
  for (const std::string& t : texts) {
    b.insert(b.end(), t.begin(), t.end());
    b.push_back(0);
  }
  b.push_back(0);
  return b;
}

struct Col {
  std::string title, name, format;
  BYTE dbType = 0;
};
inline Bytes Columns(std::vector<Col> cols) {
  Bytes b(6, 0);
  tarn::put16(b.data() + 4, static_cast<WORD>(cols.size()));
  for (const Col& c : cols) {
    Bytes r(48, 0);
    tarn::put32(r.data() + 2, 1500);
    // Read as signed 16-bit numbers, both words are -1.
    tarn::put16(r.data() + 12, 0xFFFF);
    tarn::put16(r.data() + 14, 0xFFFF);
    r[28] = c.dbType;
    // An empty text still adds its zero, so a column without a format keeps three texts and the
    // next record starts where a reader expects it.
    for (const std::string* s : {&c.title, &c.name, &c.format}) {
      r.insert(r.end(), s->begin(), s->end());
      r.push_back(0);
    }
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

}  // namespace querytest
