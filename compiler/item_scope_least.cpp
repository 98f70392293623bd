// Least form of the item scope until the compile driver finds a statement's
// scopes from the outline: names resolve in the global scope.
#include "compiler/compile_scopes.h"

void CmpEnterItemScope(HITEM) { CmpEnterScopes(nullptr, 0); }
