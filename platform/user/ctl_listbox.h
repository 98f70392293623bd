// The list box between the controls that hold one: the combo box drives its
// list through these.
#pragma once

#include "platform/kernel/wintypes.h"

#include <string>
#include <vector>

namespace tarn::user::ctl {

// What a combo box's list tells the combo box when the button comes up on
// it: the choice is made.
constexpr int kListChoiceDone = 0x7FFF;

LRESULT listbox_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// A list of a combo box: notifications go to the combo box, owner-draw
// messages to the combo box's parent with ODT_COMBOBOX, and a click ends
// the choice.
void listbox_set_combo(HWND list, HWND combo);
// Names for LB_DIR: files matching the DOS-style pattern with the
// attributes, then directories as "[name]" and drives as "[-x-]".
std::vector<std::string> directory_listing(const char* pattern_text, UINT attrs);

}  // namespace tarn::user::ctl
