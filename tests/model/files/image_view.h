// What an application image gives back when it is opened: the item tree
// that the run reaches from the root, and every segment other than an item
// heap byte for byte.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/item_nav.h"
#include "tests/model/files/file_fixture.h"

namespace filetest {

// "depth type" for each item below h in outline order; withComments false
// leaves Remarks and TextItems out with everything below them, and the
// children of the constants sections (an image keeps neither).
inline void TreeLines(HITEM h, int depth, bool withComments, std::vector<std::string>& out) {
  for (HITEM c = ItemFirstChild(h); c; c = ItemNextSibling(c)) {
    WORD type = ItemGetType(c);
    if (!withComments && (type == itype::Remark || type == itype::TextItem)) continue;
    out.push_back(std::to_string(depth) + " " + std::to_string(type));
    if (withComments || (type != itype::UserConstants && type != itype::SystemConstants))
      TreeLines(c, depth + 1, withComments, out);
  }
}

inline std::vector<std::string> TreeLines(bool withComments) {
  std::vector<std::string> out;
  TreeLines(tarn::get32(OutlCurrentHeader() + ohdr::hItemTop), 0, withComments, out);
  return out;
}

using ImageViewOf = std::pair<std::vector<std::string>, std::vector<std::pair<WORD, Bytes>>>;

class ImageTest : public FileTest {
 protected:
  static std::vector<std::pair<WORD, Bytes>> PlainImages() {
    std::vector<std::pair<WORD, Bytes>> plain;
    for (auto& [desc, bytes] : Images())
      if (!(OutlCurrentHeader()[desc + heap::sdKind] & heap::skItemHeap)) plain.push_back({desc, bytes});
    return plain;
  }
  // What the current outline's image should show, and what an opened
  // image shows.
  static ImageViewOf ExpectedImageView() { return {TreeLines(false), PlainImages()}; }
  static ImageViewOf ImageView() { return {TreeLines(true), PlainImages()}; }
};

}  // namespace filetest
