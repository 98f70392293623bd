#include "shell/app/ole_notify.h"

#include "platform/oleobj/oleobj.h"
#include "windows/ole_objects.h"

namespace {
// State bit 4 (user value 4) marks an object that an outline item stores.
constexpr int kStateIndex = 4;
constexpr DWORD kItemObject = 4;
}

int MaiOleNotify(DWORD client, int code, DWORD object) {
  if (code < 0 || code > 3) return 1;
  if (KOOMGETLONG(object, kStateIndex) & kItemObject) return WndOleDesignNotify(client, code, object);
  return WndOleNotify(client, code, object);
}
