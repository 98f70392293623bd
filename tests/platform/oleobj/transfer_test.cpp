// Objects through the clipboard, object files, links and packages; the
// object menu entry and the Insert Object dialog.
#include "tests/platform/oleobj/ole_fixture.h"

#include <fstream>

#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/menus.h"

namespace {

// The braces make a string of exactly two chars, low byte first, so zero bytes are kept as data
// and do not end it.
std::string Put16(unsigned v) { return {char(v & 0xFF), char((v >> 8) & 0xFF)}; }
// Low word first, which with Put16 gives the little-endian order of bitmap files.
std::string Put32(unsigned v) { return Put16(v & 0xFFFF) + Put16(v >> 16); }

// A 2 by 2 24-bit bitmap file.
std::string Bmp() {
  // A row is 2 pixels of 3 bytes, padded from 6 to a multiple of 4, so 8 bytes; two rows make 16.
  std::string bits(16, '\x7F');
  // The file header is 14 bytes and the info header after it 40, so the pixels start at 54 and the
  // file has 70 bytes.
  std::string out = "BM" + Put32(54 + 16) + Put32(0) + Put32(54);
  out += Put32(40) + Put32(2) + Put32(2) + Put16(1) + Put16(24) + Put32(0) + Put32(16) + std::string(16, '\0');
  return out + bits;
}

class OleTransferTest : public OleTest {
 protected:
  // Empties the clipboard before the base class cleans up, because the next test may begin by
  // expecting nothing to paste.
  void TearDown() override {
    tarn::user::reset_clipboard();
    OleTest::TearDown();
  }
  // KOOMCOPY is called with the clipboard open and emptied, so what a test finds there afterwards
  // comes from this copy alone.
  bool Copy(DWORD object) {
    if (!OpenClipboard(0)) return false;
    EmptyClipboard();
    BOOL ok = KOOMCOPY(0, object);
    CloseClipboard();
    return ok;
  }
  // Offers the path, with its terminator, as a link. The block belongs to the clipboard after
  // SetClipboardData and must not be freed here.
  void PutLink(const std::string& path) {
    OpenClipboard(0);
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, path.size() + 1);
    std::memcpy(GlobalLock(h), path.c_str(), path.size() + 1);
    GlobalUnlock(h);
    SetClipboardData(RegisterClipboardFormat("Tarn:ObjectLink"), h);
    CloseClipboard();
  }
};

TEST_F(OleTransferTest, CopiedObjectsPasteAsObjectsAndBitmapsAsPictures) {
  DWORD o = Shape();
  // Verb 1 is Grow. It takes the shape out of its initial state, so the pasted description shows
  // that the data travelled and not just the class.
  KOOMDOOBJECTVERB(o, 1, TRUE, TRUE, 0, nullptr, 0);
  EXPECT_FALSE(KOOMCANPASTEEMBEDDEDOBJECT(0, 0));
  ASSERT_TRUE(Copy(o));
  EXPECT_TRUE(KOOMCANPASTEEMBEDDEDOBJECT(0, 0));
  EXPECT_FALSE(KOOMCANPASTELINKEDOBJECT(0, 0)) << "the object lives in no file";
  DWORD pasted = KOOMPASTEOBJECT(client);
  ASSERT_NE(0u, pasted);
  EXPECT_EQ("Test Shape, red, grown 1", Description(pasted));

  std::string bmp = Bmp();
  DWORD picture = KOOMCREATEOBJECT(client, bmp.data(), DWORD(bmp.size()), 1);
  ASSERT_NE(0u, picture);
  EXPECT_EQ(OLE_TYPE_STATIC, KOOMGETOBJECTTYPE(picture));
  EXPECT_FALSE(KOOMISDRAWING(picture));
  ASSERT_TRUE(Copy(picture));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "other programs take the bitmap";
  // A bitmap alone on the clipboard pastes as a picture.
  OpenClipboard(0);
  HANDLE dib = GetClipboardData(CF_DIB);
  DWORD size = GlobalSize(dib);
  // The handle from GetClipboardData belongs to the clipboard and dies with EmptyClipboard, so the
  // bitmap is copied to a block of its own first. Emptying then removes the other formats, which
  // leaves CF_DIB as the sole thing to paste.
  HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(own), GlobalLock(dib), size);
  GlobalUnlock(own), GlobalUnlock(dib);
  EmptyClipboard();
  SetClipboardData(CF_DIB, own);
  CloseClipboard();
  DWORD fromDib = KOOMPASTEOBJECT(client);
  ASSERT_NE(0u, fromDib);
  EXPECT_EQ(OLE_TYPE_STATIC, KOOMGETOBJECTTYPE(fromDib));
  RECT r{};
  KOOMQUERYBOUNDS(fromDib, &r);
  EXPECT_GT(r.right, 0);
  // The bounds reach downwards with negative y, so a picture with some height has a bottom below
  // zero.
  EXPECT_LT(r.bottom, 0);

  // The header a caller puts before a bitmap's bytes makes the same picture.
  BYTE header[100];
  // The return value is the header's length; the bitmap's bytes must follow directly after that
  // many bytes.
  int n = KOOMCREATESTATICOBJECTHEADER(4, DWORD(bmp.size()), header, sizeof header);
  ASSERT_GT(n, 0);
  std::string block(reinterpret_cast<char*>(header), size_t(n));
  block += bmp;
  EXPECT_NE(0u, KOOMCREATEOBJECT(client, block.data(), DWORD(block.size()), 1));
  EXPECT_EQ(0, KOOMCREATESTATICOBJECTHEADER(4, 10, header, 8)) << "a buffer too small";
}

TEST_F(OleTransferTest, ALinkFollowsItsObjectFile) {
  DWORD o = Shape();
  std::vector<BYTE> block = Bytes(o);
  std::string path = dir / "shape.obj";
  // An object file is simply the object's block written out, the same bytes KOOMCREATEOBJECT
  // takes.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
  PutLink(path);
  EXPECT_TRUE(KOOMCANPASTELINKEDOBJECT(0, 0));
  EXPECT_FALSE(KOOMHASLINKEDOBJECTS(client));
  // Two links to one file, so that one can change it while the other still shows the old state.
  DWORD a = KOOMPASTELINKEDOBJECT(client), b = KOOMPASTELINKEDOBJECT(client);
  ASSERT_NE(0u, a);
  ASSERT_NE(0u, b);
  EXPECT_EQ(OLE_TYPE_LINKED, KOOMGETOBJECTTYPE(a));
  EXPECT_TRUE(KOOMHASLINKEDOBJECTS(client));
  // A change through one link reaches the file, and the other link on update.
  KOOMDOOBJECTVERB(a, 1, TRUE, TRUE, 0, nullptr, 0);
  // The second link keeps its old description until it is updated, although the file has already
  // changed.
  EXPECT_EQ("Test Shape, red, grown 0 (linked)", Description(b));
  // Drops the reports of the verb above, so the comparison below sees just the one that updating b
  // causes.
  Reports().clear();
  EXPECT_TRUE(KOOMUPDATEOBJECT(b));
  EXPECT_EQ("Test Shape, red, grown 1 (linked)", Description(b));
  EXPECT_EQ((std::vector<Report>{{OLE_CHANGED, b}}), Reports());
  // A link to a file that holds no object makes none.
  dir.write("junk.obj", "junk");
  PutLink(dir / "junk.obj");
  EXPECT_EQ(0u, KOOMPASTELINKEDOBJECT(client));
}

TEST_F(OleTransferTest, FilesBecomePicturesObjectsOrPackages) {
  dir.write("pic.bmp", Bmp());
  dir.write("notes.txt", "some notes");
  DWORD shape = Shape();
  std::vector<BYTE> block = Bytes(shape);
  dir.write("shape.obj", std::string(block.begin(), block.end()));
  // The same pic.bmp becomes a picture here and a package through KOOMPACKAGEFILE below; the call
  // decides, not the file alone.
  EXPECT_EQ(OLE_TYPE_STATIC, KOOMGETOBJECTTYPE(KOOMPASTEFROM(0, client, (dir / "pic.bmp").c_str())));
  EXPECT_EQ(OLE_TYPE_EMBEDDED, KOOMGETOBJECTTYPE(KOOMPASTEFROM(0, client, (dir / "shape.obj").c_str())));
  DWORD notes = KOOMPASTEFROM(0, client, (dir / "notes.txt").c_str());
  EXPECT_EQ(OLE_TYPE_PACKAGE, KOOMGETOBJECTTYPE(notes));
  EXPECT_EQ("notes.txt", Description(notes));
  DWORD package = KOOMPACKAGEFILE(client, (dir / "pic.bmp").c_str());
  EXPECT_EQ(OLE_TYPE_PACKAGE, KOOMGETOBJECTTYPE(package)) << "a dropped file is packaged whatever it holds";
  // A package's block carries the file's bytes and rebuilds it.
  std::vector<BYTE> saved = Bytes(package);
  DWORD again = KOOMCREATEOBJECT(client, saved.data(), DWORD(saved.size()), 1);
  // Comparing the two blocks byte for byte covers the file's contents as well as its name.
  EXPECT_EQ(saved, Bytes(again));
  EXPECT_EQ(0u, KOOMPACKAGEFILE(client, (dir / "missing.txt").c_str()));
  EXPECT_EQ(0u, KOOMPASTEFROM(0, client, (dir / "missing.txt").c_str()));
}

TEST_F(OleTransferTest, TheObjectMenuEntryOffersTheObjectsVerbs) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 1, "&Cut");
  AppendMenu(menu, MF_STRING, 2, "Object");
  char text[80];
  // The arguments after the object are the entry's position, the first command number for verbs
  // and the room for them. Object 0 stands for no selection: the entry stays, but greyed.
  ASSERT_TRUE(KOOMSETMENUSTATE(menu, client, 0, 1, 0x7000, 256));
  GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("&Object", text);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_GRAYED);
  // The entry is replaced in place. An added one would make three.
  EXPECT_EQ(2, GetMenuItemCount(menu));

  DWORD o = Shape();
  ASSERT_TRUE(KOOMSETMENUSTATE(menu, client, o, 1, 0x7000, 256));
  GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ("Test Shape &Object", text);
  HMENU verbs = GetSubMenu(menu, 1);
  ASSERT_TRUE(verbs);
  // Edit, Grow and Close from the shape server, numbered upwards from 0x7000, so Grow at index 1
  // is 0x7001.
  EXPECT_EQ(3, GetMenuItemCount(verbs));
  EXPECT_EQ(0x7001u, GetMenuItemID(verbs, 1));
  // Room for one verb: one entry that runs it.
  ASSERT_TRUE(KOOMSETMENUSTATE(menu, client, o, 1, 0x7000, 1));
  GetMenuString(menu, 1, text, sizeof text, MF_BYPOSITION);
  // With room for one, the first verb joins the entry's own text and there is no submenu; choosing
  // the entry sends 0x7000.
  EXPECT_STREQ("&Edit Test Shape &Object", text);
  EXPECT_EQ(0x7000u, GetMenuItemID(menu, 1));
  DestroyMenu(menu);
}

TEST_F(OleTransferTest, InsertObjectAsksForTheServer) {
  // KOOMINSERTOBJECT does not return while its dialog is open, so the key must come from the idle
  // hook. Return is pressed once a window is active, and after 50 turns the hook answers false,
  // which bounds the wait.
  tarn::user::set_idle_hook([] {
    static int turns = 0;
    if (++turns > 50) return false;
    if (GetActiveWindow()) tarn::user::inject_key(VK_RETURN);
    return true;
  });
  // No class name is given, which is what brings up the dialog.
  DWORD o = KOOMINSERTOBJECT(0, client, nullptr, 0);
  // Removed before the assertion, which would leave the test at once on failure and the hook in
  // place.
  tarn::user::set_idle_hook(nullptr);
  ASSERT_NE(0u, o);
  EXPECT_EQ("Test Shape, red, grown 0", Description(o));
}

}  // namespace
