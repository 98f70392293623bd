// What the include libraries need of the shell above them, installed at
// start-up. With nothing installed items are deleted by the model alone,
// nothing is repainted and no status text is shown.
#pragma once

#include "model/item.h"

struct IncShellServices {
  BOOL (*deleteItem)(WORD outline, HITEM item);  // the shell's delete path
  void (*beginViewUpdate)();                     // one deferred repaint
  void (*endViewUpdate)(int mode);
  void (*statusText)(LPCSTR text);
  void (*closeLostViews)();                      // views whose items vanished
  BOOL (*endLineEdit)(BOOL reselect);
  BOOL (*createDesignWindow)(HITEM item);        // FALSE when it cannot
  void (*editorSetting)(LPSTR out, int size);  // IncludeEditor
  LPCSTR (*profileSection)();                  // the program's WIN.INI section
  void (*registerDialog)(HWND dialog, BOOL on);  // the frame's list of dialogs
  void (*classesChanged)();  // the tool palette and the windows' class information
  BOOL (*canAsk)();          // a developer is there to answer a dialog
  // The outline's item icons (OedItemIcon) and its icon list entries
  // (OedDrawItemLine): the browser's objects list. Without them the list
  // shows no icons and draws nothing.
  BOOL (*itemIcon)(HITEM item, POINT* cell);
  void (*drawItemLine)(HWND list, UINT message, LPARAM structure, LPCSTR text, COLORREF color, BOOL withIcon,
                       POINT cell, BOOL included, int level, WORD flags);
  // Selects the first row that begins with the edit's text (OedComboSelectText).
  BOOL (*comboSelectText)(HWND edit, HWND list);
  HWND (*lineEditor)();  // the outline's open line editor, 0 when none
  HWND (*mainWindow)();  // the outline frame, 0 when there is none
};

void IncSetShellServices(const IncShellServices* services);
const IncShellServices& IncServices();
