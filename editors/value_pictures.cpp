/*
 * Converts number pictures between their stored form and the form shown with the country's
 * separators, and decides which attributes need that. Only a Format whose owning object formats
 * Number data does. Both conversions hand back their input unchanged when the picture library
 * refuses it, so callers get a text in either case.
 */
#include "editors/value_pictures.h"

#include "editors/attr_services.h"
#include "editors/value_choices.h"
#include "engine/formats.h"
#include "model/grammar/item_type_codes.h"
#include "model/grammar/item_type_grammar.h"
#include "model/item_class.h"
#include "model/item_nav.h"
#include "platform/numlib/picture.h"

namespace {

constexpr int kShownChars = 64;
constexpr WORD kNumberData = 2;

}  // namespace

// The climb starts at the owner itself. When no object lies above it, the owner is returned rather
// than 0.
HITEM AttrStoreOwner(WORD outline, HITEM item) {
  HITEM owner = AttrServices().mapClassToSample ? AttrServices().mapClassToSample(outline, item) : item;
  if (ItemIsClassDef(owner)) return owner;
  for (HITEM h = owner; h; h = ItemParent(h))
    if (ItemTypeIsObjectOrObjFunction(ItemGetType(h))) return h;
  return owner;
}

bool AttrIsNumberPicture(WORD outline, HITEM item, WORD type) {
  if (type != itype::Format || !item) return false;
  HITEM owner = AttrStoreOwner(outline, item);
  return owner && AttrFormatDataType(owner) == kNumberData;
}

std::string AttrPictureShown(const std::string& stored) {
  char shown[kShownChars + 1] = "";
  if (!PicToDisplayForm(stored.c_str(), FmtGetNumFormatParams(), shown, sizeof shown)) return stored;
  return shown;
}

std::string AttrPictureStored(const std::string& shown) {
  std::string stored(shown.size() + 1, '\0');
  if (!PicToStoredForm(shown.c_str(), FmtGetNumFormatParams(), stored.data(), static_cast<int>(stored.size())))
    return shown;
  // The buffer was sized for the longest case plus a terminator, so the string is cut at its first
  // zero.
  stored.resize(std::char_traits<char>::length(stored.c_str()));
  return stored;
}
