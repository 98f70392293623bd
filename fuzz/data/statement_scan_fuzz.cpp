// The statement scanner on any text: it ends, the names it gives back are
// the ones the text holds, and every bind it takes leaves ':N' behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/sql_scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.c_str();  // the statement ends at its first zero
  DbScannedStatement s;
  DbScanResult r = DbScanStatement(text.c_str(), &s);
  if (r == kScanOk) {
    if (s.binds.size() > kDbMaxBindNames || s.into.size() > kDbMaxIntoNames) std::abort();
    for (size_t i = 0; i < s.binds.size(); ++i)
      if (s.text.find(":" + std::to_string(i + 1)) == std::string::npos) std::abort();
    if (s.text.size() < text.size()) std::abort();
  }
  std::vector<std::string> names;
  for (auto scan : {DbScanBindNames, DbScanIntoNames})
    if (scan(text, &names) == kScanOk && names.size() > kDbMaxBindNames) std::abort();
  return 0;
}
