// The "Open Control Library" dialog (63): the file dialog over the
// program's template, with the classes of the selected library file.
#pragma once

#include "model/item.h"
#include "platform/user/user.h"

// Runs the dialog for a custom control item; with a class chosen the
// item's DLL Name and MS Windows Class Name are set. 1 when a library and
// class were chosen, else 0. The "Class Default" button shows only with
// showDefault.
int CtlChooseLibraryFile(BOOL showDefault, WORD outline, HITEM item);
