// The value lists of attributes: the static choice lists with their
// "Class Default" header, and the lists built when asked (font names and
// sizes, formats, input masks) in one shared array.
#pragma once

#include "model/grammar/grammar_tables.h"
#include "model/item.h"

struct ChoiceEntry;
inline constexpr int kBuiltChoiceMax = 100;
inline constexpr WORD kStrReadOnly = 2741;
inline constexpr WORD kStrEllipsis = 2931;
inline constexpr WORD kStrClassDefaultLabel = 21442;
inline constexpr WORD kStrClassDefaultShort = 21435;
inline constexpr WORD kStrUseParent = 21426;
inline constexpr WORD kStrDefault = 21427;
inline constexpr WORD kStrNone = 21428;
inline constexpr WORD kStrItalic = 21429;
inline constexpr WORD kStrUnderline = 21430;
inline constexpr WORD kStrBold = 21431;
inline constexpr WORD kStrStrikeout = 21432;

// Fills the value list of an attribute (type 0x0F00: the item's own type).
void AttrBuildChoices(HITEM item, WORD type);
extern ChoiceEntry* attrBuiltChoices;
void AttrFreeBuiltChoices();
// Frees the texts and detaches the array from the lists it served.
void AttrReleaseBuiltChoices();

// The entries a walk of a list visits: the built array when one is
// attached, else the static list.
const ChoiceEntry* AttrChoiceFirst(int list);
const ChoiceEntry* AttrChoiceNext(const ChoiceEntry* e);
// The entry of a value, null when none.
const ChoiceEntry* AttrChoiceOfValue(int list, WORD value);

// The item that keeps the attribute as a field or has it as a child: the
// attribute item itself, or its parent when it is the attribute's child.
HITEM AttrOwnerOf(HITEM attrItem, WORD type);
WORD AttrCurrentWord(HITEM attrItem, WORD type);
// The nearest owner object of a format (window item, class definition,
// class child reference) and its data type: 1 Date/Time, 2 Number, 4
// String, 6 Long String; 0 = none.
HITEM AttrFormatOwner(HITEM item);
WORD AttrFormatDataType(HITEM owner);

// Fills a combo box with the values of an attribute and shows the current
// value text in its edit child.
void AttrFillCombo(WORD outline, HITEM item, WORD type, HWND combo, HWND edit);
