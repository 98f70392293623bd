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
};

void IncSetShellServices(const IncShellServices* services);
const IncShellServices& IncServices();
