/*
 * Gathers the designer's five drag functions into one service record and passes it to the drag
 * built-ins.
 */
#include "shell/app/drag_builtin_services.h"

#include "builtins/drag_builtins.h"
#include "designer/drag_drop.h"

void MaiInstallDragBuiltinServices() {
  LibDragServices s;
  s.start = FedDragStart;
  s.stop = FedDragStop;
  s.setDropAllowed = FedDragSetDropAllowed;
  s.getSource = FedDragGetSource;
  s.getTarget = FedDragGetTarget;
  LibSetDragServices(s);
}
