// The file-type lists of the File Open and Save As dialogs, built from the
// extension preferences: each entry a label such as "Normal (" with its
// pattern and ")", then the pattern; the list ends with an empty text.
#pragma once

#include <string>

#include "platform/kernel/wintypes.h"

// Save As entries, in list order (the dialog's filter index less one).
enum class MaiSaveFormat { Normal = 0, Compiled = 1, Text = 2, IndentedText = 3 };

// Normal, Compiled, Text, Indented Text and Libraries.
std::string MaiOpenFileFilters();
// Normal, Compiled, Text and Indented Text.
std::string MaiSaveFileFilters();
// Executable, or Runtime: Make Executable's and Make Runtime's one type.
std::string MaiBuildFileFilter(BOOL executable);
// Icon Files: the icon file dialog of Make Executable.
std::string MaiIconFileFilter();
