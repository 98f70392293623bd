// Ending and committing the line edit of an outline view, and stepping a
// choice value with Up and Down.
#pragma once

#include "platform/kernel/wintypes.h"

BOOL EdcEndLineEdit(BOOL reselect);
LRESULT EdcCommitLineEdit();
int EdcCycleValue(int step);
int EdcSetEditorText(LPCSTR text, int index);
