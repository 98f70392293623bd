// Number pictures as the developer types and reads them: with the decimal
// and thousands separators of the system's country settings. The outline
// keeps them with '.' and ','.
#pragma once

#include <string>

#include "model/item.h"

// The object whose data the attribute of an item formats: the sample of a
// class being edited, or the item's nearest design object.
HITEM AttrStoreOwner(WORD outline, HITEM item);
// Whether the attribute is the Format of an object whose data is a Number.
bool AttrIsNumberPicture(WORD outline, HITEM item, WORD type);
// A stored picture as it is shown (at most 64 characters), and back.
std::string AttrPictureShown(const std::string& stored);
std::string AttrPictureStored(const std::string& shown);
