// A server plug-in for tests: "Test Shape" objects are a coloured box of a
// known size. Edit moves to the next colour, Grow widens the box by half an
// inch, Close closes the server. Their data is the text "shape <colour>
// <grown>".
#include <cstdio>
#include <cstring>

#include "platform/oleobj/oleserver.h"

namespace {

// The state behind one object: Create or Load allocates it, the other callbacks get it back as a
// void pointer, and Release deletes it. colour must stay within 0 to 2, since it indexes both
// arrays without a check.
struct Shape {
  int colour = 0;  // index into kColours
  int grown = 0;
};

const DWORD kColours[] = {0x0000FF, 0x00FF00, 0xFF0000};  // red, green, blue as COLORREFs
const char* const kColourNames[] = {"red", "green", "blue"};
constexpr int kColourCount = 3;
constexpr int kGrownMax = 20;
const char* const kVerbs[] = {"&Edit", "&Grow", "&Close", nullptr};

const OleServerHost* host = nullptr;

void* Create() { return new Shape; }

// The text must match to its last byte: %n counts the characters read, so "shape red 3" passes
// with size 11 and fails with anything after it. Sizes of 32 and up are refused, which keeps a
// zero after the copied bytes.
void* Load(const BYTE* data, DWORD size) {
  char text[32] = {};
  if (!data || size == 0 || size >= sizeof text) return nullptr;
  std::memcpy(text, data, size);
  char colour[8] = {};
  int grown = 0, used = 0;
  if (std::sscanf(text, "shape %7s %d%n", colour, &grown, &used) != 2 || used != static_cast<int>(size)) return nullptr;
  if (grown < 0 || grown > kGrownMax) return nullptr;
  for (int i = 0; i < kColourCount; ++i)
    if (!std::strcmp(colour, kColourNames[i])) return new Shape{i, grown};
  return nullptr;
}

// Returns the length needed even when nothing is copied, so a caller can ask with a null buffer
// first. No terminating zero is written.
DWORD Save(void* state, BYTE* out, DWORD size) {
  auto* s = static_cast<Shape*>(state);
  char text[32];
  int n = std::snprintf(text, sizeof text, "shape %s %d", kColourNames[s->colour], s->grown);
  if (out && size >= static_cast<DWORD>(n)) std::memcpy(out, text, static_cast<size_t>(n));
  return static_cast<DWORD>(n);
}

// Three growths give a width of 2540 + 3 * 1270 = 6350.
void Extent(void* state, LONG* width, LONG* height) {
  auto* s = static_cast<Shape*>(state);
  *width = 2540 + 1270 * s->grown;
  *height = 1270;
}

void Draw(void* state, HDC dc, const RECT* rect) {
  auto* s = static_cast<Shape*>(state);
  host->fillRect(dc, rect, kColours[s->colour]);
  host->frameRect(dc, rect, 0);
}

// The case numbers are the positions in kVerbs, so the two must change together.
int DoVerb(void* state, int verb) {
  auto* s = static_cast<Shape*>(state);
  switch (verb) {
    case 0: s->colour = (s->colour + 1) % kColourCount; return OLE_VERB_CHANGED;
    case 1:
      if (s->grown >= kGrownMax) return -1;
      ++s->grown;
      return OLE_VERB_CHANGED;
    case 2: return OLE_VERB_CLOSE;
    default: return -1;
  }
}

int Describe(void* state, char* buffer, int size) {
  auto* s = static_cast<Shape*>(state);
  int n = std::snprintf(buffer, static_cast<size_t>(size), "Test Shape, %s, grown %d", kColourNames[s->colour], s->grown);
  // snprintf reports the untruncated length; a cut text answers size - 1, the characters really in
  // the buffer.
  return n < size ? n : size - 1;
}

void Release(void* state) { delete static_cast<Shape*>(state); }

const OleServerClass kShape = {"TestShape", "Test Shape", kVerbs, Create, Load, Save, Extent, Draw, DoVerb, Describe,
                               Release, nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL OleRegisterServers(const OleServerHost* h) {
  if (!h || h->version < 1) return FALSE;
  // Stored before registering, because Draw uses host without a null check.
  host = h;
  return h->registerClass(&kShape);
}
