// The outline's segment limit: the header block of at most 64 KB holds a
// bounded number of segment descriptors. An application of more internal
// functions than that (each a type with a segment of its own) is read,
// written and read back, its last functions packed into shared segments
// and then kept in their parent's; a change that would need a segment past
// the limit is refused with a message that says the limit, and the
// outline it was refused on still saves and opens again.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/files/outline_file.h"
#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/item_insert.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/segments.h"
#include "tests/model/files/file_fixture.h"
#include "tests/support/source_tree.h"

using namespace filetest;

namespace {

std::string SampleText() { return testsupport::ReadSourceFile("samples/sample.apt"); }

// The sample application with its one function copied `count` times.
std::string ManyFunctions(int count) {
  std::string sample = SampleText();
  const std::string first = ".head 3 +  Function: Greeting\r\n";
  size_t at = sample.find(first);
  size_t end = sample.find(".head 2 -  Class Definitions\r\n");
  EXPECT_NE(std::string::npos, at);
  std::string body = sample.substr(at + first.size(), end - at - first.size());
  std::string out = sample.substr(0, at);
  for (int i = 0; i < count; ++i) out += ".head 3 +  Function: F" + std::to_string(i) + "\r\n" + body;
  return out + sample.substr(end);
}

std::string Text() {
  std::string out;
  TextFormWrite(&out, TextWriteOptions{});
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

int SegmentsInUse() {
  BYTE* hdr = OutlCurrentHeader();
  int n = 0;
  for (WORD d = ohdr::FirstDescriptor; d + heap::kDescriptorBytes <= tarn::get16(hdr + ohdr::DescriptorEnd);
       d += heap::kDescriptorBytes)
    if (hdr[d + heap::segFlags] & heap::sfInUse) ++n;
  return n;
}

class SegmentLimitTest : public FileTest {};

TEST_F(SegmentLimitTest, MoreFunctionsThanSegmentsAreReadWrittenAndReadBack) {
  const int functions = 4000;
  std::string source = ManyFunctions(functions);
  modeltest::AnswerBoxes(IDCANCEL);
  TextReadResult r = TextFormRead(source.data(), static_cast<DWORD>(source.size()), TextReadOptions{});
  ASSERT_TRUE(r.outline) << (modeltest::BoxCount() ? modeltest::LastBox().text : "");
  EXPECT_EQ(0, modeltest::BoxCount());
  EXPECT_LE(OutlSegDescriptorsLeft(), kSegDescriptorsPackedFrom) << "the last functions are packed";
  EXPECT_LT(SegmentsInUse(), functions);
  std::string text = Text();
  EXPECT_EQ(functions, Count(text, "Function: F"));
  EXPECT_TRUE(text == source) << "the text read writes back as it was";

  // Binary and back, in every kind, and the text once more.
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    AppFileSetCompression(kind);
    std::string path = Path("many.app");
    ASSERT_TRUE(OutlSaveToFile(OutlCurrentIndex(), path.c_str(), TRUE, FALSE));
    OutlFreeAll();
    ASSERT_GT(AppFileOpenPath(0, path.c_str(), TRUE, FALSE), 0)
        << (modeltest::BoxCount() ? modeltest::LastBox().text : "");
    EXPECT_TRUE(Text() == text);
  }
  OutlFreeAll();
  r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
  ASSERT_TRUE(r.outline);
  EXPECT_TRUE(Text() == text);
  EXPECT_EQ(0, modeltest::BoxCount());
}

TEST_F(SegmentLimitTest, ASegmentPastTheLimitIsRefusedWithTheLimitAndTheOutlineStillOpens) {
  WORD index = Build(3, 0);
  DWORD limit = OutlSegDescriptorLimit();
  EXPECT_GT(limit, 3000u);
  EXPECT_EQ(limit, static_cast<DWORD>(SegmentsInUse()) + OutlSegDescriptorsLeft());
  modeltest::AnswerBoxes(IDOK);
  std::vector<WORD> taken;
  for (DWORD i = 0; i < limit + 10; ++i) {
    WORD d = OutlAllocHeapSeg(8);
    if (!d) break;
    taken.push_back(d);
  }
  EXPECT_EQ(limit, static_cast<DWORD>(SegmentsInUse()));
  EXPECT_EQ(0u, OutlSegDescriptorsLeft());
  ASSERT_EQ(1, modeltest::BoxCount());
  EXPECT_EQ("An application holds at most " + std::to_string(limit) +
                " segments: this change would need one more, and is not made.",
            modeltest::LastBox().text);
  // An item that asks for a segment of its own still goes in, into its
  // parent's segment.
  HITEM fn = ItemInsert(app, lastChild, itype::IntFunName, nullptr, FALSE, TRUE, FALSE);
  ASSERT_TRUE(fn);
  EXPECT_EQ(HITEM_SEG(app), HITEM_SEG(fn));
  // What was refused left a file that opens again.
  std::string path = Path("full.app");
  ASSERT_TRUE(OutlSaveToFile(index, path.c_str(), TRUE, FALSE));
  OutlFreeAll();
  modeltest::AnswerBoxes(IDOK);
  EXPECT_GT(AppFileOpenPath(0, path.c_str(), TRUE, FALSE), 0)
      << (modeltest::BoxCount() ? modeltest::LastBox().text : "");
  EXPECT_EQ(limit, static_cast<DWORD>(SegmentsInUse()));
}

}  // namespace
