// Stand-ins for kernel services that the kernel library does not serve
// yet; each part compiles to nothing once the kernel's header is present.
#include "model/kernel_api.h"

#if !TARN_MODEL_KERNEL_RESOURCES

#include <cstdio>
#include <map>
#include <string>

namespace {
std::map<UINT, std::string>& strings() {
  static std::map<UINT, std::string> table;
  return table;
}
}  // namespace

namespace tarn {
void StandinSetString(UINT id, LPCSTR text) { strings()[id] = text; }
}  // namespace tarn

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  auto it = strings().find(id);
  if (it == strings().end() || size <= 0) return 0;
  int n = std::snprintf(buffer, size, "%s", it->second.c_str());
  return n < size ? n : size - 1;
}

#endif

