// Printers in WIN.INI, the device mode record and the driver's answers.
#include "platform/kernel/bytes.h"
#include "platform/kernel/module.h"
#include "platform/kernel/msgbox.h"
#include "tests/platform/printer/printer_fixture.h"

#include <cstring>

namespace {

// Reads one WIN.INI value through GetProfileString. The returned count sets the string's length,
// and since the default is empty, a missing key and an empty value both come back as "".
std::string Profile(const char* section, const char* key) {
  char buf[260];
  int n = GetProfileString(section, key, "", buf, sizeof buf);
  return std::string(buf, n);
}

// The last WORD is the mode. Mode 0 with no buffers asks for the record's size, and the DM_ flags
// combine to read, merge and save. The first BYTE pointer receives the record, the const one
// supplies it.
typedef int (*EXTDEVICEMODEPROC)(HWND, HINSTANCE, BYTE*, LPCSTR, LPCSTR, const BYTE*, LPCSTR, WORD);
// A null output pointer turns a list query into a count, so callers ask twice: once to size the
// buffer, once to fill it.
typedef DWORD (*DEVCAPSPROC)(LPCSTR, LPCSTR, WORD, LPSTR, const BYTE*);

}  // namespace

// The first four checks rely on the fixture having installed the printer already. The explicit
// InstallPdfPrinter call below is therefore a repeated install over a changed profile.
TEST_F(Printer, PdfPrinterIsInstalledOnceAndKeepsAnotherDefault) {
  EXPECT_EQ(Profile("windows", "device"), "Tarnwick PDF,TARNPDF,PDF:");
  EXPECT_EQ(Profile("devices", "Tarnwick PDF"), "TARNPDF,PDF:");
  EXPECT_EQ(Profile("PrinterPorts", "Tarnwick PDF"), "TARNPDF,PDF:,15,45");
  EXPECT_EQ(Profile("Tarnwick PDF,PDF:", "Folder"), folder());

  // Another printer as default stays the default.
  WriteProfileString("windows", "device", "Office Laser,LASER,LPT1:");
  // A null value deletes the key. Without this the last check would pass even if the second
  // install wrote nothing.
  WriteProfileString("devices", "Tarnwick PDF", nullptr);
  tarn::printer::InstallPdfPrinter();
  EXPECT_EQ(Profile("windows", "device"), "Office Laser,LASER,LPT1:");
  EXPECT_EQ(Profile("devices", "Tarnwick PDF"), "TARNPDF,PDF:");
}

// Only the first two commas split the entry, so "A,B,C,D" gives the port "C,D". Leading blanks are
// dropped from each part. An entry with fewer than two commas or an empty device name fails, while
// an empty port is accepted.
TEST_F(Printer, DefaultPrinterEntrySplitsAtCommas) {
  struct Case {
    const char* entry;
    bool ok;
    const char* device;
    const char* driver;
    const char* port;
  } cases[] = {
      {"  Office Laser,  LASER,   LPT1:", true, "Office Laser", "LASER", "LPT1:"},
      {"A,B,", true, "A", "B", ""},
      {"A,B,C,D", true, "A", "B", "C,D"},
      {"Office Laser,LASER", false, "", "", ""},
      {"", false, "", "", ""},
      {",B,C", false, "", "", ""},
  };
  for (const Case& c : cases) {
    WriteProfileString("windows", "device", c.entry);
    std::string device, driver, port;
    ASSERT_EQ(tarn::printer::DefaultPrinter(device, driver, port), c.ok) << c.entry;
    // After a failure only the return value counts; what the three strings hold is left unchecked.
    if (!c.ok) continue;
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(port, c.port);
  }
}

// The steps build on each other: ask for the size, read the defaults, merge and save a change,
// then show that bad input does not disturb what was saved. Fields are reached by byte offset into
// the packed 16-bit record, not through a struct.
TEST_F(Printer, ExtDeviceModeReadsMergesAndSavesTheRecord) {
  // Found as a driver library would be: the driver name with ".drv".
  HINSTANCE lib = LoadLibrary("TARNPDF.drv");
  // LoadLibrary reports errors as values below 32, so a check for non-zero would let a failure
  // through.
  ASSERT_GE(lib, 32);
  auto edm = tarn::FromFarProc<EXTDEVICEMODEPROC>(GetProcAddress(lib, "ExtDeviceMode"));
  ASSERT_NE(edm, nullptr);
  const char* dev = "Tarnwick PDF";
  const char* port = "PDF:";
  ASSERT_EQ(edm(0, lib, nullptr, dev, port, nullptr, nullptr, 0), DEVMODE_SIZE);

  // The 0xCC fill makes a field the driver forgets to write stand out, where a zeroed buffer could
  // hide it.
  std::vector<BYTE> dm(DEVMODE_SIZE, 0xCC);
  ASSERT_EQ(edm(0, lib, dm.data(), dev, port, nullptr, nullptr, DM_OUT_BUFFER), IDOK);
  EXPECT_STREQ(reinterpret_cast<const char*>(dm.data()), dev);
  // Offset 32 follows the 32-byte device name and holds the specification version, 3.10 as 0x030A.
  // Offset 36 holds the record's own size.
  EXPECT_EQ(tarn::get16(dm.data() + 32), 0x030A);
  EXPECT_EQ(tarn::get16(dm.data() + 36), DEVMODE_SIZE);
  EXPECT_EQ(tarn::get16(dm.data() + 44), DMORIENT_PORTRAIT);
  EXPECT_EQ(tarn::get16(dm.data() + 46), DMPAPER_LETTER);
  // Paper length and width are in tenths of a millimetre: 11 inches is 279.4 mm, so 2794, and 8.5
  // inches is 215.9 mm, so 2159.
  EXPECT_EQ(tarn::get16(dm.data() + 48), 2794);
  EXPECT_EQ(tarn::get16(dm.data() + 50), 2159);
  EXPECT_EQ(tarn::get16(dm.data() + 54), 1);
  EXPECT_EQ(tarn::get16(dm.data() + 58), 150);

  // Landscape A4 at 75 dpi, 3 copies; merged in place and saved.
  tarn::put32(dm.data() + 40, DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY);
  // The mask at offset 40, set just above, names the fields that carry a request. Paper length is
  // not among them, so the old 2794 at offset 48 is not a request for that length.
  tarn::put16(dm.data() + 44, DMORIENT_LANDSCAPE);
  tarn::put16(dm.data() + 46, DMPAPER_A4);
  tarn::put16(dm.data() + 54, 3);
  // DMRES_DRAFT is a negative code, not a dpi figure, hence the cast to an unsigned word. The
  // driver hands it back below as a real resolution, 75.
  tarn::put16(dm.data() + 58, static_cast<uint16_t>(DMRES_DRAFT));
  // Input and output are the same buffer, so the driver has to read the request before it
  // overwrites it. DM_OUT_DEFAULT is the flag that makes the result the saved setting, which the
  // information context below picks up.
  ASSERT_EQ(edm(0, lib, dm.data(), dev, port, dm.data(), nullptr, DM_IN_BUFFER | DM_OUT_BUFFER | DM_OUT_DEFAULT),
            IDOK);
  // The length was recomputed from the new paper: A4 is 297.0 mm, so 2970 replaces Letter's 2794.
  // It stays the portrait length although the orientation is landscape.
  EXPECT_EQ(tarn::get16(dm.data() + 48), 2970);
  EXPECT_EQ(tarn::get16(dm.data() + 58), 75);
  // With a null device mode the context has nothing but the saved settings to go by, so its
  // metrics prove that the merge was stored.
  HDC ic = CreateIC("TARNPDF", dev, port, nullptr);  // the saved settings
  ASSERT_NE(ic, 0);
  // 297 / 25.4 * 75 is 876.97, rounded to 877. The short side gives 210 / 25.4 * 75 = 620.08, so
  // 620, and landscape puts the long side across.
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 877);  // 297 mm at 75 dpi
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 620);
  EXPECT_EQ(GetDeviceCaps(ic, HORZSIZE), 297);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 75);
  // The offset starts at 1,1 so that the zero expected below must have been written by the driver.
  // A physical width equal to HORZRES together with a zero offset means there is no unprintable
  // left margin.
  POINT phys{}, off{1, 1};
  EXPECT_GT(Escape(ic, GETPHYSPAGESIZE, 0, nullptr, &phys), 0);
  EXPECT_GT(Escape(ic, GETPRINTINGOFFSET, 0, nullptr, &off), 0);
  EXPECT_EQ(phys.x, 877);
  EXPECT_EQ(off.x, 0);
  EXPECT_LE(Escape(ic, STARTDOC, 1, "x", nullptr), 0);  // an information context prints nothing
  DeleteDC(ic);

  // Values the printer cannot do leave the settings as they were.
  std::vector<BYTE> bad(DEVMODE_SIZE, 0);
  // The size has to be right here, or the whole record would be refused and the single values
  // never looked at.
  tarn::put16(bad.data() + 36, DEVMODE_SIZE);
  // All four bits are set, so the driver cannot skip a field as not requested; it has to judge
  // each value.
  tarn::put32(bad.data() + 40, DM_ORIENTATION | DM_COPIES | DM_PRINTQUALITY | DM_PAPERSIZE);
  tarn::put16(bad.data() + 44, 7);
  tarn::put16(bad.data() + 46, 4444);
  tarn::put16(bad.data() + 54, 0);
  tarn::put16(bad.data() + 58, 123);
  std::vector<BYTE> got(DEVMODE_SIZE, 0);
  // Bad values are not an error: the call still answers IDOK and fills in the current setting for
  // each refused field. Without DM_OUT_DEFAULT nothing is saved.
  ASSERT_EQ(edm(0, lib, got.data(), dev, port, bad.data(), nullptr, DM_IN_BUFFER | DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(tarn::get16(got.data() + 44), DMORIENT_LANDSCAPE);
  EXPECT_EQ(tarn::get16(got.data() + 46), DMPAPER_A4);
  EXPECT_EQ(tarn::get16(got.data() + 54), 3);
  EXPECT_EQ(tarn::get16(got.data() + 58), 75);
  // A record too short to be a device mode is refused.
  tarn::put16(bad.data() + 36, 20);
  EXPECT_EQ(edm(0, lib, got.data(), dev, port, bad.data(), nullptr, DM_IN_BUFFER | DM_OUT_BUFFER), -1);
  FreeLibrary(lib);
}

// The lists come back as packed arrays with fixed strides, and the same index means the same paper
// in the ids, sizes and names.
TEST_F(Printer, DeviceCapabilitiesAnswersInTheDriverLayouts) {
  HINSTANCE lib = LoadLibrary("TARNPDF.drv");
  auto caps = tarn::FromFarProc<DEVCAPSPROC>(GetProcAddress(lib, "DeviceCapabilities"));
  ASSERT_NE(caps, nullptr);
  const char* dev = "Tarnwick PDF";
  EXPECT_EQ(caps(dev, "PDF:", DC_TRUETYPE, nullptr, nullptr), static_cast<DWORD>(DCTT_BITMAP));
  EXPECT_EQ(caps(dev, "PDF:", DC_SIZE, nullptr, nullptr), static_cast<DWORD>(DEVMODE_SIZE));
  // An unknown query answers -1, which is 0xFFFFFFFF in a DWORD. A caller must test for it before
  // using the answer as a count.
  EXPECT_EQ(caps(dev, "PDF:", 999, nullptr, nullptr), static_cast<DWORD>(-1));
  DWORD n = caps(dev, "PDF:", DC_PAPERS, nullptr, nullptr);
  ASSERT_GT(n, 0u);
  // Each paper takes 2 bytes for its id, 4 for a width and height pair of words, and 64 for its
  // name. Smaller buffers would be overrun, since the call is given no buffer length.
  std::vector<BYTE> ids(2 * n), sizes(4 * n);
  std::vector<char> names(64 * n);
  caps(dev, "PDF:", DC_PAPERS, reinterpret_cast<LPSTR>(ids.data()), nullptr);
  caps(dev, "PDF:", DC_PAPERSIZE, reinterpret_cast<LPSTR>(sizes.data()), nullptr);
  caps(dev, "PDF:", DC_PAPERNAMES, names.data(), nullptr);
  bool a4 = false;
  for (DWORD i = 0; i < n; ++i)
    if (tarn::get16(ids.data() + 2 * i) == DMPAPER_A4) {
      a4 = true;
      // Width comes first, in tenths of a millimetre, so A4 is 2100 by 2970.
      EXPECT_EQ(tarn::get16(sizes.data() + 4 * i), 2100);
      EXPECT_EQ(tarn::get16(sizes.data() + 4 * i + 2), 2970);
      EXPECT_EQ(std::string(names.data() + 64 * i).substr(0, 2), "A4");
    }
  // Without this flag the loop would pass silently if A4 were missing from the list.
  EXPECT_TRUE(a4);
  DWORD r = caps(dev, "PDF:", DC_ENUMRESOLUTIONS, nullptr, nullptr);
  // Each resolution is a pair of 32-bit numbers, 8 bytes in all. The loop below looks at the first
  // of each pair.
  std::vector<BYTE> res(8 * r);
  caps(dev, "PDF:", DC_ENUMRESOLUTIONS, reinterpret_cast<LPSTR>(res.data()), nullptr);
  bool has300 = false;
  for (DWORD i = 0; i < r; ++i) has300 |= tarn::get32(res.data() + 8 * i) == 300;
  EXPECT_TRUE(has300);
  FreeLibrary(lib);
}

TEST_F(Printer, DefaultPrinterDcFromTheDriversOwnDeviceMode) {
  // As the program makes its printer DC: the entry, the driver library,
  // its current device mode with TrueType as bitmaps, then CreateDC.
  WriteProfileString("Tarnwick PDF,PDF:", "Orientation", "2");
  std::string device, driver, port;
  ASSERT_TRUE(tarn::printer::DefaultPrinter(device, driver, port));
  // The profile entry holds the driver name without an extension, so "TARNPDF" becomes
  // "TARNPDF.drv" here, while CreateDC below takes the bare name.
  HINSTANCE lib = LoadLibrary((driver + ".drv").c_str());
  ASSERT_GE(lib, 32);
  auto edm = tarn::FromFarProc<EXTDEVICEMODEPROC>(GetProcAddress(lib, "ExtDeviceMode"));
  auto caps = tarn::FromFarProc<DEVCAPSPROC>(GetProcAddress(lib, "DeviceCapabilities"));
  ASSERT_TRUE(edm && caps);
  // The buffer is sized by the driver's answer, not by a constant, because the driver decides how
  // long its record is.
  int size = edm(0, lib, nullptr, device.c_str(), port.c_str(), nullptr, nullptr, 0);
  std::vector<BYTE> dm(size, 0);
  ASSERT_EQ(edm(0, lib, dm.data(), device.c_str(), port.c_str(), nullptr, nullptr, DM_OUT_BUFFER), IDOK);
  if (caps(device.c_str(), port.c_str(), DC_TRUETYPE, nullptr, nullptr) & DCTT_BITMAP) {
    // Offset 66 is the TrueType option. The record goes through the driver again so that it can
    // check and merge the change before CreateDC sees it.
    tarn::put16(dm.data() + 66, DMTT_BITMAP);
    ASSERT_EQ(edm(0, lib, dm.data(), device.c_str(), port.c_str(), dm.data(), nullptr, DM_IN_BUFFER | DM_OUT_BUFFER),
              IDOK);
  }
  // The record is plain bytes owned by the vector, so it outlives the library that filled it.
  FreeLibrary(lib);
  HDC dc = CreateDC(driver.c_str(), device.c_str(), port.c_str(), dm.data());
  ASSERT_NE(dc, 0);
  // The long side is 11 * 150 = 1650 and the short one 8.5 * 150 = 1275. The long side lies across
  // because of the Orientation value written to the profile at the start.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1650);  // Letter, landscape, 150 dpi
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1275);
  EXPECT_EQ(tarn::get16(dm.data() + 66), DMTT_BITMAP);
  DeleteDC(dc);
}
