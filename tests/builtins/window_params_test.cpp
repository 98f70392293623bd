// Window parameters copied from a creation's argument block into a
// window's instance data, on a small outline.
#include <gtest/gtest.h>

#include "builtins/window_params.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/string_handles.h"
#include "model/type_info.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each test lays out its own parameters under one form. The offset given to Param is the place in
// the instance data; the argument block has its own, padded layout.
class WindowParamsTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OutlCreate(0, TRUE, FALSE);
    form = modeltest::AppendChild(modeltest::Root(), itype::FormWindow);
    params = modeltest::AppendChild(form, itype::WindowParameters);
  }
  void TearDown() override {
    HstrFreeSegments();
    ModelTest::TearDown();
  }
  void Param(WORD type, WORD offset) {
    HITEM p = modeltest::AppendChild(params, type);
    BYTE b[2];
    tarn::put16(b, offset);
    ASSERT_TRUE(ItemStoreAttr(p, DK_VAROFFSET, b, 2));
  }
  // The length includes the terminating zero. The one reference added stands for the caller's,
  // which LibDropWindowParamArgs later gives back.
  static HSTRING Text(const char* s) {
    HSTRING h = HstrCreate(static_cast<DWORD>(std::strlen(s) + 1));
    HstrAssign(h, s, static_cast<DWORD>(std::strlen(s) + 1));
    HstrAddRef(h);
    return h;
  }
  HITEM form = 0, params = 0;
};

TEST_F(WindowParamsTest, EachParameterGoesToItsPlaceInItsOwnForm) {
  // Number n @0, String s @13, Receive Number r @17, Window Handle w @21.
  Param(172, 0);
  Param(206, 13);
  Param(195, 17);
  Param(234, 21);
  // In the block a Number is padded from 13 to 14 bytes, so the later arguments lie at 14, 18 and
  // 22, one byte beyond their places 13, 17 and 21 in the data.
  ASSERT_EQ(LibWindowParamsBlockSize(form), 14u + 4 + 4 + 2);

  std::vector<BYTE> block(24, 0);
  for (int i = 0; i < 13; ++i) block[i] = static_cast<BYTE>(0x40 + i);
  HSTRING caller = Text("Ada");
  tarn::put32(&block[14], caller);
  tarn::put32(&block[18], 0x00120034);  // the caller's variable's address
  tarn::put16(&block[22], 0x0777);

  // The 0xEE filler differs from the expected Number, address and handle bytes, so a value left
  // unwritten shows up. The String's slot starts at 0, holding no string.
  std::vector<BYTE> data(23, 0xEE);
  tarn::put32(&data[13], 0);
  ASSERT_TRUE(LibCopyWindowParams(form, data.data(), static_cast<DWORD>(data.size()), block.data()));
  EXPECT_EQ(0, std::memcmp(data.data(), block.data(), 13)) << "the Number's 13 bytes, not its pad";
  HSTRING own = tarn::get32(&data[13]);
  EXPECT_NE(own, caller) << "a copy of its own";
  DWORD n = 0;
  EXPECT_STREQ(HstrLock(own, &n), "Ada");
  HstrUnlock(own);
  EXPECT_EQ(tarn::get32(&data[17]), 0x00120034u);
  EXPECT_EQ(tarn::get16(&data[21]), 0x0777);

  // Ends the block's reference once the copy is made; the form's own string is let go separately
  // below, which also zeroes its slot.
  LibDropWindowParamArgs(form, block.data());
  EXPECT_EQ(HSGetRef(caller), 0) << "the caller's reference ended with the creation";
  LibReleaseWindowParams(form, data.data(), static_cast<DWORD>(data.size()));
  EXPECT_EQ(tarn::get32(&data[13]), 0u);
  EXPECT_EQ(tarn::get32(&data[17]), 0x00120034u) << "a receive parameter is the caller's, not released";
}

TEST_F(WindowParamsTest, PlacesOutsideTheInstanceDataAreSkipped) {
  Param(172, 0);
  // A handle here would need bytes 200 and 201 of a 20-byte area. It is passed over and the copy
  // still succeeds, whereas a null block or a zero form gives FALSE.
  Param(234, 200);  // past the data: from a damaged file
  std::vector<BYTE> block(16, 0x11), data(20, 0);
  EXPECT_TRUE(LibCopyWindowParams(form, data.data(), static_cast<DWORD>(data.size()), block.data()));
  EXPECT_EQ(data[12], 0x11);
  EXPECT_EQ(data[13], 0) << "nothing written past the Number";
  EXPECT_FALSE(LibCopyWindowParams(form, data.data(), 20, nullptr));
  EXPECT_FALSE(LibCopyWindowParams(0, data.data(), 20, block.data()));
}

}  // namespace
