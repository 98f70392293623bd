#include "shell/app/ole_notify.h"

#include "designer/designer.h"
#include "platform/oleobj/oleobj.h"
#include "windows/windows.h"

namespace {
constexpr int kFormObjectKind = 4;
}

int MaiOleNotify(DWORD client, int code, DWORD object) {
  if (code < 0 || code > 3) return 1;
  if (KOOMOBJECTKIND(object) == kFormObjectKind) return FedOleNotify(client, code, object);
  return WndOleNotify(client, code, object);
}
