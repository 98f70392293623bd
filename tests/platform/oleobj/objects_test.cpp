// Objects of the object manager: servers from plug-ins, the first report
// of a new object, verbs and what they report, blocks saved and checked,
// user values and enumeration, drawing and bounds.
#include "tests/platform/oleobj/ole_fixture.h"

#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"

namespace {

// Collects each name. The state must be a vector of strings, as it is cast back without a check.
// Returning TRUE asks for the next entry.
BOOL Count(LPCSTR description, void* state) {
  static_cast<std::vector<std::string>*>(state)->push_back(description);
  return TRUE;
}

// Puts the verb's number before its name, so one list such as "0&Edit" checks both.
BOOL Verbs(WORD verb, WORD, LPCSTR name, void* state) {
  auto* names = static_cast<std::vector<std::string>*>(state);
  names->push_back(std::to_string(verb) + name);
  return TRUE;
}

TEST_F(OleTest, ServersComeFromThePluginsThatWinIniNames) {
  std::vector<std::string> servers;
  EXPECT_TRUE(KOOMENUMSERVERS(Count, &servers));
  // The fixture's WIN.INI also names a plug-in file that does not exist. It is left out without
  // making the enumeration fail.
  EXPECT_EQ(std::vector<std::string>{"Test Shape"}, servers);
  char cls[200] = {};
  // The description is matched without regard to case.
  EXPECT_TRUE(KOOMCLASSNAMEOFSERVERDESC(cls, "test shape"));
  EXPECT_STREQ("TestShape", cls);
  EXPECT_FALSE(KOOMCLASSNAMEOFSERVERDESC(cls, "Spreadsheet"));
  EXPECT_EQ(0u, KOOMINSERTOBJECT(0, client, "Spreadsheet", 0));
  EXPECT_EQ(0u, KOOMINSERTOBJECT(0, client + 1, "Test Shape", 0)) << "unknown client";
}

TEST_F(OleTest, ANewObjectReportsThroughTheQueueAndItsVerbsReport) {
  // Uses the class name, while other tests pass the description "Test Shape"; either one finds the
  // server.
  DWORD o = KOOMINSERTOBJECT(0, client, "TestShape", 0);
  ASSERT_NE(0u, o);
  EXPECT_TRUE(Reports().empty()) << "the first report waits for the queue";
  EXPECT_TRUE(KOOMISOBJECTACTIVE(o));
  tarn::user::pump_until_idle();
  EXPECT_EQ((std::vector<Report>{{OLE_CHANGED, o}}), Reports());

  std::vector<std::string> verbs;
  EXPECT_TRUE(KOOMENUMVERBS(o, Verbs, &verbs));
  EXPECT_EQ((std::vector<std::string>{"0&Edit", "1&Grow", "2&Close"}), verbs);

  RECT r{};
  // Vertical values grow upwards, so with the top at 0 the bottom is negative.
  ASSERT_TRUE(KOOMQUERYBOUNDS(o, &r));
  EXPECT_EQ(0, r.left);
  EXPECT_EQ(0, r.top);
  EXPECT_EQ(2540, r.right);
  EXPECT_EQ(-1270, r.bottom);
  Reports().clear();
  // Each of the two verbs causes one change report. Verb 1 makes the shape half as wide again,
  // from 2540 to 3810, and verb 0 turns it from red to green, as the bounds and description below
  // show.
  EXPECT_TRUE(KOOMDOOBJECTVERB(o, 1, TRUE, TRUE, 0, nullptr, 0));
  EXPECT_TRUE(KOOMDOOBJECTVERB(o, 0, TRUE, TRUE, 0, nullptr, 0));
  EXPECT_EQ((std::vector<Report>{{OLE_CHANGED, o}, {OLE_CHANGED, o}}), Reports());
  KOOMQUERYBOUNDS(o, &r);
  EXPECT_EQ(3810, r.right);
  EXPECT_EQ("Test Shape, green, grown 1", Description(o));
  EXPECT_FALSE(KOOMDOOBJECTVERB(o, 3, TRUE, TRUE, 0, nullptr, 0)) << "no such verb";

  Reports().clear();
  EXPECT_TRUE(KOOMDOOBJECTVERB(o, 2, TRUE, TRUE, 0, nullptr, 0));
  // Closing saves first, so the container hears of the saved state before the server is gone.
  EXPECT_EQ((std::vector<Report>{{OLE_SAVED, o}, {OLE_CLOSED, o}}), Reports());
  EXPECT_FALSE(KOOMISOBJECTACTIVE(o));
}

TEST_F(OleTest, AServerClosedBeforeItsFirstReportOnlyReportsClosed) {
  DWORD o = KOOMINSERTOBJECT(0, client, "Test Shape", 0);
  // Closes before the queue has run. The change report that is still waiting must then be dropped,
  // so only the closing is seen after the pump.
  KOOMDOOBJECTVERB(o, 2, TRUE, TRUE, 0, nullptr, 0);
  tarn::user::pump_until_idle();
  EXPECT_EQ((std::vector<Report>{{OLE_CLOSED, o}}), Reports());
  // A deleted object's posted report finds nothing.
  DWORD p = KOOMINSERTOBJECT(0, client, "Test Shape", 0);
  // The report was posted while the object existed, so the queue meets a handle that is no longer
  // valid.
  KOOMDELETEOBJECT(p);
  Reports().clear();
  tarn::user::pump_until_idle();
  EXPECT_TRUE(Reports().empty());
}

TEST_F(OleTest, ABlockRebuildsTheObjectAndKeepsAnUnservedClassWhole) {
  DWORD o = Shape();
  KOOMDOOBJECTVERB(o, 1, TRUE, TRUE, 0, nullptr, 0);
  std::vector<BYTE> block = Bytes(o);
  ASSERT_FALSE(block.empty());
  // One byte too few gives 0 and not a partial block.
  EXPECT_EQ(0u, KOOMGETOBJECTBYTES(o, block.data(), static_cast<DWORD>(block.size() - 1))) << "buffer too small";

  DWORD copy = KOOMCREATEOBJECT(client, block.data(), static_cast<DWORD>(block.size()), 1);
  ASSERT_NE(0u, copy);
  // Still red and grown once: the state came from the block, where only verb 1 had been applied.
  EXPECT_EQ("Test Shape, red, grown 1", Description(copy));
  EXPECT_FALSE(KOOMISOBJECTACTIVE(copy)) << "a stored object's server is not open";
  EXPECT_EQ(block, Bytes(copy));

  // Without its server the object still shows and saves what it was given.
  tarn::oleobj::reset_servers();
  // The empty WIN.INI names no plug-in, so the block's class now has no server.
  dir.write("WIN.INI", "");
  DWORD orphan = KOOMCREATEOBJECT(client, block.data(), static_cast<DWORD>(block.size()), 1);
  ASSERT_NE(0u, orphan);
  EXPECT_EQ(block, Bytes(orphan));
  EXPECT_FALSE(KOOMDOOBJECTVERB(orphan, 0, TRUE, TRUE, 0, nullptr, 0));
  // With no server to ask, the description falls back to the name kept in the block, without
  // colour or growth.
  EXPECT_EQ("Test Shape", Description(orphan));
}

// A block as the manager writes it, with its parts given.
std::vector<BYTE> Block(const char* magic, WORD type, const std::string& cls, const std::string& data,
                        DWORD announced = 0xFFFFFFFF) {
  // Lays out the four magic bytes, a word 1, the type, three counted texts for class, description
  // and file name, then the data's length and the data.
  std::vector<BYTE> b(magic, magic + 4);
  // Low byte first, so the bytes do not depend on the machine that writes them.
  auto word = [&b](WORD v) { b.push_back(BYTE(v)), b.push_back(BYTE(v >> 8)); };
  // Texts carry a length and no terminator, which is why a test can put a zero inside one.
  auto text = [&](const std::string& s) { word(WORD(s.size())), b.insert(b.end(), s.begin(), s.end()); };
  word(1), word(type), text(cls), text("Test Shape"), text(type == OLE_TYPE_PACKAGE ? "f.txt" : "");
  // The default stands for the true size. Any other value makes the length field disagree with the
  // data.
  DWORD n = announced == 0xFFFFFFFF ? DWORD(data.size()) : announced;
  word(WORD(n)), word(WORD(n >> 16));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST_F(OleTest, BlocksThatAreNotWellFormedMakeNoObject) {
  // Proves first that a block built this way is accepted, so each refusal below comes from the one
  // part that was changed.
  std::vector<BYTE> good = Block("TOLB", 1, "TestShape", "shape blue 2");
  ASSERT_NE(0u, KOOMCREATEOBJECT(client, good.data(), DWORD(good.size()), 1));
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  std::vector<BYTE> cut = good;
  // The length field still says 12 for "shape blue 2", but only 11 bytes follow.
  cut.pop_back();
  // The length of 10 has to be given, since the string would otherwise end at the zero after
  // "Test".
  std::vector<BYTE> zeroInName = Block("TOLB", 1, std::string("Test\0Shape", 10), "shape blue 2");
  const Case cases[] = {
      {"another magic", Block("XOLB", 1, "TestShape", "shape blue 2")},
      {"a kind it does not know", Block("TOLB", 9, "TestShape", "shape blue 2")},
      {"data shorter than announced", cut},
      {"data longer than announced", Block("TOLB", 1, "TestShape", "shape blue 2", 3)},
      {"a class name too long", Block("TOLB", 1, std::string(300, 'c'), "x")},
      {"a zero inside a name", zeroInName},
      {"an embedded object without a class", Block("TOLB", 1, "", "shape blue 2")},
      {"data its server refuses", Block("TOLB", 1, "TestShape", "shape purple 2")},
      {"a static picture that is no bitmap", Block("TOLB", 3, "", "BMnot a bitmap at all, truncated...")},
      {"a bare header", std::vector<BYTE>{'T', 'O', 'L', 'B', 1}},
  };
  for (const Case& c : cases) {
    // Adds the case's description to a failure, as all of them fail on the same line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(0u, KOOMCREATEOBJECT(client, c.bytes.data(), DWORD(c.bytes.size()), 1));
  }
  EXPECT_EQ(0u, KOOMCREATEOBJECT(client, nullptr, 10, 1));
}

TEST_F(OleTest, UserValuesEnumerationAndRelease) {
  DWORD a = Shape(), b = Shape(), c = Shape();
  EXPECT_TRUE(KOOMSETLONG(b, 0x1234, 8));
  // The value belongs to one object and one offset: a still reads 0 at 8. Offsets 16 and 2 are
  // refused.
  EXPECT_EQ(0x1234u, KOOMGETLONG(b, 8));
  EXPECT_EQ(0u, KOOMGETLONG(a, 8));
  EXPECT_FALSE(KOOMSETLONG(b, 1, 16));
  EXPECT_FALSE(KOOMSETLONG(b, 1, 2));
  KOOMDELETEOBJECT(b);
  std::vector<DWORD> seen;
  // Starts with 0 and passes each handle back to get the next, until 0 ends it. The deleted b is
  // gone and the others keep their order.
  for (DWORD o = KOOMENUMOBJECTS(client, 0); o; o = KOOMENUMOBJECTS(client, o)) seen.push_back(o);
  EXPECT_EQ((std::vector<DWORD>{a, c}), seen);
  int before = tarn::oleobj::object_count();
  // Unregistering the client also deletes the two objects it still has.
  KOOMUNREGISTERCLIENT(client);
  EXPECT_EQ(before - 2, tarn::oleobj::object_count());
  EXPECT_EQ(0u, KOOMENUMOBJECTS(client, 0));
}

TEST_F(OleTest, ObjectsDrawIntoADeviceContext) {
  DWORD o = Shape();
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  // Made from the screen and not from mem, because a new memory context holds a monochrome bitmap
  // and a compatible one would have no colours to check.
  HBITMAP bits = CreateCompatibleBitmap(screen, 40, 20);
  HGDIOBJ old = SelectObject(mem, bits);
  RECT r{0, 0, 40, 20};
  EXPECT_TRUE(KOOMISDRAWING(o));
  ASSERT_TRUE(KOOMDRAWOBJECTSUBST(o, mem, &r, 0, 0, 0, 0));
  // The middle of the 40 by 20 area, well inside the frame, shows the fill colour.
  EXPECT_EQ(RGB(255, 0, 0), GetPixel(mem, 20, 10));
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(mem, 0, 0)) << "its frame";
  KOOMDOOBJECTVERB(o, 0, TRUE, TRUE, 0, nullptr, 0);
  // The bitmap keeps the old picture until the object is drawn again, so the new colour needs a
  // second call.
  KOOMDRAWOBJECTSUBST(o, mem, &r, 0, 0, 0, 0);
  EXPECT_EQ(RGB(0, 255, 0), GetPixel(mem, 20, 10));
  // The old bitmap must go back in first, since GDI does not delete one that is still selected.
  SelectObject(mem, old);
  DeleteObject(bits);
  DeleteDC(mem);
  ReleaseDC(0, screen);
}

}  // namespace
