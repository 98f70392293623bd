// A running application's form on the headless screen with data fields
// made directly from their classes: the type, data type and format words
// the window layer keeps, and the engine's field conversions over them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builtins/contract.h"
#include "builtins/fmt_builtins.h"
#include "engine/formats.h"
#include "model/run_state.h"
#include "model/string_handles.h"
#include "platform/ctrls/kctrl.h"
#include "platform/kernel/msgbox.h"
#include "platform/numlib/number.h"
#include "platform/user/test_support.h"
#include "windows/field_formats.h"
#include "windows/host_callbacks.h"
#include "windows/lib_startup.h"
#include "windows/prop_block.h"
#include "tests/windows/library_fixture.h"

// Texts, strings and Numbers of the tests.
inline std::string Text(HWND w) {
  char b[1024] = {};
  GetWindowText(w, b, sizeof b);
  return b;
}
inline std::string Str(HSTRING h) {
  DWORD n = 0;
  LPSTR p = h ? HstrLock(h, &n) : nullptr;
  std::string s = p && n ? std::string(p) : std::string();
  if (h) HstrUnlock(h);
  return s;
}
inline NUMBER Num(const char* text) {
  NUMBER n;
  if (!*text) NumSetNull(&n);
  else EXPECT_EQ(NumFromText(&n, text), NUM_OK) << text;
  return n;
}
inline std::string NumText(const BYTE* b) {
  NUMBER n;
  std::memcpy(n.b, b, NUMBER_SIZE);
  char out[64] = {};
  NumToText(&n, out, sizeof out);
  return out;
}
inline bool Edited(HWND w) { return (WndGetPropWord(w, WND_FIX_OBJECT_FLAGS) & WND_OF_EDITED) != 0; }
inline void SetEdited(HWND w, bool on) {
  WORD f = WndGetPropWord(w, WND_FIX_OBJECT_FLAGS) & ~WND_OF_EDITED;
  WndSetPropWord(w, WND_FIX_OBJECT_FLAGS, on ? (f | WND_OF_EDITED) : f);
}

class FieldBuiltinsTest : public WindowLibraryTest {
 protected:
  void SetUp() override {
    WindowLibraryTest::SetUp();
    RunState.running = TRUE;
    LibInstallFormatServices();
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text ? text : "");
      return tarn::DefaultMessageBoxAnswer(type);
    });
    WndCreateParams p{1, WND_CREATE_USER};
    form = CreateWindow("Tarn:Form", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, 0, 0, 0, &p);
    ASSERT_TRUE(form);
  }
  void TearDown() override {
    tarn::SetMessageBoxHandler(nullptr);
    FmtSetWindowServices(nullptr);
    RunState = RunStateRecord{};
    WindowLibraryTest::TearDown();
    HstrFreeSegments();
  }

  // A control of an item type on the form, with a data type (word 18).
  HWND Add(WORD type, WORD dataType, int id, DWORD style = 0) {
    static const char* const kClasses[] = {"",          "",           "",           "",           "Tarn:Text",
                                           "Tarn:Multi", "Tarn:Push", "Tarn:Radio", "Tarn:Check"};
    const char* cls = type == 15 ? "Tarn:ComboBox" : type == 21 ? "Tarn:SpinField" : type == 10 ? "Tarn:HScrl"
                      : kClasses[type];
    WndCreateParams p{type, WND_CREATE_USER};
    HWND w = CreateWindow(cls, "", WS_CHILD | WS_VISIBLE | style, 10, 10 + id * 2, 120, 24, form,
                          static_cast<HMENU>(id), 0, &p);
    EXPECT_TRUE(w) << cls;
    if (dataType) WndSetPropWordAt(w, WND_EXT_DATA_TYPE, dataType);
    WndSetPropWordAt(w, WND_EXT_MAX_LENGTH, 0xFFFF);
    return w;
  }
  HWND Field(WORD dataType, int id = 100) { return Add(4, dataType, id); }

  HWND form = 0;
  std::vector<std::string> boxes;
};

// The same over an application's form whose fields come from their items
// (tests/builtins/apps/fields.apt), as the engine's conversions need.
#include "model/formats.h"
#include "model/window_maps.h"
#include "tests/windows/app_fixture.h"

class FieldAppTest : public wintest::AppWindowsTest {
 protected:
  void SetUp() override {
    wintest::AppWindowsTest::SetUp();
    RunState.running = TRUE;
    LibInstallFormatServices();
    tarn::SetMessageBoxHandler([this](HWND, const char* text, const char*, UINT type) {
      boxes.push_back(text ? text : "");
      return tarn::DefaultMessageBoxAnswer(type);
    });
    Open("tests/builtins/apps/fields.apt");
    ASSERT_TRUE(OutlFormatPoolStart());
    form = Build(Find("Form Window:", "frmFields"), TRUE);
    ASSERT_TRUE(form);
    // Uncompiled items have no control ids: the compiler would give these.
    WORD id = 100;
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) SetWindowWord(c, GWW_ID, id++);
  }
  void TearDown() override {
    OutlFormatPoolEnd();
    tarn::SetMessageBoxHandler(nullptr);
    FmtSetWindowServices(nullptr);
    RunState = RunStateRecord{};
    wintest::AppWindowsTest::TearDown();
    HstrFreeSegments();
  }
  // The run-time window of a field item of the form.
  HWND Child(const char* label, const char* name) {
    HITEM item = Find(label, name);
    for (HWND c = GetWindow(form, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (WndGetPropLongAt(c, WND_EXT_ITEM) == item) return c;
    ADD_FAILURE() << name;
    return 0;
  }
  HWND Field(const char* name) { return Child("Data Field:", name); }

  HWND form = 0;
  std::vector<std::string> boxes;
};
