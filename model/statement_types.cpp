/*
 * Tells statements from other item types by a fixed list.
 */
#include "model/statement_types.h"

#include "model/type_info.h"

// A new statement type must be added here, or it counts as no statement.
BOOL RunIsStatementType(WORD type) {
  switch (type) {
    case itype::BreakStmt:
    case itype::ElseIfStmt:
    case itype::ElseStmt:
    case itype::FunctionCall:
    case itype::IfStmt:
    case itype::JumpStmt:
    case itype::LoopStmt:
    case itype::OnSqlError:
    case itype::ReturnStmt:
    case itype::SetStmt:
    case itype::WhileStmt: return TRUE;
    default: return FALSE;
  }
}
BOOL RunIsStatementItem(HITEM item) { return RunIsStatementType(ItemGetType(item)); }
