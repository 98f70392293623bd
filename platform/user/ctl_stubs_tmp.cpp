#include "platform/user/ctl_common.h"
namespace tarn::user::ctl {
void register_edit() {}
void register_listbox() {}
void register_combobox() {}
void register_scrollbar() {}
}
