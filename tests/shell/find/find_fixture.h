// The sample application open as the current outline, a window manager
// with the standard controls, recorded message boxes, and the shell's
// services played by the test: an active view with a chosen root and an
// optional line editor (an edit control on the current item).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/run_state.h"
#include "model/item_labels.h"
#include "model/item_nav.h"
#include "model/marks.h"
#include "model/outline.h"
#include "model/outline_order.h"
#include "model/files/text_reader.h"
#include "model/value_text.h"
#include "platform/kernel/msgbox.h"
#include "platform/user/controls.h"
#include "platform/user/test_support.h"
#include "platform/user/user.h"
#include "shell/find/find.h"

namespace findtest {

struct Box {
  std::string text;
  UINT style;
};
inline std::vector<Box> boxes;

inline HITEM viewRoot = 0;
inline HWND editor = 0;
inline BOOL editorWritable = TRUE;
inline int repaints = 0;

inline HWND ActiveView() { return 1; }
inline HITEM ViewRoot(HWND) { return viewRoot; }
inline HWND LineEditor() { return editor; }
inline BOOL Writable() { return editorWritable; }
// The views' selection: into the editor when it is open on the item,
// else the model's current item.
inline BOOL SelectRange(HITEM item, WORD field, int position, int length) {
  if (editor && OutlIsCurrentItem(item, field)) {
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(position, position + length));
    return TRUE;
  }
  OutlSetCurrentItem(item, field);
  return TRUE;
}
inline void Repaint() { ++repaints; }
// Ending the line edit closes the editor.
inline BOOL EndLineEdit() {
  if (editor) DestroyWindow(editor);
  editor = 0;
  return TRUE;
}

inline const EdcFindServices kServices = {
    ActiveView, ViewRoot, nullptr, nullptr, LineEditor, Writable, nullptr, SelectRange, EndLineEdit, nullptr, nullptr,
    Repaint,
};

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarn::user::reset_for_tests();
    RegisterStandardControls();
    tarn::user::register_recording_class("Rec");
    frame_ = CreateWindow("Rec", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 400, 0, 0, 0, nullptr);
    boxes.clear();
    tarn::SetMessageBoxHandler([](HWND, const char* text, const char*, UINT style) {
      boxes.push_back({text ? text : "", style});
      return IDOK;
    });
    viewRoot = 0;
    editor = 0;
    editorWritable = TRUE;
    repaints = 0;
    RunState = RunStateRecord{};
    EdcSetFindServices(&kServices);
    ASSERT_TRUE(EdcDialogStateAlloc());
    EdcSetFindText("");
    EdcSetChangeText("");
    EdcSetStateWord(eds::CaseSensitive, 0);
    EdcResetSearch();
    std::ifstream in(std::string(std::getenv("TARN_SOURCE_DIR")) + "/samples/sample.apt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    TextReadResult r = TextFormRead(text.data(), static_cast<DWORD>(text.size()), TextReadOptions{});
    ASSERT_NE(r.outline, 0);
    outline_ = r.outline;
    OutlSetCurrentItem(0, 0);
  }
  void TearDown() override {
    if (hwndFindDialog) DestroyWindow(hwndFindDialog);
    if (hwndChangeDialog) DestroyWindow(hwndChangeDialog);
    EdcSetFindServices(nullptr);
    EdcDialogStateFree();
    OutlFreeAll();
    OutlMakeCurrent(0);
    tarn::SetMessageBoxHandler(nullptr);
    RunState = RunStateRecord{};
    tarn::user::reset_for_tests();
  }

  // The first item in outline order whose own value text is `text`.
  static HITEM Find(const std::string& text) {
    HITEM root = OutlCurrentHeader() ? *reinterpret_cast<const DWORD*>(OutlCurrentHeader()) : 0;
    for (HITEM h = root; h; h = ItemNextLine(h))
      if (Own(h) == text) return h;
    return 0;
  }
  static std::string Own(HITEM h) {
    int len = 0;
    LPCSTR t = ItemGetValueText(h, kEdcOwnText, FALSE, &len, nullptr);
    return t ? std::string(t, static_cast<size_t>(len)) : std::string();
  }
  static std::string Field(HITEM h, WORD field) {
    int len = 0;
    LPCSTR t = ItemDisplayText(h, field, FALSE, &len, nullptr);
    return t ? std::string(t, static_cast<size_t>(len)) : std::string();
  }
  // Every match of a plain search from the current state, as "text@pos"
  // ("#text@pos" for an attribute field), until the search reports its end.
  static std::vector<std::string> AllMatches(int limit = 50) {
    std::vector<std::string> found;
    while (static_cast<int>(found.size()) < limit && EdcFindNext(FALSE)) {
      std::string text = edcSearch.currentField == kEdcOwnText
                             ? Own(edcSearch.currentItem)
                             : "#" + Field(edcSearch.currentItem, edcSearch.currentField);
      found.push_back(text + "@" + std::to_string(EdcStateWord(eds::CurrentPosition)));
      EdcShowFound();
    }
    return found;
  }
  static void Search(const char* find, BOOL matchCase = FALSE) {
    EdcSetFindText(find);
    EdcSetStateWord(eds::CaseSensitive, matchCase ? 1 : 0);
    EdcResetSearch();
  }

  HWND frame_ = 0;
  WORD outline_ = 0;
};

}  // namespace findtest
