// Data of objects whose server has a window: their "Native" data names the
// window, which answers the query stand-in's formats while the object lives.
#include "tests/platform/oleobj/ole_fixture.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"

namespace {

class ServerData : public OleTest {
 protected:
  void SetUp() override {
    OleTest::SetUp();
    dir.write("WIN.INI", std::string("[Object Servers]\nShape=") + TARN_TEST_OLESERVER +
                             "\nQuery=" + TARN_TEST_QUERYSERVER + "\n");
    tarn::oleobj::reset_servers();
  }
  // The window the object's "Native" data names; 0 when it has none.
  HWND ServerWindow(DWORD object) {
    HGLOBAL native = KOOMGETDATA(object, RegisterClipboardFormat("Native"));
    if (!native) return 0;
    EXPECT_GE(GlobalSize(native), 2u);
    HWND w = tarn::get16(static_cast<BYTE*>(GlobalLock(native)));
    GlobalUnlock(native);
    GlobalFree(native);
    return w;
  }
  // The bytes of a block the server window answers with, freed.
  std::vector<BYTE> Ask(HWND server, const char* format) {
    auto block = static_cast<HGLOBAL>(SendMessage(server, 1564, RegisterClipboardFormat(format), 0));
    if (!block) return {};
    auto* p = static_cast<BYTE*>(GlobalLock(block));
    std::vector<BYTE> bytes(p, p + GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
    return bytes;
  }
};

TEST_F(ServerData, AQueryObjectsWindowAnswersWithItsDefinitionAndColumns) {
  DWORD o = KOOMINSERTOBJECT(0, client, "VantorTableServer", 0);
  ASSERT_NE(0u, o);
  HWND server = ServerWindow(o);
  ASSERT_TRUE(server && IsWindow(server));

  std::vector<BYTE> def = Ask(server, "Vostrel:QueryDef");
  ASSERT_GE(def.size(), 112u);
  auto sql = static_cast<HGLOBAL>(tarn::get16(def.data() + 37));
  EXPECT_STREQ("SELECT ROWID, NAME, CITY", static_cast<const char*>(GlobalLock(sql)));
  GlobalUnlock(sql);
  for (int at : {37, 39, 109}) GlobalFree(static_cast<HGLOBAL>(tarn::get16(def.data() + at)));
  EXPECT_EQ(0, tarn::get16(def.data() + 41)) << "no WHERE text";

  std::vector<BYTE> columns = Ask(server, "Vostrel:ColumnSettings");
  ASSERT_GE(columns.size(), 6u);
  EXPECT_EQ(3, tarn::get16(columns.data() + 4));
  EXPECT_TRUE(Ask(server, "Text").empty()) << "a format it does not serve";

  ASSERT_TRUE(KOOMDELETEOBJECT(o));
  EXPECT_FALSE(IsWindow(server));
}

TEST_F(ServerData, ObjectsWithoutAServerWindowHaveNoNativeData) {
  EXPECT_EQ(0, ServerWindow(Shape()));
  DWORD query = KOOMINSERTOBJECT(0, client, "Vantor Query", 0);
  EXPECT_EQ(0, KOOMGETDATA(query, RegisterClipboardFormat("Vostrel:QueryDef"))) << "only Native";
  EXPECT_EQ(0, KOOMGETDATA(query + 100, RegisterClipboardFormat("Native")));
  // A query object made from its block has a window again.
  std::vector<BYTE> block = Bytes(query);
  KOOMDELETEOBJECT(query);
  DWORD again = KOOMCREATEOBJECT(client, block.data(), static_cast<DWORD>(block.size()), 1);
  EXPECT_TRUE(IsWindow(ServerWindow(again)));
}

}  // namespace
