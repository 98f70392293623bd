// Pictures and cursors from the bytes of a String and from resource
// templates, and a picture's bytes read back as a String.
#include "table_fixture.h"

#include <cstring>
#include <string>

#include "builtins/cursor_builtins.h"
#include "builtins/picture_builtins.h"
#include "builtins/services.h"
#include "model/files/blob_store.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_insert.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/oleobj/oleobj.h"
#include "windows/pic_content.h"

namespace {

using Bytes = std::string;
// Takes the low 16 bits of v and writes the low byte first, so 0x0128 goes in as 28 01. Higher
// bits are dropped by the masks, which lets Put32 split its value into two calls.
void Put16(Bytes& b, unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void Put32(Bytes& b, unsigned v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A 2 x 2 24-bit bitmap file: its bits hold zero bytes, as most do.
Bytes Bmp() {
  Bytes bits;
  // A row is two 3-byte pixels, 6 bytes, padded with two zeros to 8 because bitmap rows end on a
  // multiple of four. The length is given because the literal starts with a zero byte and would
  // otherwise be read as empty.
  for (int y = 0; y < 2; ++y) bits += Bytes("\0\0\xFF\xFF\xFF\xFF\0\0", 8);
  Bytes out = "BM";
  // The bits begin at 54: a 14-byte file header and a 40-byte info header. With 16 bytes of bits
  // the file size written here is 70.
  Put32(out, 54 + static_cast<unsigned>(bits.size())), Put32(out, 0), Put32(out, 54);
  Put32(out, 40), Put32(out, 2), Put32(out, 2), Put16(out, 1), Put16(out, 24), Put32(out, 0);
  Put32(out, static_cast<unsigned>(bits.size()));
  // The fields so far take 24 bytes of the info header; these four zeros bring it to the 40 it
  // announces.
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  return out + bits;
}

// A cursor file (type 2) or icon file (type 1) of one 32 x 32 image.
Bytes IconFile(WORD type) {
  Bytes img;
  // The height is given as 64 for a 32-row image, because an icon's header counts the colour rows
  // and the mask rows together.
  Put32(img, 40), Put32(img, 32), Put32(img, 64), Put16(img, 1), Put16(img, 4);
  for (int k = 0; k < 6; ++k) Put32(img, 0);
  // Sixteen palette entries of 4 bytes, then 32 colour rows of 16 bytes (32 pixels at 4 bits),
  // then 32 mask rows of 4 bytes (one bit a pixel). With the 40-byte header the image is 744
  // bytes.
  img += Bytes(16 * 4, '\0');
  img += Bytes(32 * 16, '\x11');
  img += Bytes(32 * 4, '\0');
  Bytes out;
  Put16(out, 0), Put16(out, type), Put16(out, 1);
  out += char(32), out += char(32), out += char(16), out += '\0';
  // In a cursor file these two words are the hot spot, x 3 and y 5.
  Put16(out, 3), Put16(out, 5);
  // The image starts at 22, after the 6-byte file header and its single 16-byte directory entry.
  Put32(out, static_cast<unsigned>(img.size())), Put32(out, 22);
  return out + img;
}

// The String's length counts a closing zero, so 70 bytes of data make a String of 71. Zeros inside
// the data survive because the size is passed along and not measured from the text.
HSTRING StringOf(const Bytes& bytes) {
  HSTRING h = HstrCreate(static_cast<DWORD>(bytes.size() + 1));
  Bytes withZero = bytes + '\0';
  HstrAssign(h, withZero.data(), static_cast<DWORD>(withZero.size()));
  HstrAddRef(h);
  return h;
}

// The reverse of StringOf: the last counted byte is the closing zero and is dropped. The test of n
// comes first because n - 1 would wrap round for a length of zero; a null pointer or zero length
// reads as no bytes.
Bytes BytesOf(HSTRING h) {
  DWORD n = 0;
  LPCSTR p = HstrLock(h, &n);
  Bytes b = p && n ? Bytes(p, n - 1) : Bytes();
  HstrUnlock(h);
  return b;
}

// Kept at namespace scope so that the isItemWindow lambda can read it without a capture.
HWND itemWindow = 0;

// Each test starts with a picture window inside form, a new outline made current, and window
// services under which form counts as an item window and pic does not. Tests can thus tell a
// refusal for the wrong window from a refusal for bad data.
class PictureStringsTest : public TableBuiltinsTest {
 protected:
  void SetUp() override {
    TableBuiltinsTest::SetUp();
    WndCreateParams p{18, WND_CREATE_USER};
    pic = CreateWindow("Tarn:Pict", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, form, static_cast<HMENU>(50), 0, &p);
    ASSERT_TRUE(pic);
    outline = OutlCreate(0, TRUE, FALSE);
    OutlMakeCurrent(outline);
    LibWindowServices ws;
    ws.isItemWindow = [](HWND w) -> BOOL { return w == itemWindow; };
    itemWindow = form;
    LibSetWindowServices(ws);
  }
  // The services are put back before the windows go, so the lambda is no longer installed while
  // they are destroyed. Destroying form destroys its child pic as well.
  void TearDown() override {
    LibSetWindowServices(LibWindowServices{});
    DestroyWindow(form);
    OutlFreeAll();
    TableBuiltinsTest::TearDown();
    HstrFreeSegments();
  }
  // Asks the window itself, so the checks do not rest on the built-ins under test.
  WORD Kind() const { return static_cast<WORD>(SendMessage(pic, PIC_GETKIND, 0, 0)); }
  // A resource item of the type whose picture blob holds the bytes.
  HITEM Template(WORD type, WORD blobType, const Bytes& bytes) {
    // The insert starts from the current outline's header, while the picture is stored by outline
    // number. Both mean the same outline because SetUp made it current. The checks are EXPECT,
    // since ASSERT cannot be used in a function that returns a value.
    HITEM root = tarn::get32(OutlCurrentHeader());
    HITEM item = ItemInsert(root, 0, type, nullptr, FALSE, FALSE, FALSE);
    EXPECT_TRUE(item);
    EXPECT_TRUE(ItemSetPicture(outline, item, kOwnTypeProperty, nullptr, blobType, bytes.data(),
                               static_cast<DWORD>(bytes.size())));
    return item;
  }
  static HANDLE CursorProp(HWND w) { return GetProp(w, "FedWindowCursor"); }

  HWND pic = 0;
  WORD outline = 0;
};

TEST_F(PictureStringsTest, ABitmapGoesInAndComesBackThroughAString) {
  Bytes bmp = Bmp();
  ASSERT_TRUE(TevPicSetString(pic, PIC_FormatBitmap, StringOf(bmp)));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind());
  HSTRING out = 0;
  // The result counts the picture's bytes without the closing zero: 70 for this bitmap.
  EXPECT_EQ(static_cast<LONG>(bmp.size()), TevPicGetString(pic, PIC_FormatBitmap, &out));
  EXPECT_EQ(bmp, BytesOf(out)) << "every byte, the zeros too";
  // Asked for as an object, the bytes follow a static object's header; the
  // whole is an object the picture takes again.
  LONG size = TevPicGetString(pic, PIC_FormatObject, &out);
  Bytes object = BytesOf(out);
  ASSERT_EQ(static_cast<size_t>(size), object.size());
  ASSERT_GT(object.size(), bmp.size());
  EXPECT_EQ(bmp, object.substr(object.size() - bmp.size()));
  BYTE record[oleclient::kRecordBytes] = {};
  std::strcpy(reinterpret_cast<char*>(record + oleclient::ModuleName), "TARN41");
  // Creating an object takes a registered client's handle, so registration comes first, and the
  // object is deleted before its client is unregistered.
  DWORD client = KOOMREGISTERCLIENT(record, [](DWORD, int, DWORD) { return 1; });
  ASSERT_NE(0u, client);
  DWORD made = KOOMCREATEOBJECT(client, object.data(), static_cast<DWORD>(object.size()), 1);
  EXPECT_NE(0u, made) << "the header announces the bytes that follow";
  if (made) KOOMDELETEOBJECT(made);
  KOOMUNREGISTERCLIENT(client);
  // A bitmap is no icon.
  EXPECT_EQ(0, TevPicGetString(pic, PIC_FormatIcon, &out));
  // out still held the object's bytes before this call, so the check shows that a refused format
  // empties the String.
  EXPECT_EQ("", BytesOf(out));
  HstrRelease(out);
}

TEST_F(PictureStringsTest, EmptyBadOrMisplacedStringsAndFormats) {
  ASSERT_TRUE(TevPicSetString(pic, PIC_FormatBitmap, StringOf(Bmp())));
  EXPECT_TRUE(TevPicSetString(pic, PIC_FormatBitmap, StringOf(""))) << "an empty string clears";
  EXPECT_EQ(PIC_KIND_EMPTY, Kind());
  // A null handle is accepted like an empty string, even though the picture is already empty.
  EXPECT_TRUE(TevPicSetString(pic, PIC_FormatBitmap, 0));
  EXPECT_FALSE(TevPicSetString(pic, PIC_FormatBitmap, StringOf("BM not a bitmap")));
  EXPECT_FALSE(TevPicSetString(pic, 4, StringOf(Bmp()))) << "formats 1-3 only";
  EXPECT_FALSE(TevPicSetString(form, PIC_FormatBitmap, StringOf(Bmp()))) << "a form shows no picture";
  // A bitmap cut short of its bits is refused rather than read past.
  Bytes cut = Bmp();
  // The headers still announce 16 bytes of bits and a 70-byte file, but 66 bytes remain.
  cut.resize(cut.size() - 4);
  EXPECT_FALSE(TevPicSetString(pic, PIC_FormatBitmap, StringOf(cut)));
  HSTRING out = 0;
  // The picture was cleared above and the refused strings after it put nothing in its place.
  EXPECT_EQ(0, TevPicGetString(pic, PIC_FormatBitmap, &out)) << "nothing shown";
  EXPECT_EQ(0, TevPicGetString(form, PIC_FormatBitmap, &out));
  HstrRelease(out);
}

TEST_F(PictureStringsTest, TemplatesGiveTheirPicturesToTheirFormats) {
  HITEM bitmap = Template(itype::ResBitmap, 1, Bmp());
  HITEM icon = Template(itype::ResIcon, 2, IconFile(1));
  EXPECT_TRUE(TevPicSet(pic, bitmap, PIC_FormatBitmap));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind());
  EXPECT_TRUE(TevPicSet(pic, icon, 0)) << "format 0 takes either";
  EXPECT_EQ(PIC_KIND_ICON, Kind());
  EXPECT_TRUE(TevPicSet(pic, bitmap, 0));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind());
  EXPECT_FALSE(TevPicSet(pic, icon, PIC_FormatBitmap)) << "an icon template is no bitmap";
  EXPECT_FALSE(TevPicSet(pic, bitmap, PIC_FormatIcon));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind()) << "a refused template leaves the picture";
  HITEM cursor = Template(itype::ResCursor, 3, IconFile(2));
  // Format 0 chooses between bitmap and icon templates; a cursor template is refused even there.
  EXPECT_FALSE(TevPicSet(pic, cursor, 0));
  // An item of the right type but without a call to ItemSetPicture, so the type alone is not
  // enough.
  HITEM none = ItemInsert(tarn::get32(OutlCurrentHeader()), 0, itype::ResBitmap, nullptr, FALSE, FALSE, FALSE);
  EXPECT_FALSE(TevPicSet(pic, none, PIC_FormatBitmap)) << "no picture kept";
  EXPECT_FALSE(TevPicSet(pic, 0, 0));
  EXPECT_FALSE(TevPicSet(pic, 0x12345678, PIC_FormatBitmap)) << "no such item";
}

TEST_F(PictureStringsTest, CursorsFromStringsTemplatesAndTheSystem) {
  EXPECT_TRUE(TevCursorSetString(form, StringOf(IconFile(2)), CURSOR_Window));
  // Kept to show that the four refused calls below change nothing and that a later template does
  // replace it.
  HANDLE fromString = CursorProp(form);
  EXPECT_TRUE(fromString);
  EXPECT_FALSE(TevCursorSetString(form, StringOf("\x01"), CURSOR_Window)) << "shorter than 2 bytes";
  EXPECT_FALSE(TevCursorSetString(form, StringOf(Bmp()), CURSOR_Window)) << "no cursor file";
  EXPECT_FALSE(TevCursorSetString(form, StringOf(IconFile(2)), 4));
  EXPECT_FALSE(TevCursorSetString(pic, StringOf(IconFile(2)), CURSOR_Window)) << "not an item window";
  EXPECT_EQ(fromString, CursorProp(form)) << "a failure leaves the cursor";

  HITEM tpl = Template(itype::ResCursor, 3, IconFile(2));
  EXPECT_TRUE(TevCursorSet(form, tpl, CURSOR_Window));
  EXPECT_NE(fromString, CursorProp(form));
  HITEM bitmap = Template(itype::ResBitmap, 1, Bmp());
  EXPECT_FALSE(TevCursorSet(form, bitmap, CURSOR_Window)) << "only cursor templates";

  HCURSOR arrow = LoadCursor(0, MAKEINTRESOURCE(32512));
  // The same parameter takes a template's item or a system cursor's number; 32512 is the standard
  // arrow.
  EXPECT_TRUE(TevCursorSet(form, 32512, CURSOR_Window));
  // For a system cursor the window property holds the handle plus one, not the handle itself.
  EXPECT_EQ(static_cast<HANDLE>(arrow + 1), CursorProp(form));
  // The system's cursor is shared: clearing must not destroy it.
  EXPECT_TRUE(TevCursorClear(form, CURSOR_Window));
  EXPECT_EQ(arrow, LoadCursor(0, MAKEINTRESOURCE(32512)));
  EXPECT_FALSE(TevCursorSet(form, 1, CURSOR_Window)) << "no system cursor of that id";
}

}  // namespace
