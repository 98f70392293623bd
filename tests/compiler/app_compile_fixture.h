// Applications in text form read into an outline and compiled by the
// compile driver, with every box and the item it was shown at recorded.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "compiler_world.h"
#include "model/error_at_item.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "model/data_records.h"
#include "model/files/text_reader.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/outline_header.h"
#include "model/value_text.h"
#include "platform/kernel/bytes.h"
#include "tests/support/source_tree.h"

namespace cmptest {

inline std::vector<HITEM>& BoxItems() {
  static std::vector<HITEM> items;
  return items;
}

class AppCompileTest : public CompilerTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CmpLoadLanguageTables(0)); }
  void SetUp() override {
    CompilerTest::SetUp();
    RunAllocAppRecord();
    ASSERT_TRUE(RunAllocEvalStack());
    ASSERT_TRUE(RunInitOpcodeTable());
    modeltest::AnswerBoxes(0);
    static const RunErrorBoxServices services{[](HITEM item, int) { BoxItems().push_back(item); }};
    RunSetErrorBoxServices(&services);
  }
  void TearDown() override {
    RunSetErrorBoxServices(nullptr);
    RunFreeOpcodeTable();
    RunFreeEvalStack();
    CompilerTest::TearDown();
    RunFreeAppRecord();
  }

  static std::string ReadSource(const std::string& relative) {
    std::ifstream in(testsupport::SourcePath(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Reads the application and makes it the edited one.
  WORD Open(const std::string& text) {
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    EXPECT_NE(r.outline, 0);
    OutlSetApplicationOutline(r.outline);
    return r.outline;
  }
  // Compiles; "" on success, else the first box's text with its item's line
  // ("text @ line").
  std::string Compile() {
    modeltest::Boxes().clear();
    BoxItems().clear();
    WORD work = 0;
    BOOL ok = CmpCompileApplication(&work);
    declarationsWereValid = work != 0;
    std::string box = modeltest::BoxCount() ? modeltest::Boxes()[0].text : std::string();
    for (size_t at; (at = box.find("\r\n")) != std::string::npos;) box.replace(at, 2, " ");
    if (!BoxItems().empty() && BoxItems()[0]) box += " @ " + LineOf(BoxItems()[0]);
    if (ok) return box.empty() ? "" : "compiled, but: " + box;
    return box.empty() ? std::string("failed: ") + CmpLastFailure() : box;
  }
  static HITEM Root() { return OutlCurrentHeader() ? tarn::get32(OutlCurrentHeader() + ohdr::hItemTop) : 0; }
  // The first item in outline order whose line (label and value) begins so.
  static HITEM Find(const std::string& line) {
    for (HITEM h = ItemFirstChild(Root()); h; h = ItemNextInTree(h))
      if (LineOf(h).rfind(line, 0) == 0) return h;
    return 0;
  }
  static std::string LineOf(HITEM h) {
    int n = 0;
    LPCSTR l = ItemGetLabelText(h, &n, nullptr, nullptr);
    std::string s = l && n > 0 ? std::string(l, static_cast<size_t>(n)) : std::string();
    int vn = 0;
    LPCSTR v = ItemGetValueText(h, ItemGetType(h), FALSE, &vn, nullptr);
    if (vn > 0) s += (s.empty() ? "" : " ") + std::string(v, static_cast<size_t>(vn));
    return s;
  }
  BOOL declarationsWereValid = FALSE;
};

// A 16-bit record of an item, and any record's bytes.
inline WORD Word(HITEM item, BYTE kind) {
  BYTE b[2] = {};
  ItemGetAttr(item, kind, b, 2);
  return tarn::get16(b);
}
inline std::vector<BYTE> Record(HITEM item, BYTE kind) {
  WORD len = 0;
  BYTE* p = ItemFindAttr(item, kind, &len);
  return p ? std::vector<BYTE>(p, p + len) : std::vector<BYTE>();
}

// An application in text form from indented lines: two blanks a level,
// "+" for an item with children added by the reader's rules.
inline std::string AppText(const std::string& body) {
  std::string out = ".head 0 +  Application Description: test\n.head 1 -  Outline Version - 4.0.22\n";
  std::istringstream in(body);
  std::string line;
  while (std::getline(in, line)) {
    size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    out += ".head " + std::to_string(indent / 2 + 1) + " +  " + line.substr(indent) + "\n";
  }
  return out;
}

}  // namespace cmptest
