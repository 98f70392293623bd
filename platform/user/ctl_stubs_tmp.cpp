#include "platform/user/ctl_common.h"
namespace tarn::user::ctl {
void register_scrollbar() {}
}
