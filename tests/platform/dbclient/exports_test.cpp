/*
 * Pins the numbers and names under which the client's calls are exported. Each expected pair is
 * looked up with find_export and compared by address, then the whole table is searched for
 * ordinals used twice. A caller that links by ordinal would silently reach another call if a
 * number moved, so the numbers in the list are fixed.
 */
#include "platform/dbclient/exports.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/dbclient/dbapiw.h"

namespace tarn::dbclient {
namespace {

// Turns a function of any signature into a plain address, so that calls with different parameters
// fit in one list and can be compared.
template <class F>
void* proc(F* f) {
  return reinterpret_cast<void*>(f);
}

TEST(Exports, OrdinalsAndNamesLeadToTheirCalls) {
  struct Want {
    WORD ordinal;
    void* proc;
  };
  const Want want[] = {
      {38, proc(&DbwStartup)},       {18, proc(&DbwShutdown)},        {80, proc(&DbwConnect)},
      {81, proc(&DbwConnectNoRecovery)}, {17, proc(&DbwDisconnect)},  {28, proc(&DbwExecute)},
      {32, proc(&DbwFetch)},         {44, proc(&DbwPosition)},        {46, proc(&DbwRollback)},
      {13, proc(&DbwCommandType)},   {43, proc(&DbwSelectCount)},     {85, proc(&DbwDescribeColumn)},
      {14, proc(&DbwDescribe)},      {61, proc(&DbwSetSelectBuffer)}, {34, proc(&DbwFetchedLength)},
      {6, proc(&DbwBind)},           {133, proc(&DbwBindByName)},     {4, proc(&DbwBindLong)},
      {70, proc(&DbwWriteLong)},     {23, proc(&DbwEndLong)},         {35, proc(&DbwLongLength)},
      {51, proc(&DbwReadLong)},      {82, proc(&DbwSetInMessage)},    {83, proc(&DbwSetOutMessage)},
      {56, proc(&DbwSetIsolation)},  {67, proc(&DbwSetLockTimeout)},  {55, proc(&DbwSetCursorName)},
      {60, proc(&DbwStartResultSet)}, {58, proc(&DbwScrollResultSet)}, {12, proc(&DbwEndResultSet)},
      {42, proc(&DbwResultSetCount)}, {52, proc(&DbwRowsAffected)},   {47, proc(&DbwReturnCode)},
      {24, proc(&DbwErrorPosition)}, {45, proc(&DbwRollbackFlag)},    {26, proc(&DbwErrorText)},
      {137, proc(&DbwErrorReasonRemedy)}, {29, proc(&DbwPlan)},       {64, proc(&DbwStore)},
      {50, proc(&DbwRetrieve)},      {20, proc(&DbwDropStored)},      {110, proc(&DbwGetParameter)},
      {128, proc(&DbwSetParameter)}, {16, proc(&DbwListDatabases)},   {99, proc(&DbwListDatabasesOn)},
      {87, proc(&DbwRelease)},       {66, proc(&DbwGetStatus)},
  };
  for (const Want& w : want) EXPECT_EQ(find_export(w.ordinal), w.proc) << w.ordinal;
  EXPECT_EQ(find_export("SQLCOM"), proc(&DbwCompile));
  EXPECT_EQ(find_export("SQLCMT"), proc(&DbwCommit));
  // WORD{} picks the lookup by ordinal; a bare 0 could also be read as a null pointer.
  EXPECT_EQ(find_export(WORD{0}), nullptr);
  EXPECT_EQ(find_export(WORD{999}), nullptr);
  // Names are matched with their case.
  EXPECT_EQ(find_export("sqlcom"), nullptr);
  size_t n = 0;
  const Export* all = exports(&n);
  std::set<WORD> seen;
  for (size_t i = 0; i < n; ++i) {
    // Ordinal 0 marks an entry without a number. Several entries may have it, so it is left out of
    // the search for duplicates.
    if (all[i].ordinal) {
      EXPECT_TRUE(seen.insert(all[i].ordinal).second) << "ordinal " << all[i].ordinal << " twice";
    }
  }
}

}  // namespace
}  // namespace tarn::dbclient
