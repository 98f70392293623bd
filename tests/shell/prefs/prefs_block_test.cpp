/*
 * Checks the preference key table against the string resources, then the block that MaiPrefsLoad
 * fills from WIN.INI, and last the calls that read and write single keys. A typical test writes
 * the ini text, loads the block and reads fields back by key id. The block and the file are
 * separate: MaiPrefSetInt changes only the block, and after writing a key to the file the tests
 * load again before reading its field. Without a block the readers answer zeros and empty texts,
 * not the table's defaults.
 */
#include "editors/editors.h"
#include "prefs_fixture.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"

namespace {

// Every key named by a string id has its name there, and every text default
// named by id has its text there: the table and the string table agree.
TEST_F(PrefsTest, KeyTableAgreesWithTheStringTable) {
  int count = 0;
  const PrefKey* keys = PrefKeys(&count);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) {
    // Declared inside the loop, so a row whose string is missing cannot pass on text left by the
    // row before.
    char buf[128] = "";
    // A row with id 0 has no name in the string table and is found by its literal name only;
    // likewise defaultId 0 means the default text is not a resource.
    if (keys[i].keyId) {
      LoadString(tarn::ProgramInstance(), keys[i].keyId, buf, sizeof buf);
      EXPECT_STREQ(buf, keys[i].name) << keys[i].keyId;
    }
    if (keys[i].defaultId) {
      LoadString(tarn::ProgramInstance(), keys[i].defaultId, buf, sizeof buf);
      EXPECT_STREQ(buf, keys[i].defaultText) << keys[i].name;
    }
  }
  EXPECT_STREQ(MaiPrefsSection(), "Tarnwick");
  // Lookup by name ignores case, while an id that is not in the table gives null.
  EXPECT_EQ(PrefKeyByName("custfont")->defaultInt, 0);
  EXPECT_STREQ(PrefKeyByName("CustFont")->defaultText, "Helv");
  EXPECT_EQ(PrefKeyById(kPrefOldAccelerators)->defaultInt, 1);
  EXPECT_EQ(PrefKeyById(12345), nullptr);
}

// With no WIN.INI every field of the block takes the table's default.
TEST_F(PrefsTest, MissingKeysTakeTheirDefaults) {
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  int count = 0;
  const PrefKey* keys = PrefKeys(&count);
  int seen = 0;
  for (int i = 0; i < count; ++i) {
    const PrefKey& k = keys[i];
    // Fields of the block are read by id, so rows without one cannot be compared here.
    if (!k.keyId) continue;
    if (EdcPrefFieldSize(k.keyId) && k.kind == PrefKind::Text) {
      EXPECT_EQ(Text(k.keyId), k.defaultText) << k.name;
      ++seen;
    } else if (k.kind == PrefKind::Int || k.kind == PrefKind::ColorIndex) {
      if (std::string(k.name).starts_with("Include") && k.keyId != kPrefIncludeCheck &&
          k.keyId != kPrefIncludeComments && k.keyId != kPrefIncludedColor)
        continue;  // the library browser's keys, which are not in the block
      EXPECT_EQ(MaiPrefGetInt(k.keyId), k.defaultInt) << k.name;
      ++seen;
    }
  }
  // Guards the loop above: if a row changed its kind or lost its id it would be skipped silently,
  // and the total of 35 would no longer match.
  EXPECT_EQ(seen, 13 + 22);  // text fields besides OutlineFont; integer fields
  // OutlineFont fills two fields from one value, the face read as text and the point size read as
  // an integer. The default names no size, hence 0.
  EXPECT_EQ(Text(kPrefOutlineFont), "System");
  EXPECT_EQ(MaiPrefGetInt(kPrefOutlineFont), 0);
  EXPECT_EQ(MaiPrefGetInt(kPrefSlowAnimateInterval), 1000);
  EXPECT_EQ(MaiPrefGetInt(kPrefIncludedColor), 4);
  EXPECT_EQ(MaiPrefGetInt(kPrefCommentsColor), 8);
  EXPECT_EQ(Text(kPrefIncludedEnhancement), "Color");
}

// The text decides which reader is checked. OutlineFont is the exception: its row gives a text and
// a value, and both are compared.
struct IniCase {
  const char* line;
  UINT keyId;
  const char* text;  // expected text field, or null for an integer
  int value;
};

// Values present, malformed or too long, as the block keeps them.
TEST_F(PrefsTest, ValuesAreReadIntoTheirFields) {
  // A malformed integer does not bring back the default: "abc" stores 0. The animation interval
  // does fall back: 40 seconds would be 40000 milliseconds, which is -25536 as a signed 16-bit
  // word, so the field becomes 1000.
  const IniCase cases[] = {
      {"NewApp=c:\\tmpl\\start.app", kPrefNewApp, "c:\\tmpl\\start.app", 0},
      {"AppExtension=toolong", kPrefAppExtension, "toolo", 0},  // 5 characters and the zero
      {"RunExtension=", kPrefRunExtension, "", 0},
      {"OutlineFont=Courier,10", kPrefOutlineFont, "Courier", 10},
      {"IncludedEnhancement=Bold", kPrefIncludedEnhancement, "Bold", 0},
      {"IncludePath=c:\\lib;d:\\more", kPrefIncludePath, "c:\\lib;d:\\more", 0},
      {"Grid=0", kPrefGrid, nullptr, 0},
      {"GridWidth=12xyz", kPrefGridWidth, nullptr, 12},  // leading digits
      {"GridHeight=abc", kPrefGridHeight, nullptr, 0},   // no number at all
      {"OutlineOptionsDelay=-5", kPrefOutlineOptionsDelay, nullptr, -5},
      {"OldAccelerators=0", kPrefOldAccelerators, nullptr, 0},
      {"BreakColor=7", kPrefBreakColor, nullptr, 7},
      {"SlowAnimateInterval=0.25", kPrefSlowAnimateInterval, nullptr, 250},
      {"SlowAnimateInterval=40", kPrefSlowAnimateInterval, nullptr, 1000},  // a negative word
      {"DesignWindowPinning=2", kPrefDesignWindowPinning, nullptr, 2},
  };
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from a new WIN.INI, so a key set by an earlier case is absent again. That
    // is why the search path checked after the loop is empty although one case set it.
    WriteIni(std::string(c.line) + "\n");
    ASSERT_TRUE(MaiPrefsLoad(nullptr));
    if (c.text) {
      EXPECT_EQ(Text(c.keyId), c.text);
    }
    if (!c.text || c.keyId == kPrefOutlineFont) {
      EXPECT_EQ(MaiPrefGetInt(c.keyId), c.value);
    }
  }
  EXPECT_STREQ(IncSearchPath(), "");  // the last load had no path: it was handed on empty
  WriteIni("IncludePath=c:\\lib\n");
  MaiPrefsLoad(nullptr);
  EXPECT_STREQ(IncSearchPath(), "c:\\lib");
}

// MaiPrefsLoad takes the name of the section that changed, with null meaning load regardless. For
// another section it answers FALSE and keeps the block, so Grid stays 0 although the file already
// says 5. The name is compared without regard to case.
TEST_F(PrefsTest, OnlyTheProgramsSectionReloads) {
  WriteIni("Grid=0\n");
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  WriteIni("Grid=5\n");
  EXPECT_FALSE(MaiPrefsLoad("windows"));
  EXPECT_EQ(MaiPrefGetInt(kPrefGrid), 0);
  EXPECT_TRUE(MaiPrefsLoad("TARNWICK"));
  EXPECT_EQ(MaiPrefGetInt(kPrefGrid), 5);
}

TEST_F(PrefsTest, SetIntChangesTheBlockOnlyAndWritesAreReadBack) {
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  MaiPrefSetInt(kPrefShowToolBar, 1);
  EXPECT_EQ(MaiPrefGetInt(kPrefShowToolBar), 1);
  EXPECT_EQ(Ini().find("ShowToolBar"), std::string::npos);
  // Setting an integer on a text key is ignored, and reading one from it gives 0; the text keeps
  // its default.
  MaiPrefSetInt(kPrefNewApp, 7);  // a text field is no integer
  EXPECT_EQ(Text(kPrefNewApp), "newapp.app");
  EXPECT_EQ(MaiPrefGetInt(kPrefNewApp), 0);

  EXPECT_TRUE(EdcWriteProfileInt(kPrefShowToolBar, -3));
  EXPECT_TRUE(EdcWriteProfileString(kPrefIncludeEditor, "notepad.exe"));
  EXPECT_NE(Ini().find("ShowToolBar=-3"), std::string::npos);
  // The file was changed by the two writes above, so the block is loaded again before its fields
  // are compared.
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  EXPECT_EQ(MaiPrefGetInt(kPrefShowToolBar), -3);
  EXPECT_EQ(Text(kPrefIncludeEditor), "notepad.exe");

  char buf[80];
  // The second argument is the string id of the default, used because the key is missing; 0 stands
  // for no default and gives an empty text. The answer is the length without the closing zero, 4
  // for "DEMO".
  EXPECT_EQ(EdcGetProfileString(kPrefIncludeDbName, 21008, buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "DEMO");
  EXPECT_EQ(EdcGetProfileString(kPrefIncludeDbTable, 0, buf, sizeof buf), 0);
  EXPECT_EQ(EdcGetProfileInt(kPrefIncludeIsFile, 1), 1);

  // Literal keys by the table, another section included.
  EXPECT_TRUE(PrefWriteInt(*PrefKeyByName("CustFontSize"), 10));
  EXPECT_EQ(PrefReadInt(*PrefKeyByName("CustFontSize")), 10);
  EXPECT_EQ(PrefReadInt(*PrefKeyByName("CompressSegments")), 1);
  EXPECT_EQ(PrefReadString(*PrefKeyByName("PrintOutlineFooterCenter"), buf, sizeof buf), 6);
  EXPECT_STREQ(buf, "- %P -");
  EXPECT_TRUE(PrefWriteString(*PrefKeyByName("device"), "PDF,pdf,FILE:"));
  // The section comes from the key's row in the table, so this one lands under [windows] and not
  // in the program's own section.
  EXPECT_NE(Ini().find("[windows]\ndevice=PDF,pdf,FILE:"), std::string::npos);
}

// Only a text with something in it is refused, and the refusal leaves the file without it. An
// empty value is accepted, so the key can still be cleared. The user name is written like any
// other key.
TEST_F(PrefsTest, ThePasswordIsNeverWritten) {
  EXPECT_FALSE(EdcWriteProfileString(kPrefSqlPassword, "secret"));
  EXPECT_EQ(Ini().find("secret"), std::string::npos);
  EXPECT_TRUE(EdcWriteProfileString(kPrefSqlPassword, ""));
  EXPECT_TRUE(EdcWriteProfileString(kPrefSqlUser, "scott"));
}

TEST_F(PrefsTest, NoBlockMeansZerosAndEmptyTexts) {
  tarn::KernelFailAllocations(0);
  EXPECT_FALSE(MaiPrefsLoad(nullptr));
  // OldAccelerators has a default of 1, so the 0 here shows that a missing block does not fall
  // back to the table.
  EXPECT_EQ(MaiPrefGetInt(kPrefOldAccelerators), 0);
  EXPECT_EQ(Text(kPrefAppExtension), "");
  // Allocations must work again before the next load, which then brings the defaults back.
  tarn::KernelStopFailingAllocations();
  EXPECT_TRUE(MaiPrefsLoad(nullptr));
  EXPECT_EQ(MaiPrefGetInt(kPrefOldAccelerators), 1);
}

// Sizes count the closing zero, so an extension field of 6 holds five characters. An integer key
// has no text field and answers 0.
TEST_F(PrefsTest, FieldSizesAndStringCopies) {
  EXPECT_EQ(EdcPrefFieldSize(kPrefNewApp), 128);
  EXPECT_EQ(EdcPrefFieldSize(kPrefLibraryExtension), 6);
  EXPECT_EQ(EdcPrefFieldSize(kPrefOutlineFont), 40);
  EXPECT_EQ(EdcPrefFieldSize(kPrefCommentsEnhancement), 30);
  EXPECT_EQ(EdcPrefFieldSize(kPrefIncludePath), 300);
  EXPECT_EQ(EdcPrefFieldSize(kPrefIncludeEditor), 200);
  EXPECT_EQ(EdcPrefFieldSize(kPrefGrid), 0);
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  // Three characters and the zero fit, so "newapp.app" is cut to "new".
  char small[4] = "xyz";
  MaiPrefGetString(kPrefNewApp, small, sizeof small);
  EXPECT_STREQ(small, "new");
  // For a key without a text field the buffer is not touched, not even emptied, so callers must
  // set it beforehand.
  char untouched[8] = "keep";
  MaiPrefGetString(kPrefGrid, untouched);
  EXPECT_STREQ(untouched, "keep");
}

// A plain extension gets "*." in front, as com becomes "*.com". One that already contains a dot is
// taken as the whole pattern, so "x.ic" stays as it is.
TEST_F(PrefsTest, FileFiltersFollowTheExtensions) {
  WriteIni("IconExtension=x.ic\nExeExtension=com\n");
  ASSERT_TRUE(MaiPrefsLoad(nullptr));
  const std::pair<int, const char*> cases[] = {
      {0, "*.app"}, {1, "*.run"}, {2, "*.com"}, {3, "x.ic"}, {4, "*.res"}, {5, "*.apt"}, {6, "*.apl"}, {7, ""}, {-1, ""},
  };
  for (auto [kind, want] : cases) {
    // Filled with junk first, because kinds outside 0 to 6 must empty the buffer and not merely
    // leave it alone.
    char out[kFileFilterSize] = "junk";
    EdcBuildFileFilter(kind, out);
    EXPECT_STREQ(out, want) << kind;
  }
}

}  // namespace
