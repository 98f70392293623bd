// A field's Format keeps its meaning through the text form: a format
// stored by number is written by its name and reads back to the same
// number, with no format list attached to the attribute.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/files/text_reader.h"
#include "model/files/text_writer.h"
#include "model/grammar/data_kinds.h"
#include "model/grammar/item_type_codes.h"
#include "model/item_nav.h"
#include "model/outline.h"
#include "model/property_records.h"
#include "platform/kernel/bytes.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

namespace {

constexpr WORD kEmptyEntry = 1;  // the format lists' "" entry
// With this number the DK_TEXT part carries the format; with the predefined numbers that text is
// empty.
constexpr WORD kNamed = 21;      // a format kept by its text

// The last line is ended with CR LF too, so the result is a complete text for the reader.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Format and Input Mask are left empty, which gives the tests a place to store a value or to
// insert a name. The current version line keeps the read from raising a box.
const std::string kSource = Lines({
    ".head 0 +  Application Description: formats",
    ".head 1 -  Outline Version - 4.0.22",
    ".head 1 +  Form Window: frmA",
    ".head 2 +  Contents",
    ".head 3 +  Data Field: dfA",
    ".head 4 -  Data",
    ".head 5 -  Data Type: Number",
    ".head 4 -  Display Settings",
    ".head 5 -  Format:",
    ".head 5 -  Input Mask:",
});

struct Stored {
  // No stored number can be -1, as numbers are read as unsigned words. A missing list part
  // therefore cannot pass for choice 0.
  int choice = -1;
  std::string text;
};

class TextFormatsTest : public modeltest::ModelTest {
 protected:
  // A failed assertion in here returns from this function alone, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  static void Read(const std::string& text) {
    modeltest::AnswerBoxes(IDCANCEL);
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    ASSERT_TRUE(r.outline);
    ASSERT_EQ(0, modeltest::BoxCount()) << modeltest::LastBox().text;
  }
  static std::string Write() {
    std::string out;
    TextFormWrite(&out, TextWriteOptions{});
    return out;
  }
  // Looks the field up in the current outline on each use, because a handle from before a read
  // would be of no use after it.
  static HITEM Field() {
    for (HITEM h = ItemNextInTree(modeltest::Root()); h; h = ItemNextInTree(h))
      if (ItemGetType(h) == itype::Field) return h;
    return 0;
  }
  static Stored Get(WORD attribute) {
    Stored s;
    WORD len = 0;
    const BYTE* d = ItemFieldData(Field(), attribute, DK_LIST, &len);
    if (d && len >= 2) s.choice = tarn::get16(d);
    d = ItemFieldData(Field(), attribute, DK_TEXT, &len);
    // The text is stored with its ending null, so the copy stops there, or at len if no null is
    // found.
    if (d) s.text.assign(reinterpret_cast<const char*>(d), strnlen(reinterpret_cast<const char*>(d), len));
    return s;
  }
  // Writes both parts of the setting, so a number never stays paired with an earlier text. An
  // empty text is still stored, as its single null byte.
  static void Set(WORD attribute, WORD choice, const char* text) {
    BYTE b[2];
    tarn::put16(b, choice);
    ASSERT_TRUE(ItemSetField(Field(), attribute, DK_LIST, b, 2));
    ASSERT_TRUE(ItemSetField(Field(), attribute, DK_TEXT, text, static_cast<WORD>(std::strlen(text) + 1)));
  }
  // Answers from the label up to the line's end. The search minds case, so "formats" in the
  // description does not match "Format:".
  static std::string LineOf(const std::string& text, const std::string& label) {
    size_t at = text.find(label);
    if (at == std::string::npos) return "(missing)";
    return text.substr(at, text.find("\r\n", at) - at);
  }
};

// For each case the field is set, written, freed and read again. Choice 2 with no text must give
// "Format: Date" and come back as 2 with no text, while choice 1 gives the bare label.
TEST_F(TextFormatsTest, StoredFormatsReadBackAsWritten) {
  struct Case {
    WORD attribute;
    WORD choice;
    const char* text;
    const char* line;
  } cases[] = {
      {itype::Format, 0, "", "Format: Unformatted"},
      {itype::Format, 2, "", "Format: Date"},
      {itype::Format, 3, "", "Format: DateTime"},
      {itype::Format, 4, "", "Format: Decimal"},
      {itype::Format, 5, "", "Format: Invisible"},
      {itype::Format, 6, "", "Format: Percentage"},
      {itype::Format, 7, "", "Format: Time"},
      {itype::Format, 8, "", "Format: Lowercase"},
      {itype::Format, 9, "", "Format: Uppercase"},
      {itype::Format, kEmptyEntry, "", "Format:"},
      {itype::Format, kNamed, "Currency", "Format: Currency"},
      {itype::Format, kNamed, "#,##0.00", "Format: #,##0.00"},
      {itype::InputMask, 0, "", "Input Mask: Unformatted"},
      {itype::InputMask, kEmptyEntry, "", "Input Mask:"},
      {itype::InputMask, kNamed, "(999) 999-9999", "Input Mask: (999) 999-9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_NO_FATAL_FAILURE(Read(kSource));
    ASSERT_NO_FATAL_FAILURE(Set(c.attribute, c.choice, c.text));
    std::string first = Write();
    // Frees the original before reading, so the values checked below can come from the text alone.
    OutlFreeAll();
    EXPECT_EQ(c.line, LineOf(first, c.attribute == itype::Format ? "Format:" : "Input Mask:"));
    ASSERT_NO_FATAL_FAILURE(Read(first));
    Stored back = Get(c.attribute);
    EXPECT_EQ(c.choice, back.choice);
    EXPECT_EQ(c.text, back.text);
    EXPECT_EQ(first, Write());
    OutlFreeAll();
  }
}

// Older files name the formats in any case; a name that an Input Mask does
// not store by number stays its text.
TEST_F(TextFormatsTest, PredefinedNamesReadToTheirNumbers) {
  struct Case {
    const char* format;
    const char* mask;
    Stored wantFormat, wantMask;
  } cases[] = {
      {"decimal", "unformatted", {4, ""}, {0, ""}},
      {"UPPERCASE", "Decimal", {9, ""}, {kNamed, "Decimal"}},
      {"Currency", "", {kNamed, "Currency"}, {kEmptyEntry, ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::string text = kSource;
    // Inserts behind the label's 7 characters without replacing any. The mask's 11 are searched
    // for afterwards, so the shift caused by this insert does no harm. An empty mask leaves a
    // blank after the colon, which must still read as the empty entry.
    text.replace(text.find("Format:") + 7, 0, std::string(" ") + c.format);
    text.replace(text.find("Input Mask:") + 11, 0, std::string(" ") + c.mask);
    ASSERT_NO_FATAL_FAILURE(Read(text));
    Stored f = Get(itype::Format), m = Get(itype::InputMask);
    EXPECT_EQ(c.wantFormat.choice, f.choice);
    EXPECT_EQ(c.wantFormat.text, f.text);
    EXPECT_EQ(c.wantMask.choice, m.choice);
    EXPECT_EQ(c.wantMask.text, m.text);
    OutlFreeAll();
  }
}

}  // namespace
