// Matching of item-type keywords against the start of a line's text and
// the index of all type keywords in keyword order, which the text reader,
// the line editor and the text writer's comment test use.
#pragma once

#include "platform/kernel/wintypes.h"

// Index words: 0, the types in exact keyword order (1..455), 0, the types
// in case-insensitive order (457..911), 0. Every forward walk ends at a 0.
inline constexpr int kKeywordIndexExactBase = 1;
inline constexpr int kKeywordIndexNoCaseBase = 457;
inline constexpr int kKeywordIndexTypes = 455;
inline constexpr int kKeywordIndexWords = 913;

// The type code at an index position; 0 at the separators and outside.
WORD ItemKeywordIndexEntry(int position);

// When `text` begins with the keyword of `type`, the offset in the text at
// which the value begins; -1 otherwise. An empty keyword matches nothing.
int ItemKeywordMatch(LPCSTR text, WORD type, BOOL caseInsensitive);

// Index position of the first entry whose keyword matches the text: an
// exact match first, else a case-insensitive one; 0 when none.
int ItemKeywordFind(LPCSTR text);

// Membership of a type in a type's fixed-children list, and in its
// attribute list when the type has a property record.
BOOL ItemTypeIsFixedChildOf(WORD parentType, WORD childType);
BOOL ItemTypeIsAttrOf(WORD objectType, WORD attrType);
