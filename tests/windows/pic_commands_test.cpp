// The edit commands of picture windows: what can run when, the clipboard
// round trip, pictures from and to files through the file dialogs, and
// dropped files.
#include "windows/pic_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/commdlg/commdlg.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/clipboard.h"
#include "platform/user/test_support.h"
#include "tests/platform/kernel/scratch_dir.h"
#include "tests/windows/library_fixture.h"
#include "windows/frame_painter.h"
#include "windows/pic_content.h"

namespace {

using Bytes = std::string;
// Low byte first, the order bitmap files use for numbers: 0x1234 is appended as 34 12. Bits above
// the low sixteen are dropped.
void Put16(Bytes& b, unsigned v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); }
void Put32(Bytes& b, unsigned v) { Put16(b, v & 0xFFFF), Put16(b, v >> 16); }

// A 24-bit bitmap file of one colour, with its image size as the reader
// fills it in.
Bytes Bmp(int w, int h, COLORREF c) {
  // Rows are padded to a multiple of four bytes. For w = 5: 120 bits, (120 + 31) / 32 = 4 words,
  // so 16 bytes, 15 of colour and one of padding.
  int row = ((w * 24 + 31) / 32) * 4;
  Bytes bits;
  // Bitmap files store the bottom row first. With a single colour the rows are identical, so the
  // order does not matter here.
  for (int y = 0; y < h; ++y) {
    Bytes r(row, '\0');
    // Pixels in a 24-bit bitmap are stored as blue, green, red, the reverse of the byte order in a
    // COLORREF.
    for (int x = 0; x < w; ++x) r[3 * x] = char(GetBValue(c)), r[3 * x + 1] = char(GetGValue(c)), r[3 * x + 2] = char(GetRValue(c));
    bits += r;
  }
  Bytes out = "BM";
  // The file header takes 14 bytes and the info header 40, so the pixels start at 54. Tests below
  // cut at 14 for the packed form and at 54 for the pixels.
  Put32(out, 54 + bits.size()), Put32(out, 0), Put32(out, 54);
  Put32(out, 40), Put32(out, w), Put32(out, h), Put16(out, 1), Put16(out, 24);
  Put32(out, 0), Put32(out, bits.size());
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  return out + bits;
}

class PicCommands : public WindowLibraryTest {
 protected:
  // The drive variable, the directory and the recording class have to be ready before the parent
  // window and the dialogs are used.
  void SetUp() override {
    WindowLibraryTest::SetUp();
    char buf[PATH_MAX];
    oldCwd = getcwd(buf, sizeof buf) ? buf : "/";
    ::setenv("TARN_DRIVE_C", (dir / "c").c_str(), 1);
    // Has to come before the chdir below, which fails unless the directory c exists.
    dir.write("c/keep.txt", "");
    ASSERT_EQ(chdir((dir / "c").c_str()), 0);
    RegisterCommonDialogs();
    // The parent is of a recording class, so that Changes can read its notifications back from
    // recorded().
    tarn::user::register_recording_class("Rec");
    parent = CreateWindow("Rec", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // Each box is noted and answered at once with its default button, so a command that reports an
    // error does not wait for a user.
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text);
      return tarn::DefaultMessageBoxAnswer(type);
    });
    // One queued step runs per idle call, which lets a step act inside the modal loop of a dialog.
    // It is popped before it runs, so if the step leads to another idle call, that call takes the
    // next step and not the same one again.
    tarn::user::set_idle_hook([this] {
      if (steps.empty()) return false;
      auto step = steps.front();
      steps.pop_front();
      step();
      return true;
    });
    tarn::user::reset_clipboard();
  }
  // The idle hook and the box handler capture this fixture, so they are taken out before it goes
  // away. The working directory belongs to the process and has to be put back for the tests that
  // follow.
  void TearDown() override {
    tarn::user::set_idle_hook(nullptr);
    tarn::SetMessageBoxHandler(nullptr);
    tarn::user::reset_clipboard();
    // Balances the single lock that SetBitmap and Data leave on each block.
    for (HGLOBAL h : blocks) GlobalUnlock(h), GlobalFree(h);
    WindowLibraryTest::TearDown();
    ::unsetenv("TARN_DRIVE_C");
    if (chdir(oldCwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << oldCwd;
  }

  // An editable picture (or not) with an empty content, as creation makes it.
  HWND Picture(bool editable = true, int id = 50) {
    HWND pic = Make("Tarn:Pict", 18, WS_CHILD | WS_VISIBLE, parent, id, WND_CREATE_USER, 10, 10, 60, 40);
    // The bit FRM_OS_CLICK_FOCUS in the window long at 0 decides here whether the edit commands
    // are allowed.
    SetWindowLong(pic, 0, editable ? FRM_OS_CLICK_FOCUS : 0);
    // Setting the fit gives the window its content record, so Kind answers PIC_KIND_EMPTY rather
    // than the 0xFFFF of a picture without a record.
    SendMessage(pic, PIC_SETFIT, PIC_FIT_STRETCH, MAKELPARAM(100, 100));
    return pic;
  }
  LRESULT SetBitmap(HWND pic, const Bytes& file) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(file.size()));
    void* p = GlobalLock(h);
    std::memcpy(p, file.data(), file.size());
    // The block stays locked until TearDown, so the address in the message stays valid for the
    // whole test.
    blocks.push_back(h);
    PicNewContent n{static_cast<WORD>(PIC_KIND_BITMAP | 2), p, static_cast<DWORD>(file.size())};
    return SendMessage(pic, PIC_SETCONTENT, 0, reinterpret_cast<LPARAM>(&n));
  }
  // The picture's bitmap file image, empty without a bitmap.
  Bytes Data(HWND pic) {
    // The size is asked for first and the buffer is made exactly that large. Zero or less means
    // there is no image to fetch.
    LRESULT size = SendMessage(pic, PIC_GETDATASIZE, 0, 0);
    if (size <= 0) return "";
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size));
    void* p = GlobalLock(h);
    blocks.push_back(h);
    PicDataBuffer b{0, p, static_cast<DWORD>(size)};
    SendMessage(pic, PIC_GETDATA, 0, reinterpret_cast<LPARAM>(&b));
    return Bytes(static_cast<const char*>(p), static_cast<size_t>(size));
  }
  LRESULT Kind(HWND pic) { return SendMessage(pic, PIC_GETKIND, 0, 0); }
  // How often the parent heard of a user change of the picture.
  int Changes(HWND pic) {
    // Counts since the last clear_recorded. The window in the low word is compared too, so two
    // pictures under the same parent are counted apart.
    int n = 0;
    for (const auto& r : tarn::user::recorded())
      if (r.hwnd == parent && r.msg == WM_COMMAND && HIWORD(r.lp) == PIC_NOTIFY_CHANGED && LOWORD(r.lp) == pic) ++n;
    return n;
  }
  // A DIB on the clipboard, as another program would leave it.
  void OfferDib(const Bytes& packed) {
    // SetClipboardData hands the block to the clipboard, so it is not added to blocks; TearDown
    // would otherwise free memory it no longer owns. It is unlocked before it is handed over.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(packed.size()));
    std::memcpy(GlobalLock(h), packed.data(), packed.size());
    GlobalUnlock(h);
    ASSERT_TRUE(OpenClipboard(parent));
    EmptyClipboard();
    SetClipboardData(CF_DIB, h);
    CloseClipboard();
  }
  // The file dialog's name field is filled and taken.
  void AnswerDialog(const std::string& name) {
    // Has to be called before the command that opens the dialog: that SendMessage returns after
    // the dialog has closed, and the step runs from the idle hook in between, when the dialog is
    // the active window.
    steps.push_back([name] {
      HWND dlg = GetActiveWindow();
      SetDlgItemText(dlg, edt1, name.c_str());
      SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
  }

  tarn_test::ScratchDir dir;
  std::string oldCwd;
  HWND parent = 0;
  // Texts of the message boxes shown so far, in order; a test checks the count to see whether an
  // error was reported.
  std::vector<std::string> boxes;
  // Actions still to run, front first, one for each idle call.
  std::deque<std::function<void()>> steps;
  std::vector<HGLOBAL> blocks;
};

TEST_F(PicCommands, WhatCanRunDependsOnTheContentTheClipboardAndEditability) {
  // Holds a bitmap, so a refusal from it can come from its missing editability and not from an
  // empty content.
  HWND fixed = Picture(false, 51);
  ASSERT_TRUE(SetBitmap(fixed, Bmp(4, 4, RGB(255, 0, 0))));
  HWND pic = Picture();
  struct Case {
    WPARAM command;
    // The expected answers while the clipboard is empty, first without and then with a bitmap in
    // the picture. That is why paste is FALSE in both columns.
    BOOL empty, withBitmap;
  } cases[] = {{PIC_CMD_CUT, FALSE, TRUE},           {PIC_CMD_COPY, FALSE, TRUE},
               {PIC_CMD_PASTE, FALSE, FALSE},        {PIC_CMD_CLEAR, FALSE, TRUE},
               {PIC_CMD_UNDO, FALSE, FALSE},         {PIC_CMD_INSERT_OBJECT, FALSE, FALSE},
               {PIC_CMD_INSERT_FILE, TRUE, TRUE},    {PIC_CMD_PASTE_LINK, FALSE, FALSE},
               {PIC_CMD_COPY_TO_FILE, FALSE, TRUE},  {PIC_CMD_PASTE_SPECIAL, FALSE, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.empty, SendMessage(pic, PIC_CANDO, c.command, 0));
    EXPECT_FALSE(SendMessage(fixed, PIC_CANDO, c.command, 0));
  }
  ASSERT_TRUE(SetBitmap(pic, Bmp(4, 4, RGB(255, 0, 0))));
  for (const Case& c : cases) EXPECT_EQ(c.withBitmap, SendMessage(pic, PIC_CANDO, c.command, 0)) << c.command;
  // A bitmap on the clipboard can be pasted.
  OfferDib(Bmp(2, 2, RGB(0, 0, 255)).substr(14));
  EXPECT_TRUE(SendMessage(pic, PIC_CANDO, PIC_CMD_PASTE, 0));
  // A picture that is not editable runs nothing.
  EXPECT_FALSE(SendMessage(fixed, WM_CLEAR, 0, 0));
  // The DIB offered above is still on the clipboard, so paste is refused for the picture's sake
  // and not for want of data.
  EXPECT_FALSE(SendMessage(fixed, PIC_DOCOMMAND, PIC_CMD_PASTE, 0));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind(fixed));
}

TEST_F(PicCommands, CutAndPasteMoveTheBitmapThroughTheClipboard) {
  Bytes file = Bmp(5, 3, RGB(10, 200, 30));
  HWND from = Picture(true, 51), to = Picture(true, 52);
  ASSERT_TRUE(SetBitmap(from, file));
  // Changes counts from here, so it reports the effect of the cut alone.
  tarn::user::clear_recorded();
  ASSERT_TRUE(SendMessage(from, WM_CUT, 0, 0));
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(from));
  EXPECT_EQ(1, SendMessage(from, PIC_GETMODIFIED, 0, 0));
  EXPECT_EQ(1, Changes(from));
  // The clipboard holds the packed bitmap, without the file header.
  ASSERT_TRUE(OpenClipboard(parent));
  // The handle still belongs to the clipboard: it may be locked and read, but not freed.
  HGLOBAL dib = GetClipboardData(CF_DIB);
  ASSERT_TRUE(dib);
  EXPECT_EQ(file.substr(14), Bytes(static_cast<const char*>(GlobalLock(dib)), GlobalSize(dib)));
  GlobalUnlock(dib);
  // The clipboard has to be closed again before the paste below can open it.
  CloseClipboard();

  ASSERT_TRUE(SendMessage(to, PIC_DOCOMMAND, PIC_CMD_PASTE, 0));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind(to));
  EXPECT_EQ(file.substr(54), Data(to).substr(54));
  EXPECT_EQ(1, Changes(to));
  // Copy leaves the picture as it was.
  EXPECT_TRUE(SendMessage(to, WM_COPY, 0, 0));
  EXPECT_EQ(PIC_KIND_BITMAP, Kind(to));
  // Still the one change from the paste; a copy adds none.
  EXPECT_EQ(1, Changes(to));
}

TEST_F(PicCommands, ADamagedClipboardBitmapLeavesThePictureAsItWas) {
  HWND pic = Picture();
  Bytes file = Bmp(4, 4, RGB(1, 2, 3));
  ASSERT_TRUE(SetBitmap(pic, file));
  // Starts from a cleared flag, so the check after the paste shows what the paste itself did.
  SendMessage(pic, PIC_SETMODIFIED, 0, 0);
  Bytes packed = Bmp(40, 40, RGB(0, 0, 0)).substr(14);
  // A 40 x 40 image needs 40 header bytes and 40 rows of 120, 4840 in all. Cut to 100, the header
  // is whole but just 60 bytes of pixels remain.
  OfferDib(packed.substr(0, 100));  // the bits are cut off
  EXPECT_FALSE(SendMessage(pic, WM_PASTE, 0, 0));
  EXPECT_EQ(file, Data(pic));
  EXPECT_EQ(0, SendMessage(pic, PIC_GETMODIFIED, 0, 0));
  // Nothing was cleared since the picture was made, so this also shows that setting content by
  // message does not count as a user change.
  EXPECT_EQ(0, Changes(pic));
}

TEST_F(PicCommands, PicturesComeFromAndGoToFilesChosenInTheDialogs) {
  Bytes file = Bmp(6, 2, RGB(200, 100, 0));
  dir.write("c/pic.bmp", file);
  // Thirty bytes hold the file header and 16 of the 40 bytes of the info header.
  dir.write("c/bad.bmp", file.substr(0, 30));
  HWND pic = Picture();
  // A file that is no picture shows the error and changes nothing.
  AnswerDialog("c:\\bad.bmp");
  EXPECT_FALSE(SendMessage(pic, PIC_DOCOMMAND, PIC_CMD_INSERT_FILE, 0));
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(pic));
  ASSERT_EQ(1u, boxes.size());

  AnswerDialog("c:\\pic.bmp");
  ASSERT_TRUE(SendMessage(pic, PIC_DOCOMMAND, PIC_CMD_INSERT_FILE, 0));
  // The whole file is compared, header included, which works because Bmp writes the image size.
  EXPECT_EQ(file, Data(pic));
  EXPECT_EQ(1, Changes(pic));

  AnswerDialog("c:\\copy.bmp");
  ASSERT_TRUE(SendMessage(pic, PIC_DOCOMMAND, PIC_CMD_COPY_TO_FILE, 0));
  std::ifstream in(dir / "c/copy.bmp", std::ios::binary);
  EXPECT_EQ(file, Bytes(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(1, Changes(pic));  // copying out is no change
  // A dialog closed without a name does nothing.
  steps.push_back([] { SendMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0); });
  EXPECT_FALSE(SendMessage(pic, PIC_DOCOMMAND, PIC_CMD_INSERT_FILE, 0));
  EXPECT_EQ(file, Data(pic));
  // Still the one box from the damaged file: cancelling is not reported as an error.
  EXPECT_EQ(1u, boxes.size());
}

TEST_F(PicCommands, OneDroppedPictureFileIsShownAndAnythingElseIsRefused) {
  Bytes file = Bmp(3, 3, RGB(0, 99, 0));
  dir.write("c/drop.bmp", file);
  dir.write("c/other.bmp", Bmp(2, 2, RGB(9, 9, 9)));
  dir.write("c/notes.txt", "text");
  HWND pic = Picture();
  DragAcceptFiles(pic, TRUE);
  // A point in the parent's client area that lies within the picture, which starts at (10, 10).
  // The drop is delivered in screen coordinates, hence the conversion.
  POINT at{30, 20};
  ClientToScreen(parent, &at);
  auto drop = [&](std::vector<std::string> names) {
    for (std::string& n : names) n = dir / ("c/" + n);
    ASSERT_TRUE(tarn::user::deliver_dropped_files(names, at));
    // The drop is handled while messages are pumped, so the checks have to wait until the queue is
    // idle.
    tarn::user::pump_until_idle();
  };
  drop({"drop.bmp", "other.bmp"});
  // Both files are good pictures; it is their number that gets the drop refused.
  EXPECT_EQ(PIC_KIND_EMPTY, Kind(pic));
  drop({"drop.bmp"});
  EXPECT_EQ(file, Data(pic));
  EXPECT_EQ(1, Changes(pic));
  drop({"notes.txt"});
  EXPECT_EQ(file, Data(pic));
  EXPECT_EQ(1, Changes(pic));
}

}  // namespace
