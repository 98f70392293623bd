// The label of a typed object line: "clsName: value" makes the line an
// object of that class, the type's own keyword ("Pushbutton: value") keeps
// the line's type, and the comment keyword makes it a remark.
#include "shell/frame/line_label.h"

#include <cstring>
#include <string>

#include "compiler/compiler.h"
#include "model/class_names.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "model/item_record.h"
#include "model/keyword_index.h"
#include "model/type_info.h"
#include "platform/kernel/strings.h"

namespace {

constexpr size_t kLabelMax = 64;

size_t skip_blanks(const std::string& s, size_t at) {
  while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
  return at;
}

// The item's own label: its type's keyword (as the line shows it, with ':').
std::string own_label(HITEM item) {
  const char* label = ItemTypeLabel(ItemGetType(item));
  return label ? label : "";
}

}  // namespace

BOOL OedLineIsObjectLine(HITEM item) {
  if (!item) return FALSE;
  if (ItemIsClassRef(item) || ItemIsWindowItem(item)) return TRUE;
  WORD type = ItemGetType(item);
  if (type != itype::Remark && type != itype::Insert) return FALSE;
  HITEM parent = ItemParent(item);
  if (!parent) return FALSE;
  WORD pt = ItemGetType(parent);
  // A parent that holds objects: it takes one of these.
  for (WORD t : {WORD(261), itype::FormWindow, itype::TableColumn, WORD(4)})
    if (ItemTypeCanAddChild(pt, t, TRUE)) return TRUE;
  return FALSE;
}

int OedParseLineLabel(HITEM item, LPCSTR text, LPSTR name, int size, WORD* type, BOOL* sameLabel, int mode) {
  if (name && size > 0) name[0] = 0;
  if (type) *type = 0;
  if (sameLabel) *sameLabel = FALSE;
  if (!item || !text) return -1;
  std::string line = text;
  int remark = ItemKeywordMatch(text, itype::Remark, TRUE);
  if (remark >= 0) {
    if (type) *type = itype::Remark;
    return static_cast<int>(skip_blanks(line, static_cast<size_t>(remark)));
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon + 1 > kLabelMax) return -1;
  std::string label = line.substr(0, colon + 1);
  size_t value = skip_blanks(line, colon + 1);
  bool object = ItemIsWindowItem(item) || ItemIsClassRef(item);
  if (object && lstrcmpi(label.c_str(), own_label(item).c_str()) == 0) {
    if (sameLabel) *sameLabel = TRUE;
    if (type) *type = ItemGetType(item);
    return static_cast<int>(value);
  }
  std::string bare = label.substr(0, colon);
  while (!bare.empty() && (bare.back() == ' ' || bare.back() == '\t')) bare.pop_back();
  if (bare.empty() || mode != 0) return -1;
  HITEM cls = ClsFindClassByName(bare.c_str());
  if (!cls) return -1;
  WORD objectType = CmpClassTypeToObjectType(ItemGetType(cls));
  if (!objectType || (object && objectType != ItemGetType(item))) return -1;
  if (type) *type = objectType;
  if (name && size > 0) lstrcpyn(name, bare.c_str(), size);
  return static_cast<int>(value);
}
