// The checks a typed value passes before it is stored, by the type it is
// stored as (the line's own type or the edited attribute's): pictures the
// number library accepts, base classes that exist, include files that
// open and include databases that answer.
#pragma once

#include <string>

#include "model/item.h"
#include "platform/kernel/wintypes.h"

// A class of that name that is a Functional Class or of the same kind as
// the class definition around the item.
BOOL OedCheckBaseClassName(LPCSTR name, HITEM item);
// TRUE when the value may be stored. Otherwise, when interactive, the
// reason is shown in a box over owner (OK and Cancel while an editor is
// open); the value is then not stored whatever the answer.
BOOL OedCheckTypedValue(HITEM item, WORD type, const std::string& value, HWND owner, BOOL interactive,
                        BOOL editorOpen);
