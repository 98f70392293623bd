// Reading an item window's attributes from its item, in the outline that
// is current: choice values, coordinates, texts and the small tests the
// window-building code shares.
#pragma once

#include "model/item.h"

// The stored choice value of an attribute (its type's default without one).
WORD WndAttrChoice(HITEM item, WORD attr);
// TRUE when the item has the attribute, as a field or a child.
BOOL WndHasAttr(HITEM item, WORD attr);
// A Yes/No attribute.
BOOL WndAttrYes(HITEM item, WORD attr);
// A coordinate in form units; FALSE (and 0) when it is Default.
BOOL WndAttrCoord(HITEM item, WORD attr, LONG* value);
// The attribute's text, always ended by a zero; its length.
int WndAttrText(HITEM item, WORD attr, LPSTR buffer, int size);
// A number attribute with a Default choice (data lengths, row counts):
// `fallback` when it is Default.
int WndAttrNumber(HITEM item, WORD attr, int fallback);
// The maximum data length of a field or column: DataLength (fallback when
// Default), plus the characters that an Input Mask of the developer's own
// adds to a Number.
int WndItemMaxDataLength(HITEM item, int fallback);
