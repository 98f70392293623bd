// The run-time support library's ordinal table, as importers find it.
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"

#include <gtest/gtest.h>

#include <set>

// Checks each table row by name and by ordinal against the same procedure.
TEST(RtSupportOrdinals, EveryEntryIsFoundByItsOrdinal) {
  tarn::rtsupport::RegisterRtSupport();
  HINSTANCE lib = LoadLibrary("TQRUN41.DLL");
  ASSERT_GE(lib, 32);
  size_t n = 0;
  const PlatformExport* table = tarn::rtsupport::exports(n);
  std::set<WORD> seen;
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(GetProcAddress(lib, table[i].name), table[i].proc) << table[i].name;
    if (!table[i].ordinal) continue;  // by name only
    // The insert reports false for a value already in the set, so two rows sharing an ordinal fail
    // here.
    EXPECT_TRUE(seen.insert(table[i].ordinal).second) << table[i].ordinal;
    EXPECT_EQ(GetProcAddress(lib, MAKEINTRESOURCE(table[i].ordinal)), table[i].proc);
  }
  // The loop can only check rows that exist; this list catches a row that was dropped.
  for (WORD ord : {923, 926, 927, 935, 937, 938, 939, 940, 941, 942}) EXPECT_TRUE(seen.count(ord)) << ord;
  auto version = tarn::FromFarProc<WORD (*)()>(GetProcAddress(lib, MAKEINTRESOURCE(TQ_ORD_VERSION)));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version(), 400);
  FreeLibrary(lib);
}
