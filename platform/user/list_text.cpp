/*
 * Asks the control for the line's length, sizes a buffer by it and then fetches the text; a
 * negative index or a negative answer to either message gives an empty string.
 */
#include "platform/user/list_text.h"

#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace {

std::string LineText(HWND box, int index, UINT lengthMessage, UINT textMessage) {
  if (index < 0) return {};
  LRESULT length = SendMessage(box, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // A list without strings answers its 4-byte item data.
  std::string text(static_cast<size_t>(length < 4 ? 4 : length) + 1, '\0');
  if (SendMessage(box, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())) < 0) return {};
  // Cuts the text at its first NUL: a 2-character line comes out of a 5-byte buffer.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace

std::string ListBoxText(HWND list, int index) { return LineText(list, index, LB_GETTEXTLEN, LB_GETTEXT); }
std::string ComboBoxText(HWND combo, int index) { return LineText(combo, index, CB_GETLBTEXTLEN, CB_GETLBTEXT); }
