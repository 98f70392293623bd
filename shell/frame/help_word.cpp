#include "shell/frame/help_word.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/kernel/bytes.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"
#include "platform/user/winhelp.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_record.h"
#include "model/marks.h"
#include "shell/frame/tool_window_handles.h"
#include "shell/loop/help.h"
#include "shell/views/outline_view.h"
#include "shell/views/view_state.h"

namespace {

constexpr const char* kTemplateHelpFile = "ot_tpl.hlp";

}  // namespace

// The output is emptied before the other checks, so a null text or an empty range leaves an empty
// string. In "Call Foo( x )" with start 5 and end 9, the scan takes "Foo(" and the result is
// "Foo"; just one trailing mark is dropped.
void OedHelpWordAt(LPCSTR text, int start, int end, LPSTR out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  int len = text ? static_cast<int>(std::strlen(text)) : 0;
  if (end > len) end = len;
  if (start < 0 || start >= end) return;
  int i = start;
  while (i < end && text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') ++i;
  std::string word(text + start, static_cast<size_t>(i - start));
  if (!word.empty() && (word.back() == '(' || word.back() == ':' || word.back() == ',')) word.pop_back();
  // Bounded by the caller's buffer, however long the word typed.
  size_t n = std::min(word.size(), static_cast<size_t>(size - 1));
  std::memcpy(out, word.data(), n);
  out[n] = 0;
}

void OedHelpOnCurrentWord() {
  // The docked Options Box holding the focus answers with its own help.
  HWND focus = GetFocus();
  if (OedIsToolWindowShown(hwndOptionsBox) && focus && (focus == hwndOptionsBox || IsChild(hwndOptionsBox, focus))) {
    SendMessage(hwndOptionsBox, kMaiHelpMessage, 0, 0);
    return;
  }
  if (inPlaceEdit && IsWindow(inPlaceEdit)) {
    DWORD sel = static_cast<DWORD>(SendMessage(inPlaceEdit, EM_GETSEL, 0, 0));
    int start = LOWORD(sel), end = HIWORD(sel);
    if (start != end) {
      int len = GetWindowTextLength(inPlaceEdit);
      std::string text(static_cast<size_t>(len) + 1, '\0');
      GetWindowText(inPlaceEdit, text.data(), len + 1);
      // The record: its size, the key table 'L', the phrase ending inside it.
      BYTE record[kMultiKeyRecordBytes] = {};
      tarn::put16(record, kMultiKeyRecordBytes);
      record[2] = 'L';
      OedHelpWordAt(text.c_str(), start, end, reinterpret_cast<char*>(record + 3), kMultiKeyRecordBytes - 3);
      MAIWINHELP(HELP_MULTIKEY, reinterpret_cast<LPARAM>(record));
      return;
    }
  }
  // A template item has its page, by its type, in the template help file.
  HITEM root = OedOutlineRoot();
  HITEM first = root ? ItemNextMarked(root) : 0;
  if (first && ItemTypeIsTemplate(ItemGetType(first))) {
    HWND frame = hwndMDIClient ? GetParent(hwndMDIClient) : 0;
    WinHelp(frame, kTemplateHelpFile, HELP_CONTEXT, ItemGetType(first));
    return;
  }
  MAIWINHELP(HELP_CONTENTS, 0);
}
