#include "model/picture_kinds.h"

#include <cstring>

#include "platform/kernel/strings.h"

namespace {

struct ExtensionKind {
  const char* extension;
  WORD kind;
  bool pictureWindowOnly;
};
const ExtensionKind kExtensions[] = {
    {".bmp", PIC_KIND_BITMAP, false}, {".dib", PIC_KIND_BITMAP, false}, {".ico", PIC_KIND_ICON, false},
    {".tif", PIC_KIND_OBJECT, true},  {".pcx", PIC_KIND_OBJECT, true},  {".wmf", PIC_KIND_OBJECT, true},
    {".gif", PIC_KIND_OBJECT, true},
};

}  // namespace

WORD PicFileTypeOfName(LPCSTR name, LPSTR extension, BOOL pictureWindow) {
  const char* dot = nullptr;
  if (name)
    for (const char* p = name + std::strlen(name); p > name;) {
      --p;
      if (*p == '.' || *p == '\\') {
        dot = p;
        break;
      }
    }
  if (extension) lstrcpyn(extension, dot ? dot : "", 8);
  if (!dot) return PIC_KIND_EMPTY;
  for (const ExtensionKind& e : kExtensions)
    if (!lstrcmpi(dot, e.extension) && (pictureWindow || !e.pictureWindowOnly)) return e.kind;
  return PIC_KIND_EMPTY;
}
