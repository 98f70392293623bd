// The test program's own resources (resources/kernel_test.rc), compiled at
// build time, read back through the kernel's resource functions.
#include "platform/kernel/resource.h"

#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/msgbox.h"
#include "tests/platform/kernel/resources/kernel_test_ids.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the whole find, load, lock, copy and free sequence. The bytes are copied before
// FreeResource, because the locked pointer may not be used after the last free. A resource that is
// not found gives an empty vector, which callers test for.
std::vector<uint8_t> Bytes(LPCSTR name, LPCSTR type) {
  HINSTANCE self = tarn::ProgramInstance();
  HRSRC r = FindResource(self, name, type);
  if (!r) return {};
  HGLOBAL h = LoadResource(self, r);
  auto* p = static_cast<const uint8_t*>(LockResource(h));
  std::vector<uint8_t> out(p, p + SizeofResource(self, r));
  FreeResource(h);
  return out;
}

// Reads a template the way the window manager will.
struct Reader {
  // Held by reference, so the vector must outlive the reader.
  const std::vector<uint8_t>& d;
  size_t pos = 0;
  // Using at() makes a template that ends too early throw and fail the test.
  uint8_t b() { return d.at(pos++); }
  uint16_t w() {
    uint16_t v = tarn::get16(&d.at(pos));
    pos += 2;
    return v;
  }
  uint32_t dw() {
    uint32_t v = tarn::get32(&d.at(pos));
    pos += 4;
    return v;
  }
  // Steps over the closing zero as well, leaving pos on the next field.
  std::string sz() {
    std::string s;
    while (d.at(pos)) s += static_cast<char>(d[pos++]);
    ++pos;
    return s;
  }
  // A name or an ordinal (0xFF then a word): ordinals come back as "#n".
  std::string name() {
    // The byte 0xFF cannot be taken as text here: it announces a word. FF 64 00 gives "#100".
    if (d.at(pos) == 0xFF) {
      ++pos;
      return "#" + std::to_string(w());
    }
    return sz();
  }
};

// The '#' fill exposes a missing terminator, since the length would then disagree with the
// returned count. The size may be lowered to test truncation but must not exceed the 256 bytes of
// buf.
std::string String(UINT id, int size = 256) {
  char buf[256];
  std::memset(buf, '#', sizeof buf);
  int n = LoadString(tarn::ProgramInstance(), id, buf, size);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buf)));
  return buf;
}

}  // namespace

TEST(Resources, StringTable) {
  EXPECT_EQ(String(IDS_HELLO), "Hello, %Fs");
  EXPECT_EQ(String(IDS_QUOTED), "Say \"hi\"\tand caf\xE9 AA \x97 ok");  // UTF-8 in, ANSI out
  EXPECT_EQ(String(IDS_OTHER_BLOCK), "Other block");
  EXPECT_EQ(String(IDS_LIMIT), "Unable to locate the requested application.");
  // The size counts the terminator, so 7 leaves room for the six letters of "Unable".
  EXPECT_EQ(String(IDS_LIMIT, 7), "Unable");  // cut to the buffer
  EXPECT_EQ(String(2003), "");
  // Strings are stored in blocks of sixteen ids, numbered id / 16 + 1. Ids 2002 and 2003 fall in
  // block 126 together with 2000 and 2001, so the block exists but their entries are empty. Id
  // 4000 would be in block 251.
  EXPECT_EQ(String(2002), "");  // a gap in a block
  EXPECT_EQ(String(4000), "");  // no such block
}

TEST(Resources, RcDataAndCustomTypes) {
  // Plain numbers take a word, low byte first: 12 is 12, 0 and 32767 is FF 7F. The L suffix widens
  // 70000, hex 11170, to 70 11 01 00.
  std::vector<uint8_t> want = {'A', 'B', 'S', 0, 12, 0, 0xFF, 0x7F,
                               0x70, 0x11, 0x01, 0x00,  // 70000L: a double word
                               5, 0, 1, 0, 0, 0, 0xFF, 0xFF};
  EXPECT_EQ(Bytes(MAKEINTRESOURCE(262), RT_RCDATA), want);
  std::vector<uint8_t> grammar = {'g', 'r', 'a', 'm', 'm', 'a', 'r', 0};
  // The number 262 was a resource name above and is a type here. Name and type are matched as a
  // pair, so the two uses do not clash, and "#264" is the text form of the same ordinal.
  EXPECT_EQ(Bytes(MAKEINTRESOURCE(264), MAKEINTRESOURCE(262)), grammar);
  EXPECT_EQ(Bytes("#264", "#262"), grammar);
  EXPECT_TRUE(Bytes(MAKEINTRESOURCE(264), RT_RCDATA).empty());  // the type matters
}

TEST(Resources, AccessResourceReadsTheBytesAsAFile) {
  HINSTANCE self = tarn::ProgramInstance();
  HRSRC r = FindResource(self, MAKEINTRESOURCE(273), MAKEINTRESOURCE(273));
  ASSERT_NE(r, 0);
  EXPECT_EQ(SizeofResource(self, r), 768u);
  HFILE f = AccessResource(self, r);
  ASSERT_NE(f, HFILE_ERROR);
  uint8_t buf[1000];
  EXPECT_EQ(_lread(f, buf, sizeof buf), 768u);  // short: the resource ends
  // Byte i of this resource holds i % 256, so any offset can be checked: 300 gives 44 and 510
  // gives 254.
  EXPECT_EQ(buf[300], 300 % 256);
  // Positions count from the start of the resource, not from the start of whatever file holds it.
  EXPECT_EQ(_llseek(f, 510, FILE_BEGIN), 510);
  EXPECT_EQ(_lread(f, buf, 2), 2u);
  EXPECT_EQ(buf[0], 254);
  _lclose(f);
}

TEST(Resources, DialogTemplate) {
  std::vector<uint8_t> d = Bytes(MAKEINTRESOURCE(IDD_OPTIONS), RT_DIALOG);
  ASSERT_FALSE(d.empty());
  // The fields have no tags, so they must be read in stored order: style, item count, position and
  // size, menu, class, caption. A point size and face name follow only because DS_SETFONT is in
  // the style.
  Reader r{d};
  EXPECT_EQ(r.dw(), 0x80C800C0u);  // DS_MODALFRAME | WS_POPUP | WS_SYSMENU, + WS_CAPTION, + DS_SETFONT
  EXPECT_EQ(r.b(), 6);
  EXPECT_EQ(r.w(), 10);
  EXPECT_EQ(r.w(), 20);
  EXPECT_EQ(r.w(), 200);
  EXPECT_EQ(r.w(), 100);
  EXPECT_EQ(r.name(), "");  // no menu
  EXPECT_EQ(r.sz(), "");    // default class
  EXPECT_EQ(r.sz(), "Tarnwick - Options");
  EXPECT_EQ(r.w(), 8);
  EXPECT_EQ(r.sz(), "Helv");
  struct Item {
    uint16_t x, y, cx, cy, id;
    uint32_t style;
    std::string cls, text;
  } want[] = {
      {5, 6, 40, 8, 0xFFFF, 0x50020000, "#82", "&Name:"},
      {50, 4, 100, 12, 1001, 0x50810080, "#81", ""},
      {150, 80, 40, 14, IDOK, 0x50010001, "#80", "OK"},
      {105, 80, 40, 14, IDCANCEL, 0x50000000, "#80", "Cancel"},  // NOT WS_TABSTOP
      {5, 30, 60, 10, 1002, 0x50010003, "KPCheckBox21", "Check"},
      {5, 50, 0, 0, 1003, 0x50000003, "#82", "#5"},             // icon by ordinal
  };
  for (const Item& it : want) {
    EXPECT_EQ(r.w(), it.x);
    EXPECT_EQ(r.w(), it.y);
    EXPECT_EQ(r.w(), it.cx);
    EXPECT_EQ(r.w(), it.cy);
    EXPECT_EQ(r.w(), it.id);
    EXPECT_EQ(r.dw(), it.style) << it.text;
    // A predefined class is a single byte from 0x80 up, while a class name is text ending in zero.
    // The arithmetic makes the label read like the hex byte: 0x82 is 130, and 130 - 128 + 80 gives
    // "#82".
    std::string cls = r.d.at(r.pos) >= 0x80 ? "#" + std::to_string(r.b() - 0x80 + 80) : r.sz();
    EXPECT_EQ(cls, it.cls);
    EXPECT_EQ(r.name(), it.text);
    // This byte has to be consumed even though it is zero, or the next item would be read one byte
    // off.
    EXPECT_EQ(r.b(), 0);  // no creation data
  }
  // Ending exactly at the size shows that there is no padding between items and nothing left over.
  EXPECT_EQ(r.pos, d.size());

  // A dialog by name, with a menu by ordinal and the default style.
  std::vector<uint8_t> named = Bytes("FileExeSave", RT_DIALOG);
  ASSERT_FALSE(named.empty());
  Reader n{named};
  EXPECT_EQ(n.dw(), 0x80880000u);  // WS_POPUP | WS_BORDER | WS_SYSMENU
  EXPECT_EQ(n.b(), 1);
  // Skips the four words of position and size.
  n.pos += 8;
  EXPECT_EQ(n.name(), "#100");
}

TEST(Resources, MenuTemplate) {
  std::vector<uint8_t> d = Bytes(MAKEINTRESOURCE(IDM_MAIN), RT_MENU);
  ASSERT_FALSE(d.empty());
  Reader r{d};
  EXPECT_EQ(r.w(), 0);  // version
  EXPECT_EQ(r.w(), 0);  // header size
  // A popup entry has no id word, so its text follows the flags directly. Ordinary items have
  // flags, id and text.
  EXPECT_EQ(r.w(), 0x0010);  // MF_POPUP
  EXPECT_EQ(r.sz(), "&File");
  struct {
    uint16_t flags, id;
    const char* text;
  } items[] = {
      {0x0000, IDM_NEW, "&New"},
      {0x0001, IDM_OPEN, "&Open..."},  // MF_GRAYED
      {0x0000, 0, ""},                 // separator
      {0x00C8, IDM_EXIT, "E&xit"},     // MF_CHECKED | MF_MENUBREAK | MF_END
  };
  // MF_END on the Exit item closes the popup, so the word after this loop belongs to the menu bar
  // again.
  for (const auto& it : items) {
    EXPECT_EQ(r.w(), it.flags) << it.text;
    EXPECT_EQ(r.w(), it.id);
    EXPECT_EQ(r.sz(), it.text);
  }
  EXPECT_EQ(r.w(), 0x4080);  // MF_HELP | MF_END: last of the bar
  EXPECT_EQ(r.w(), IDM_HELP);
  EXPECT_EQ(r.sz(), "&Help");
  EXPECT_EQ(r.pos, d.size());
}

TEST(Resources, AcceleratorTable) {
  std::vector<uint8_t> d = Bytes(MAKEINTRESOURCE(IDA_MAIN), RT_ACCELERATOR);
  // Each entry takes five bytes: flags, then the key and the command id as words, low byte first.
  // Control-N is character 14, N being the fourteenth letter. IDM_HELP is 900, hex 384, so it
  // splits into 84 and 03. The last flags byte is 0x80 for the end plus 0x10, 0x04 and 0x01.
  std::vector<uint8_t> want = {
      0x00, 14, 0, IDM_NEW, 0,         // ^N: control-N
      0x00, 'a', 0, IDM_OPEN, 0,
      0x01, 0x70, 0, IDM_HELP & 0xFF, IDM_HELP >> 8,  // VK_F1
      0x95, 'X', 0, IDM_EXIT, 0,       // VIRTKEY | ALT | SHIFT, last entry
  };
  EXPECT_EQ(d, want);
}

TEST(Resources, BitmapIconAndCursorFromFiles) {
  std::vector<uint8_t> bmp = Bytes(MAKEINTRESOURCE(10002), RT_BITMAP);
  ASSERT_GE(bmp.size(), 40u);
  EXPECT_EQ(tarn::get32(bmp.data()), 40u);  // starts at the BITMAPINFOHEADER
  // The header's second field is the width, here 2 pixels.
  EXPECT_EQ(tarn::get32(bmp.data() + 4), 2u);

  std::vector<uint8_t> group = Bytes(MAKEINTRESOURCE(5), RT_GROUP_ICON);
  Reader g{group};
  EXPECT_EQ(g.w(), 0);
  EXPECT_EQ(g.w(), 1);
  // The loop below reads exactly two entries, so any other count must stop the test here.
  ASSERT_EQ(g.w(), 2);
  uint16_t sizes[] = {16, 32}, bits[] = {1, 4};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(g.b(), sizes[i]);
    EXPECT_EQ(g.b(), sizes[i]);
    // The two skipped bytes are the colour count and a reserved byte.
    g.b();
    g.b();
    EXPECT_EQ(g.w(), 1);
    EXPECT_EQ(g.w(), bits[i]);
    uint32_t bytes = g.dw();
    // Where an icon file stores an offset to the image, a group resource stores the id of a
    // separate RT_ICON resource, which is fetched on the next line.
    uint16_t id = g.w();
    std::vector<uint8_t> image = Bytes(MAKEINTRESOURCE(id), RT_ICON);
    EXPECT_EQ(image.size(), bytes);
    EXPECT_EQ(tarn::get32(image.data() + 4), sizes[i]);  // the DIB's width
  }

  std::vector<uint8_t> cgroup = Bytes(MAKEINTRESOURCE(10001), RT_GROUP_CURSOR);
  Reader c{cgroup};
  // Skips the reserved word and the type word to reach the count.
  c.pos = 4;
  ASSERT_EQ(c.w(), 1);
  EXPECT_EQ(c.w(), 32);
  // The height is doubled for a 32-pixel cursor because the colour and mask halves are stacked in
  // one bitmap.
  EXPECT_EQ(c.w(), 64);
  c.pos += 4;
  uint32_t bytes = c.dw();
  std::vector<uint8_t> cursor = Bytes(MAKEINTRESOURCE(c.w()), RT_CURSOR);
  ASSERT_EQ(cursor.size(), bytes);
  // The two hot spot words come before the bitmap header, so the header starts at offset 4.
  EXPECT_EQ(tarn::get16(cursor.data()), 5);  // hot spot first
  EXPECT_EQ(tarn::get16(cursor.data() + 2), 7);
  EXPECT_EQ(tarn::get32(cursor.data() + 4), 40u);
}

TEST(Resources, LoadedCopiesAreSharedAndCounted) {
  HINSTANCE self = tarn::ProgramInstance();
  HRSRC r = FindResource(self, MAKEINTRESOURCE(262), RT_RCDATA);
  EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(262), RT_RCDATA), r);
  HGLOBAL a = LoadResource(self, r), b = LoadResource(self, r);
  EXPECT_EQ(a, b);
  auto* p = static_cast<char*>(LockResource(a));
  p[0] = 'X';  // a writable copy
  // Two loads gave one handle with a count of two. The first free returns TRUE because a user
  // remains, and the other holder still sees the 'X'. The second returns FALSE, as the block is
  // then gone and can no longer be locked.
  EXPECT_TRUE(FreeResource(a));
  EXPECT_EQ(static_cast<char*>(LockResource(b))[0], 'X');
  EXPECT_FALSE(FreeResource(b));
  EXPECT_EQ(LockResource(b), nullptr);
  HGLOBAL c = LoadResource(self, r);
  EXPECT_EQ(static_cast<char*>(LockResource(c))[0], 'A');  // the compiled bytes stay
  FreeResource(c);
}

TEST(Resources, ModulesOwnTheirResources) {
  // Type 6 is RT_STRING, and block 1 covers string ids 0 to 15. A string starts with its length
  // byte, so 3 followed by "GDI" is string 0.
  static const unsigned char kText[] = {3, 'G', 'D', 'I'};
  static const tarn::ResourceEntry kEntries[] = {{nullptr, 6, nullptr, 1, kText, sizeof kText}};
  // The table is filed under the module's name before that module exists; registering the module
  // afterwards is enough to connect the two.
  tarn::RegisterResources("RESMOD", kEntries, 1);
  HMODULE mod = tarn::RegisterPlatformModule("RESMOD", nullptr, 0);
  char buf[16];
  EXPECT_EQ(LoadString(mod, 0, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "GDI");
  // The program has no string 0 of its own and must not borrow the one from RESMOD. Handle 0 does
  // not stand for the program either.
  EXPECT_EQ(LoadString(tarn::ProgramInstance(), 0, buf, sizeof buf), 0);
  EXPECT_EQ(FindResource(mod, MAKEINTRESOURCE(IDD_OPTIONS), RT_DIALOG), 0);
  EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1), RT_STRING), 0);
}

TEST(Resources, StaticLibraryKeepsItsModuleResources) {
  // This test registers no table for TESTRES, so the string must already be registered by the time
  // the module is.
  HMODULE mod = tarn::RegisterPlatformModule("TESTRES", nullptr, 0);
  char buf[64];
  EXPECT_GT(LoadString(mod, 1, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "from the module's library");
}

TEST(Resources, ASecondTableNamingTheSameResourceIsReportedAndIgnored) {
  static const unsigned char kFirst[] = {1, 'a'};
  static const unsigned char kSecond[] = {1, 'b'};
  static const tarn::ResourceEntry kA[] = {{nullptr, 6, nullptr, 1, kFirst, sizeof kFirst}};
  static const tarn::ResourceEntry kB[] = {{nullptr, 6, nullptr, 1, kSecond, sizeof kSecond}};
  tarn::RegisterResources("TWICE", kA, 1);
  testing::internal::CaptureStderr();
  // Module names match without regard to case, so this table collides with the first. The earlier
  // entry wins, which the string "a" confirms below.
  tarn::RegisterResources("twice", kB, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "resources: module \"TWICE\" has resource #1 of type #6 twice; compile its scripts together\n");
  char buf[4];
  EXPECT_EQ(LoadString(tarn::RegisterPlatformModule("TWICE", nullptr, 0), 0, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "a");
}
