// Small outlines compiled to code blocks and run by the engine. An outline
// is given as lines "scope class type declaration": scope 0 is the global
// scope; 7 and 8 are forms, 9 a function of form 7, 5 a function of the
// application (each a real item of one outline); objects of a form (types
// below 30) go into its contents with control id 100 + their number.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/code_emission.h"
#include "compiler/item_scope.h"
#include "compiler/compile_scopes.h"
#include "compiler/compiler.h"
#include "compiler/expression_check.h"
#include "compiler/language_tables.h"
#include "compiler/parse_tree.h"
#include "compiler/symbol_table.h"
#include "compiler_world.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/registers.h"
#include "model/run_state.h"
#include "model/edit_state.h"
#include "model/grammar/data_kinds.h"
#include "model/item_attr.h"
#include "model/item_common.h"
#include "model/outline_header.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "tests/model/support/tree_builder.h"

namespace cmptest {

constexpr WORD kNumberVar = 172, kStringVar = 206, kDateTimeVar = 58, kBooleanVar = 37, kWindowVar = 234;

class OutlineCompileTest : public CompilerTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CmpLoadLanguageTables(0)); }
  void SetUp() override {
    CompilerTest::SetUp();
    ASSERT_TRUE(RunAllocEvalStack());
    ASSERT_TRUE(RunInitOpcodeTable());
    RunState.quietEvaluation = TRUE;
    for (auto& a : areas_) {
      a.handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2048);
      a.far = GlobalLockFar(a.handle);
    }
    RunRegs = EngineRegisters{};
    RunRegs.globals = areas_[0].far;
    RunRegs.locals = areas_[1].far;
    RunRegs.params = areas_[2].far;
    RunRegs.formData = areas_[3].far;
    CmpClearConstantValues();
    cmpContext = CmpItemContext{};
    ASSERT_TRUE(EditStateCreate());
    BuildOutline();
  }
  void TearDown() override {
    RunRegs = EngineRegisters{};
    for (auto& a : areas_) {
      GlobalUnlock(a.handle);
      GlobalFree(a.handle);
    }
    RunFreeOpcodeTable();
    RunFreeEvalStack();
    RunState.quietEvaluation = FALSE;
    cmpContext = CmpItemContext{};
    cmpCurrentItem = 0;
    EditStateFree();
    CompilerTest::TearDown();
  }

  HITEM Text(HITEM parent, WORD type, const std::string& text) {
    HITEM h = modeltest::AppendChild(parent, type);
    ItemStoreAttr(h, DK_TEXT, text.c_str(), static_cast<WORD>(text.size() + 1));
    return h;
  }
  void BuildOutline() {
    OutlCreate(0, TRUE, FALSE);
    app_ = modeltest::AppendInOwnSegment(modeltest::Root(), itype::Application);
    tarn::put32(OutlCurrentHeader() + ohdr::ApplicationItem, app_);
    globals_ = modeltest::AppendChild(app_, itype::Globals);
    HITEM formA = Text(app_, 1, "frmA");
    HITEM formB = Text(app_, 1, "frmB");
    scopes_ = {{0, 0}, {7, formA}, {8, formB}};
    contents_[formA] = modeltest::AppendChild(formA, itype::FormContents);
    contents_[formB] = modeltest::AppendChild(formB, itype::FormContents);
    scopes_[9] = Text(formA, 135, "fnA");
    scopes_[5] = Text(globals_, 135, "fnGlobal");
  }
  HITEM Scope(unsigned n) { return scopes_.at(n); }

  // Declares the outline: "scope class type text"; "const" as the type
  // declares a Number constant whose value expression is evaluated.
  void Declare(const char* outline) {
    WORD globals = 0;
    ASSERT_TRUE(CmpSymbolsBegin(&globals));
    sizes_[0] = globals;
    std::istringstream in(outline);
    std::string line;
    std::vector<std::pair<HITEM, std::string>> constants;
    // The forms and functions are names of the global scope.
    for (auto [n, item] : scopes_) {
      if (!item) continue;
      SymbolInfo s;
      s.item = item;
      s.itemType = ItemGetType(item);
      s.owner = n == 9 ? Scope(7) : 0;
      s.flags = n == 9 ? kSymWindow : kSymGlobal;
      ASSERT_EQ(0u, CmpDeclareName(n == 7 ? "frmA" : n == 8 ? "frmB" : n == 9 ? "fnA" : "fnGlobal", s, FALSE));
    }
    while (std::getline(in, line)) {
      std::istringstream l(line);
      unsigned scope = 0, cls = 0;
      std::string type;
      if (!(l >> scope >> cls >> type)) continue;
      std::string text;
      std::getline(l, text);
      text.erase(0, text.find_first_not_of(' '));
      SymbolInfo s;
      BOOL constant = type == "const";
      s.itemType = constant ? kNumberVar : static_cast<WORD>(std::stoi(type));
      HITEM owner = Scope(scope);
      HITEM parent = owner ? owner : globals_;
      if (s.itemType < 30 && contents_.count(owner)) parent = contents_[owner];
      s.item = Text(parent, s.itemType, text);
      if (s.itemType < 30) {
        WORD id = static_cast<WORD>(100 + ++objects_);
        ItemStoreAttr(s.item, DK_DLGITEM, &id, 2);
      }
      s.owner = owner;
      s.flags = static_cast<WORD>(cls);
      int area = AreaOf(cls);
      s.value = sizes_[area];
      sizes_[area] = static_cast<WORD>(sizes_[area] + CmpValueSizeOfType(s.itemType));
      ASSERT_EQ(0u, CmpDeclareName(text.c_str(), s, constant)) << line;
      char name[65];
      BOOL array = FALSE;
      CmpParseDeclaration(text.c_str(), FALSE, name, &array);
      offsets_[std::string(name) + "@" + std::to_string(scope)] = {area, s.value};
      items_[std::string(name) + "@" + std::to_string(scope)] = s.item;
      if (constant) constants.push_back({s.item, text.substr(text.find('=') + 1)});
    }
    for (auto& [name, info] : extraNames_) ASSERT_EQ(0u, CmpDeclareName(name.c_str(), info, FALSE)) << name;
    ASSERT_TRUE(CmpSymbolsPack());
    // Constants in declaration order, each from the ones before it.
    for (auto& [item, value] : constants) {
      std::vector<BYTE> block;
      ASSERT_EQ(0u, Compile(value.c_str(), {}, &block)) << value;
      BYTE v[13];
      WORD size = 13;
      ASSERT_TRUE(CmpEvalConstExpr(block.data(), static_cast<DWORD>(block.size()), kValueNumber, v, &size));
      CmpSetConstantValue(item, v, 13);
    }
  }
  static int AreaOf(unsigned cls) { return cls == kSymLocal ? 1 : cls == kSymParameter ? 2 : cls == kSymWindow ? 3 : 0; }
  HITEM Item(const char* name, int scope) { return items_.at(std::string(name) + "@" + std::to_string(scope)); }

  // The statement's scopes (numbers as in the outline) make its context:
  // the innermost form is the current window.
  void EnterContext(const std::vector<unsigned>& scopes) {
    std::vector<HITEM> items;
    cmpContext = CmpItemContext{};
    cmpCurrentItem = 0;
    for (unsigned n : scopes) {
      items.push_back(Scope(n));
      if (n == 7 || n == 8) cmpContext.form = cmpContext.object = Scope(n);
      cmpCurrentItem = cmpContext.statement = Scope(n);
    }
    CmpEnterScopes(items.data(), static_cast<int>(items.size()));
  }

  enum Start { kExpression, kCondition, kSet, kCall };
  // 0 and the block, or the error id.
  UINT Compile(const char* text, std::vector<unsigned> scopes, std::vector<BYTE>* block, Start start = kExpression) {
    UINT id = static_cast<UINT>(RunGuarded([&] {
      EnterContext(scopes);
      switch (start) {
        case kExpression: CmpParseAs288(text); break;
        case kCondition: CmpParseAs288b(text); break;
        case kSet: CmpParseAs290(text); break;
        case kCall: CmpParseAs287(text); break;
      }
      CmpCheckTree(start == kCondition);
      HGLOBAL h = CmpEmitCode();
      if (!h) RunThrow(3019);
      LPBYTE base = CmpTreeBase();
      block->assign(base, base + tarn::get16(base + 3));
    }));
    return id;
  }

  void SetNum(const char* name, int scope, const char* text) {
    NUMBER n;
    NumFromText(&n, text);
    std::memcpy(Var(name, scope), n.b, 13);
  }
  void SetStr(const char* name, int scope, const std::string& s) {
    HSTRING h = HstrCreate(static_cast<DWORD>(s.size() + 1));
    HstrAssign(h, s.c_str(), static_cast<DWORD>(s.size() + 1));
    HstrAddRef(h);  // the variable holds one reference
    tarn::put32(Var(name, scope), h);
  }
  BYTE* Var(const char* name, int scope) {
    auto [area, offset] = offsets_.at(std::string(name) + "@" + std::to_string(scope));
    return static_cast<BYTE*>(FarResolve(FarAdd(areas_[area].far, offset), 13));
  }
  std::string NumText(const BYTE* v) {
    NUMBER n;
    std::memcpy(n.b, v, 13);
    if (NumIsNull(&n)) return "NULL";
    char buf[64];
    NumToText(&n, buf, sizeof buf);
    return buf;
  }

  // Runs a compiled block in a fresh frame (its String slots hold the
  // empty string); 0 or the code thrown.
  int Exec(const std::vector<BYTE>& block) {
    std::memset(GlobalLock(RunEvalStack), 0, kEvalStackBytes);
    GlobalUnlock(RunEvalStack);
    return RunGuarded([&] { RunExecCode(block.data(), static_cast<DWORD>(block.size()), FALSE); });
  }

  // The value as text: Numbers as numbers, Strings quoted, or "!id".
  std::string Run(const char* text, std::vector<unsigned> scopes = {}) {
    std::vector<BYTE> block;
    if (UINT id = Compile(text, scopes, &block)) return "!" + std::to_string(id);
    if (int thrown = Exec(block)) return "thrown " + std::to_string(thrown);
    const BYTE* v = RunRootValue(block.data());
    if (rootKind_ == kValueString) {
      DWORD len = 0;
      LPSTR p = HstrLock(tarn::get32(v), &len);
      std::string s = p && len ? std::string(p, len - 1) : std::string();
      HstrUnlock(tarn::get32(v));
      return "'" + s + "'";
    }
    return NumText(v);
  }

  // The emitted tree as text: OPCODE/flags(operand, ...); a constant leaf
  // as k and its first word (bare under the nodes whose leaves are item
  // handles or symbol numbers); an empty slot as -.
  static std::string Shape(const std::vector<BYTE>& b, WORD at = 0, bool bare = false) {
    if (!at) at = tarn::get16(&b[1]);
    const BYTE* node = &b[at];
    if (!node[2]) return bare ? "k" : "k" + std::to_string(tarn::get16(&b[tarn::get16(node)]));
    int n = node[4];
    char flags[8];
    std::snprintf(flags, sizeof flags, "%X", node[3]);
    std::string name = RunOpcodeName(node[2]);
    std::string s = name + "/" + flags;
    if (!n) return s;
    bool items = name == "GETHITEMHND" || name == "INTFUN" || name == "INTFUNSETIND" || name == "EXTFUN" || name == "GETHITEM" || name == "GETITEMVIASYMANDHWND" ||
                 name == "CHECKWINDOWHITEM" || name == "GETPARENTHWNDBYHITEM";
    s += "(";
    for (int i = 0; i < n; ++i) {
      WORD o = i == 0 ? static_cast<WORD>(at + 5 + 2 * (n - 1)) : tarn::get16(node + 5 + 2 * (i - 1));
      s += (i ? "," : "") + (o ? Shape(b, o, items) : std::string("-"));
    }
    return s + ")";
  }
  // "@name.scope" in a text becomes the variable's offset, "#n" the first
  // word of the Number n.
  std::string Expand(std::string text) {
    for (size_t at; (at = text.find('#')) != std::string::npos;) {
      size_t end = text.find_first_not_of("0123456789", at + 1);
      NUMBER n;
      NumFromText(&n, text.substr(at + 1, end - at - 1).c_str());
      text.replace(at, end - at, std::to_string(tarn::get16(n.b)));
    }
    for (size_t at; (at = text.find('@')) != std::string::npos;) {
      size_t dot = text.find('.', at);
      size_t end = text.find_first_not_of("0123456789", dot + 1);
      std::string name = text.substr(at + 1, dot - at - 1);
      int scope = std::stoi(text.substr(dot + 1, end - dot - 1));
      text.replace(at, end - at, std::to_string(offsets_.at(name + "@" + std::to_string(scope)).second));
    }
    return text;
  }
  std::string ShapeOf(const char* text, std::vector<unsigned> scopes = {}, Start start = kExpression) {
    std::vector<BYTE> block;
    if (UINT id = Compile(text, scopes, &block, start)) return "!" + std::to_string(id);
    return Shape(block);
  }

  // The root code node's opcode and flag byte.
  static BYTE RootOpcode(const std::vector<BYTE>& b) { return b[tarn::get16(&b[1]) + 2]; }
  static BYTE RootFlags(const std::vector<BYTE>& b) { return b[tarn::get16(&b[1]) + 3]; }

  struct Area {
    HGLOBAL handle = 0;
    FARADDR far = 0;
  } areas_[4];
  WORD sizes_[4] = {};
  std::map<std::string, std::pair<int, DWORD>> offsets_;
  std::map<std::string, HITEM> items_;
  std::map<unsigned, HITEM> scopes_;
  std::map<HITEM, HITEM> contents_;
  std::vector<std::pair<std::string, SymbolInfo>> extraNames_;  // declared with the outline
  HITEM app_ = 0, globals_ = 0;
  int objects_ = 0;
  BYTE rootKind_ = kValueNumber;
};

}  // namespace cmptest
