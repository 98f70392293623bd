// Pictures: counted handles that own their bitmap or icon.
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/vbx/vbx.h"

namespace tarn::vbx {
namespace {

struct Picture {
  WORD type;
  HANDLE object;
  // PictureCreate starts this at 1. The release that brings it to 0 destroys the object and drops
  // the entry.
  int refs;
};
std::map<WORD, Picture> g_pictures;
WORD g_next = 1;

}  // namespace

WORD PictureCreate(WORD type, HANDLE object) {
  if ((type != VBX_PIC_BITMAP && type != VBX_PIC_ICON) || !object) return 0;
  // A freed handle comes back only after every other one was given out.
  for (int tries = 0; tries < 0xFFFE; ++tries) {
    WORD h = g_next;
    // After 0xFFFE the counter goes back to 1, so 0 is never given out and can stand for failure.
    g_next = g_next >= 0xFFFE ? 1 : g_next + 1;
    if (!g_pictures.count(h)) {
      g_pictures[h] = {type, object, 1};
      return h;
    }
  }
  // Reached only when all 0xFFFE handles are live. No entry was made, so the object is still the
  // caller's to free.
  return 0;
}

void PictureAddRef(WORD picture) {
  auto it = g_pictures.find(picture);
  if (it != g_pictures.end()) ++it->second.refs;
}

void PictureRelease(WORD picture) {
  auto it = g_pictures.find(picture);
  // Unknown handles are ignored. With refs at 2, the first release leaves 1 and returns; the
  // second reaches 0 and goes on.
  if (it == g_pictures.end() || --it->second.refs > 0) return;
  if (it->second.type == VBX_PIC_ICON) DestroyIcon(static_cast<HICON>(it->second.object));
  else DeleteObject(static_cast<HGDIOBJ>(it->second.object));
  g_pictures.erase(it);
}

WORD PictureType(WORD picture) {
  auto it = g_pictures.find(picture);
  return it == g_pictures.end() ? VBX_PIC_NONE : it->second.type;
}

HANDLE PictureObject(WORD picture) {
  auto it = g_pictures.find(picture);
  return it == g_pictures.end() ? 0 : it->second.object;
}

int PictureCount() { return static_cast<int>(g_pictures.size()); }

}  // namespace tarn::vbx
