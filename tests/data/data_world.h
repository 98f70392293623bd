// The least world of a data access test: a started client on private
// folders, the language tables and a symbol table with the application's
// global variables (and the system variables after them) in one block that
// the engine's registers name, so that bind and INTO variables are reached
// through the engine's addressing as in a run.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "compiler/compile_scopes.h"
#include "compiler/language_tables.h"
#include "compiler/symbol_table.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "engine/evaluator.h"
#include "engine/opcode_table.h"
#include "engine/registers.h"
#include "model/run_state.h"
#include "model/outline.h"
#include "model/string_handles.h"
#include "platform/dbclient/dbapiw.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/kernel/global_memory.h"
#include "platform/numlib/number.h"
#include "sqlite_fixture.h"
#include "tests/compiler/compiler_world.h"

namespace datatest {

constexpr WORD kNumberVar = 172, kStringVar = 206, kDateTimeVar = 58, kBooleanVar = 37, kLongStringVar = 154;

// The answers the error path got from the "application": what TVM_SqlError
// returned, and the errors it saw.
struct SqlErrorSeen {
  WPARAM handle;
  SHORT code;
  WORD position;
};

class DataTest : public cmptest::CompilerTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(CmpLoadLanguageTables(0)); }

  void SetUp() override {
    CompilerTest::SetUp();
    // A running application's strings: attached to its outline, so that
    // long ones can be made.
    OutlCreate(0, TRUE, FALSE);
    ASSERT_TRUE(HstrAttachSegments());
    ASSERT_TRUE(RunAllocEvalStack());
    ASSERT_TRUE(RunInitOpcodeTable());
    globals_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8192);
    RunRegs = EngineRegisters{};
    RunRegs.globals = GlobalLockFar(globals_);
    RunState.running = TRUE;
    ASSERT_EQ(tarn::dbclient::DbwStartup(nullptr), 0);
    ASSERT_TRUE(DbCursorTableCreate());
    seen_.clear();
    answer_ = kDbNoAnswer;
    onSqlError_ = nullptr;
    current_ = this;
    DbErrorPathServices s{};
    s.sendToActions = [](UINT message, WPARAM w, LPARAM l) -> LRESULT {
      EXPECT_EQ(message, kTvmSqlError);
      current_->seen_.push_back({w, static_cast<SHORT>(LOWORD(static_cast<DWORD>(l))), HIWORD(static_cast<DWORD>(l))});
      if (current_->onSqlError_) current_->onSqlError_(static_cast<WORD>(w));
      return current_->answer_;
    };
    s.dialog = [](WORD) -> LONG {
      ++current_->dialogs_;
      return 0;
    };
    DbSetErrorPathServices(&s);
    modeltest::AnswerBoxes(IDNO);  // the fatal boxes' No: the test goes on
  }
  void TearDown() override {
    DbCloseAll();
    DbCursorTableFree();
    DbSetErrorPathServices(nullptr);
    tarn::dbclient::DbwShutdown();
    RunState = RunStateRecord{};
    RunRegs = EngineRegisters{};
    GlobalUnlock(globals_);
    GlobalFree(globals_);
    CmpSymbolsClear();
    RunFreeOpcodeTable();
    RunFreeEvalStack();
    CompilerTest::TearDown();
  }

  // Declares the application's globals: "type name" per entry; a name
  // ending in "[]" is an array, whose variable holds its id.
  void Declare(std::vector<std::pair<WORD, std::string>> vars) {
    WORD size = 0;
    ASSERT_TRUE(CmpSymbolsBegin(&size));
    HITEM item = 5000;
    for (auto& [type, name] : vars) {
      SymbolInfo s;
      s.item = ++item;
      s.owner = 0;
      s.flags = kSymGlobal;
      s.itemType = type;
      s.value = size;
      bool array = name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0;
      if (array) {
        name.resize(name.size() - 2);
        s.flags |= kSymArray;
      }
      size = static_cast<WORD>(size + (array ? 2 : CmpValueSizeOfType(type)));
      ASSERT_EQ(0u, CmpDeclareName(name.c_str(), s, FALSE)) << name;
    }
    ASSERT_LT(size, 8192);
    ASSERT_TRUE(CmpSymbolsPack());
  }

  BYTE* Var(const char* name) {
    SymbolInfo s;
    EXPECT_TRUE(CmpLookupName(name, &s)) << name;
    return static_cast<BYTE*>(FarResolve(FarAdd(RunRegs.globals, static_cast<LONG>(s.value)), 13));
  }
  void SetNum(const char* name, const char* text) {
    NUMBER n;
    if (text) NumFromText(&n, text);
    else NumSetNull(&n);
    std::memcpy(Var(name), n.b, 13);
  }
  std::string Num(const char* name) {
    NUMBER n;
    std::memcpy(n.b, Var(name), 13);
    if (NumIsNull(&n)) return "NULL";
    char text[64];
    NumToText(&n, text, sizeof text);
    return text;
  }
  void SetStr(const char* name, const std::string& s) {
    BYTE* slot = Var(name);
    if (HSTRING old = tarn::get32(slot)) HstrRelease(old);
    HSTRING h = 0;
    if (!s.empty()) {
      h = HstrCreate(static_cast<DWORD>(s.size() + 1));
      HstrAssign(h, s.c_str(), static_cast<DWORD>(s.size() + 1));
      HstrAddRef(h);
    }
    tarn::put32(slot, h);
  }
  std::string Str(const char* name) {
    HSTRING h = tarn::get32(Var(name));
    if (!h) return "";
    DWORD length = 0;
    LPSTR p = HstrLock(h, &length);
    std::string s = p ? p : "";
    HstrUnlock(h);
    return s;
  }
  // The connect variables name a database (and a login).
  void UseDatabase(const std::string& database, const std::string& user = "", const std::string& password = "") {
    SetStr("SqlDatabase", database);
    SetStr("SqlUser", user);
    SetStr("SqlPassword", password);
  }
  int FatalBoxes(const char* text) {
    int n = 0;
    for (const auto& b : modeltest::Boxes())
      if (b.text.find(text) != std::string::npos) ++n;
    return n;
  }

  tarn::dbclient::testing::TempDirs dirs_;
  HGLOBAL globals_ = 0;
  std::vector<SqlErrorSeen> seen_;
  LONG answer_ = kDbNoAnswer;
  // What the application's TVM_SqlError actions do with the failing handle.
  std::function<void(WORD)> onSqlError_;
  int dialogs_ = 0;
  static inline DataTest* current_ = nullptr;
};

}  // namespace datatest
