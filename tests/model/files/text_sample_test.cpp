// The sample application is kept in text form: reading it and writing it
// back must give the file byte for byte, in either form.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>

#include "model/outline.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "platform/kernel/file.h"
#include "tests/model/support/model_world.h"
#include "tests/support/source_tree.h"

namespace {

std::string SamplePath() {
  return testsupport::SourcePath("samples/sample.apt");
}

std::string Write(BOOL indented) {
  std::string out;
  TextWriteOptions o;
  o.indented = indented;
  TextFormWrite(&out, o);
  return out;
}

class TextSampleTest : public modeltest::ModelTest {};

TEST_F(TextSampleTest, SampleReadsAndWritesBackByteForByte) {
  // Binary mode keeps the carriage returns, without which the byte comparison with the writer's
  // output would fail.
  std::ifstream in(SamplePath(), std::ios::binary);
  ASSERT_TRUE(in) << SamplePath();
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  OFSTRUCT of;
  // The same file is opened again as a handle, so this read goes through the file entry point,
  // while the one below takes its text from memory.
  HFILE f = OpenFile(SamplePath().c_str(), &of, OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  TextReadResult r = TextFormReadFile(f, TextReadOptions{});
  ASSERT_TRUE(r.outline);
  EXPECT_FALSE(r.indented);
  EXPECT_EQ(modeltest::BoxCount(), 0);
  EXPECT_EQ(Write(FALSE), file);

  std::string indented = Write(TRUE);
  // This replaces the current outline by one built from the indented text. Both writes after it
  // use that outline, so matching the file again shows that the detour through the indented form
  // lost nothing.
  r = TextFormRead(indented.data(), static_cast<DWORD>(indented.size()), TextReadOptions{});
  ASSERT_TRUE(r.outline);
  EXPECT_TRUE(r.indented);
  EXPECT_EQ(Write(TRUE), indented);
  EXPECT_EQ(Write(FALSE), file);
}

}  // namespace
