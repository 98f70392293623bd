// Headless table windows driven by their messages: a parent that records
// the owner notifications, and a table made from a creation record.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/module.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/test_support.h"
#include "table/table_window.h"
#include "table/tbl_instance.h"
#include "windows/tbl_messages.h"

struct Notice {
  WORD code;
  int id;
};

// Each test gets a fresh owner window and an empty notification list; the table itself exists only
// once the test calls Make or MakeFrom.
class TableTest : public ::testing::Test {
 protected:
  // Static because the captureless handler set in SetUp cannot reach the fixture; it points at the
  // running test's list.
  static inline std::vector<Notice>* notices = nullptr;

  void SetUp() override {
    tarn::user::reset_for_tests();
    RegisterControlsLibrary();
    notices = &received;
    tarn::user::register_recording_class("Owner");
    tarn::user::set_class_handler("Owner", [](HWND, UINT msg, WPARAM wp, LPARAM lp, bool& handled) -> LRESULT {
      // The notification code travels in the high word of lParam: 1792 to 1832 are recorded and
      // answered 0, while 1833 is left unhandled.
      if (msg == WM_COMMAND && HIWORD(lp) >= 1792 && HIWORD(lp) <= 1832) {
        notices->push_back({static_cast<WORD>(HIWORD(lp)), static_cast<short>(wp)});
        return 0;
      }
      handled = false;
      return 0;
    });
    ASSERT_TRUE(TblRegisterTableClasses(tarn::ProgramInstance()));
    owner = CreateWindow("Owner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr);
    ASSERT_TRUE(owner);
  }
  void TearDown() override {
    // The reset comes before the pointer is cleared, so a notification sent during it still has a
    // list to go to.
    tarn::user::reset_for_tests();
    notices = nullptr;
  }

  // A child table of n text columns named "C0".. of width 50.
  HWND Make(int n, WORD flagsA = TCR_Live, WORD rowSetSize = 0, WORD flagsB = 0) {
    titles.clear();
    columns.clear();
    // All titles are stored before any c_str() is taken, since a growing vector moves its strings
    // and would leave d.title dangling.
    for (int i = 0; i < n; ++i) titles.push_back("C" + std::to_string(i));
    for (int i = 0; i < n; ++i) {
      TblColumnDescriptor d{};
      d.width = 50;
      d.maxLength = 40;
      d.flags = COL_Visible | COL_Editable;
      d.title = titles[i].c_str();
      columns.push_back(d);
    }
    record = TblCreateRecord{};
    record.columnCount = static_cast<WORD>(n);
    record.rowSetSize = rowSetSize;
    record.viewKind = TBL_ViewColumns;
    record.flagsA = flagsA;
    record.flagsB = flagsB;
    record.rowHeaderColumn = 0xFFFF;
    // Taken after the last push_back, which could have moved the array.
    record.columns = columns.data();
    return MakeFrom(&record);
  }
  HWND MakeFrom(const TblCreateRecord* r) {
    table = CreateWindow(TBL_ChildTableClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, owner,
                         static_cast<HMENU>(7), tarn::ProgramInstance(), const_cast<TblCreateRecord*>(r));
    return table;
  }

  LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(table, msg, wp, lp); }
  // Makes a row the context row with data and writes a cell.
  void Put(short row, WORD column, const char* text) {
    // The row goes first because TBL_SetCellText names only a column. A failed assertion leaves
    // Put, but the calling test runs on.
    ASSERT_TRUE(Send(TBL_SetContextRowFetched, 0, static_cast<WORD>(row)));
    ASSERT_TRUE(Send(TBL_SetCellText, column, reinterpret_cast<LPARAM>(text)));
  }
  std::string Get(short row, WORD column) {
    // Zeroed, so a request that writes nothing reads as "", just like an empty cell.
    char buf[64] = {};
    TblCellBuffer rec{row, column, buf, sizeof buf};
    Send(TBL_GetRowCellText, 0, reinterpret_cast<LPARAM>(&rec));
    return buf;
  }
  std::vector<WORD> Codes() const {
    std::vector<WORD> v;
    for (const Notice& n : received) v.push_back(n.code);
    return v;
  }
  // Counts from the start of the test, across every table it makes.
  int Count(WORD code) const {
    int c = 0;
    for (const Notice& n : received) c += n.code == code;
    return c;
  }

  HWND owner = 0, table = 0;
  std::vector<Notice> received;
  std::vector<std::string> titles;
  std::vector<TblColumnDescriptor> columns;
  TblCreateRecord record{};
};
