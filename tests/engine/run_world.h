// The least world of a run: an outline with an Application item whose
// statements are given as indented lines, hand-built code blocks, and two
// test handlers over unary Number opcodes (so blocks pass the check):
// TRACE logs its constant's digit, COUNT is true for the first n
// evaluations of its statement.
#pragma once

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/run_context.h"
#include "engine/return_slots.h"
#include "model/run_state.h"
#include "engine/tools_library.h"
#include "model/data_records.h"
#include "model/item_attr.h"
#include "model/item_nav.h"
#include "model/type_info.h"
#include "tests/engine/code_builder.h"
#include "tests/model/support/model_world.h"
#include "tests/model/support/tree_builder.h"

namespace enginetest {

constexpr BYTE OP_TRACE = OP_NEGATE;
constexpr BYTE OP_COUNT = OP_NOT;

inline std::string& Trace() {
  static std::string t;
  return t;
}
inline std::map<HITEM, int>& Counts() {
  static std::map<HITEM, int> c;
  return c;
}
inline int NumberOf(const BYTE* node) {
  int32_t v = 0;
  Tools().toLong(reinterpret_cast<const NUMBER*>(RunNodeValue(CmpNodeOperand(node, 0))), &v);
  return v;
}
inline void TraceHandler(const BYTE* node) {
  int v = NumberOf(node);
  Trace() += static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}
// A Return's value into the current level's Number slot.
inline void ReturnHandler(const BYTE* node) {
  std::memcpy(RunCurrentReturnSlots().number, RunNodeValue(CmpNodeOperand(node, 0)), 13);
}
inline void CountHandler(const BYTE* node) {
  int n = ++Counts()[RunState.currentStatement];
  Tools().fromLong(reinterpret_cast<NUMBER*>(RunNodeResult(node)), n <= NumberOf(node) ? 1 : 0);
}

class RunWorld : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_TRUE(RunAllocEvalStack());
    ASSERT_TRUE(RunInitOpcodeTable());
    RunSetOpcode(OP_TRACE, TraceHandler, 0, 0, 0, 0);
    RunSetOpcode(OP_COUNT, CountHandler, 0, 0, 0, 0);
    RunSetOpcode(OP_PUTRETURNNUM, ReturnHandler, 0, 0, 0, 0);
    Trace().clear();
    Counts().clear();
    OutlCreate(0, TRUE, FALSE);
    app = modeltest::AppendChild(modeltest::Root(), itype::Application);
  }
  void TearDown() override {
    RunFreeContextStack();
    RunMessageDepth = 0;
    RunFreeOpcodeTable();
    RunFreeEvalStack();
    ModelTest::TearDown();
  }

  static void Code(HITEM item, const std::vector<BYTE>& block) {
    ItemStoreAttr(item, DK_CODE, block.data(), static_cast<WORD>(block.size()));
  }
  static void Long(HITEM item, LONG v) { ItemStoreAttr(item, DK_LONG, &v, 4); }

  // Statements under parent, one a line, indented by two blanks a level:
  // "Call n" traces n; "If c", "Else If c", "While c" take a constant
  // condition or "count n"; "Select n"; "Case n"; "Default"; "Loop";
  // "Break" leaves the nearest Loop, While or Select; "Return".
  HITEM Statements(HITEM parent, const char* lines) {
    std::istringstream in(lines);
    std::string line;
    std::vector<HITEM> open{parent};
    while (std::getline(in, line)) {
      size_t indent = line.find_first_not_of(' ');
      if (indent == std::string::npos) continue;
      open.resize(indent / 2 + 1);
      std::string text = line.substr(indent);
      HITEM item = Add(open.back(), text, open);
      open.push_back(item);
    }
    return parent;
  }

  HITEM app = 0;

 private:
  static std::vector<BYTE> Condition(const std::string& c) {
    if (c.rfind("count ", 0) == 0) return Block(Op(OP_COUNT, {Num(c.substr(6).c_str())}));
    return Block(Num(c.c_str()));
  }
  HITEM Add(HITEM parent, const std::string& text, const std::vector<HITEM>& open) {
    auto arg = [&](const char* word) { return text.substr(std::string(word).size() + 1); };
    auto starts = [&](const char* word) { return text.rfind(word, 0) == 0; };
    HITEM item = 0;
    if (starts("Call")) {
      item = modeltest::AppendChild(parent, itype::FunctionCall);
      Code(item, Block(Op(OP_TRACE, {Num(arg("Call").c_str())}, 13)));
    } else if (starts("Else If")) {
      item = modeltest::AppendChild(parent, itype::ElseIfStmt);
      Code(item, Condition(arg("Else If")));
    } else if (starts("Else")) {
      item = modeltest::AppendChild(parent, itype::ElseStmt);
    } else if (starts("If")) {
      item = modeltest::AppendChild(parent, itype::IfStmt);
      Code(item, Condition(arg("If")));
    } else if (starts("While")) {
      item = modeltest::AppendChild(parent, itype::WhileStmt);
      Code(item, Condition(arg("While")));
    } else if (starts("Loop")) {
      item = modeltest::AppendChild(parent, itype::LoopStmt);
    } else if (starts("Select")) {
      item = modeltest::AppendChild(parent, itype::JumpStmt);
      Code(item, Block(Num(arg("Select").c_str())));
    } else if (starts("Case")) {
      item = modeltest::AppendChild(parent, itype::JumpCase);
      Long(item, std::stol(arg("Case")));
    } else if (starts("Default")) {
      item = modeltest::AppendChild(parent, itype::JumpDefault);
    } else if (starts("Break")) {
      item = modeltest::AppendChild(parent, itype::BreakStmt);
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        WORD t = ItemGetType(*it);
        if (t == itype::LoopStmt || t == itype::WhileStmt || t == itype::JumpStmt) {
          Long(item, static_cast<LONG>(*it));
          break;
        }
      }
    } else if (starts("Return")) {
      item = modeltest::AppendChild(parent, itype::ReturnStmt);
      if (text.size() > 6) Code(item, Block(Op(OP_PUTRETURNNUM, {Num(arg("Return").c_str())}, 13)));
    } else if (starts("On")) {
      item = modeltest::AppendChild(parent, itype::OnMessage);
      WORD msg = static_cast<WORD>(std::stoul(arg("On"), nullptr, 0));
      ItemStoreAttr(item, DK_INT, &msg, 2);
    } else {
      item = modeltest::AppendChild(parent, itype::OnMessage);  // a plain container
    }
    return item;
  }
};

}  // namespace enginetest
