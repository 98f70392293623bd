// The line editor's words in the outline header (stored with the outline
// like the rest of the header): what the open edit is editing, read when
// a choice is stepped and when the edit ends.
#pragma once

#include "model/outline_header.h"

namespace ohdr {

constexpr int EditRawLong = EditorState + 0;      // raw value of a choice list of data kind 8 or 24
constexpr int nEditDataValue = EditorState + 4;   // an integer value, or a kind-2 choice list's raw value
constexpr int nEditDataType = EditorState + 6;    // value kind of the edited type
constexpr int EditChoiceList = EditorState + 8;   // choice list of the edited type
constexpr int EditChoiceIndex = EditorState + 10; // index of the current choice in it
constexpr int nEditLine = EditorState + 12;       // display line of the edited item
constexpr int EditOwnLines = EditorState + 14;    // its own display lines when the edit began

}  // namespace ohdr
