/*
 * Empty register functions: calling them registers no window class.
 */
#include "platform/user/ctl_common.h"
namespace tarn::user::ctl {
void register_listbox() {}
void register_combobox() {}
void register_scrollbar() {}
}
