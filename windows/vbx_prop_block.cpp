/*
 * Turns a control's settable properties into a block of zero-terminated texts and back. Saving
 * gathers the entries first, because their number stands ahead of them, then joins all texts and
 * copies them into global memory. Loading checks the version and class texts before it touches a
 * property, then converts a value by the type the control reports for its index.
 */
#include "windows/vbx_prop_block.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/global_memory.h"
#include "platform/kernel/strings.h"
#include "windows/vbx_controls.h"

namespace {

// Compared exactly on loading, so changing it makes blocks saved earlier be ignored.
constexpr char kVersion[] = "VER_104";
constexpr size_t kEntryMax = 300;

bool EndsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && !lstrcmpi(s.c_str() + s.size() - n, tail);
}

// A colour below zero names a system colour by its index.
LONG ColourOf(LONG value) { return value < 0 ? static_cast<LONG>(GetSysColor(value & 0xFF)) : value; }

// Numbers are written unsigned, so a negative one reads back through the
// same 32 bits.
LONG NumberOf(const std::string& text) { return static_cast<LONG>(std::strtoul(text.c_str(), nullptr, 10)); }

}  // namespace

HGLOBAL VbxPropSave(VbxControl* control) {
  if (!control) return 0;
  std::vector<std::string> entries;
  for (int p = 0; p < control->propCount(); ++p) {
    if (!VbxIsPropertySettable(p, control)) continue;
    char text[kEntryMax + 32];
    WORD type = control->propType(p);
    if (type == VBX_DT_HSZ) {
      std::string value;
      if (!control->getText(p, &value) || value.empty()) continue;
      entries.push_back(std::to_string(p) + "\t" + value);
    } else if (type == VBX_DT_REAL) {
      float value = 0;
      if (!control->getReal(p, &value)) continue;
      // The fraction is lost: 3.7 is written as 3, and -1.5 is cut to -1 and reads back as -1.0.
      wsprintf(text, "%d\t%lu", p, static_cast<unsigned long>(static_cast<LONG>(value)));
      entries.push_back(text);
    } else if (type == VBX_DT_PICTURE) {
      std::string file = VbxPictureFileOf(p, control);
      if (file.empty()) continue;
      entries.push_back(std::to_string(p) + "\t" + file);
    } else {
      LONG value = 0;
      if (!control->getNumber(p, &value)) continue;
      wsprintf(text, "%d\t%lu", p, static_cast<unsigned long>(value));
      entries.push_back(text);
    }
  }
  std::string block;
  // For a class "ABC" with the one entry "3\tHi" the block is 8 + 4 + 2 + 5 = 19 bytes, zeros
  // included.
  for (const std::string& s : {std::string(kVersion), std::string(control->className()), std::to_string(entries.size())}) {
    block += s;
    block.push_back('\0');
  }
  for (const std::string& e : entries) {
    block += e;
    block.push_back('\0');
  }
  HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(block.size()));
  if (!h) return 0;
  std::memcpy(GlobalLock(h), block.data(), block.size());
  GlobalUnlock(h);
  // The exact length, which GlobalSize need not give, since an allocation may be rounded up. A
  // failed allocation leaves the former size.
  control->savedSize = static_cast<DWORD>(block.size());
  return h;
}

void VbxPropLoad(HGLOBAL block, VbxControl* control) {
  if (!block || !control) return;
  DWORD size = GlobalSize(block);
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return;
  // Copied out so that the block is unlocked again before the control's setters run.
  std::string data(p, size);
  GlobalUnlock(block);
  size_t at = 0;
  // The next text of the block, at most max characters; false at its end.
  auto next = [&](std::string& out, size_t max) {
    if (at >= data.size()) return false;
    size_t end = data.find('\0', at);
    if (end == std::string::npos) end = data.size();
    out = data.substr(at, std::min(end - at, max));
    // Moves past the whole text and not just the part kept, so an overlong text is cut without
    // shifting those after it.
    at = end + 1;
    return true;
  };
  std::string text;
  if (!next(text, kEntryMax) || text != kVersion) return;
  // Entries name properties by index, which has a meaning only within the same class.
  if (!next(text, kEntryMax) || text != control->className()) return;
  if (!next(text, kEntryMax)) return;
  long count = std::strtol(text.c_str(), nullptr, 10);
  // The count ends the loop ahead of any padding after the last entry; a block with a count too
  // high stops at the first empty text or at the end of the data.
  for (long i = 0; i < count && next(text, kEntryMax) && !text.empty(); ++i) {
    // The first tab divides index from value, so a string may contain tabs of its own.
    size_t tab = text.find('\t');
    if (tab == std::string::npos) continue;
    int prop = std::atoi(text.substr(0, tab).c_str());
    std::string value = text.substr(tab + 1);
    switch (control->propType(prop)) {
      case VBX_DT_HSZ: control->setText(prop, value.c_str()); break;
      case VBX_DT_SHORT:
      case VBX_DT_LONG:
      case VBX_DT_BOOL:
      case VBX_DT_ENUM: control->setNumber(prop, NumberOf(value)); break;
      // A value saved from 0x80000005 comes back negative, and its low byte 5 picks the system
      // colour; the control is given the resulting colour, not the index.
      case VBX_DT_COLOR: control->setNumber(prop, ColourOf(NumberOf(value))); break;
      case VBX_DT_REAL: control->setReal(prop, static_cast<float>(NumberOf(value))); break;
      case VBX_DT_PICTURE:
        // The ending alone chooses the routine, in either case of letters; with another ending the
        // picture stays as it is.
        if (EndsWithNoCase(value, ".BMP")) VbxSetPictureFromFile(prop, value.c_str(), 0, control);
        else if (EndsWithNoCase(value, ".ICO")) VbxSetPictureFromIconFile(prop, value.c_str(), 0, control);
        break;
      default: break;
    }
  }
}
