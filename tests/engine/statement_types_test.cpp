/*
 * Checks by sample which item type numbers count as executable statements and which, 0 among them,
 * do not.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "model/type_info.h"

namespace {

TEST(EngineServices, StatementTypesAreTheExecutableOnes) {
  for (WORD t : {43, 72, 73, 123, 129, 141, 155, 175, 190, 201, 227}) EXPECT_TRUE(RunIsStatementType(t)) << t;
  for (WORD t : {0, 1, 174, 188, 206, 456}) EXPECT_FALSE(RunIsStatementType(t)) << t;
}

}  // namespace
