// Date arithmetic: a Date/Time plus or minus a Number of days, and the
// difference of two dates in days, by the date library on the digits.
#include <cstring>

#include "engine/opcode_table.h"
#include "engine/operand_values.h"
#include "engine/tools_library.h"

namespace {

int Count(const NUMBER* n) { return n->b[0] & NUM_COUNT_MASK; }

template <bool Add>
void ShiftDays(const BYTE* node) {
  const NUMBER* date = OperandNumber(node, 0);
  const NUMBER* days = OperandNumber(node, 1);
  NUMBER r;
  std::memset(r.b, 0, sizeof r.b);
  long double d = 0;
  // A NULL date gives NULL; so does a NULL number of days, as in all
  // arithmetic with NULL.
  if (!Tools().isNull(date) && Tools().toExtended(days, &d) == NUM_OK) {
    const auto& t = Tools();
    int count = Add ? t.dateAddDays(r.b + 1, date->b + 1, Count(date), static_cast<double>(d))
                    : t.dateSubtractDays(r.b + 1, date->b + 1, Count(date), static_cast<double>(d));
    if (count > 0 && count <= NUM_MAX_DIGIT_BYTES) r.b[0] = static_cast<BYTE>(count);
    else std::memset(r.b, 0, sizeof r.b);
  }
  *ResultNumber(node) = r;
}

void DateDifference(const BYTE* node) {
  const NUMBER* a = OperandNumber(node, 0);
  const NUMBER* b = OperandNumber(node, 1);
  double days = 0.0;
  if (!Tools().isNull(a) && !Tools().isNull(b)) days = Tools().dateDiffDays(a->b + 1, Count(a), b->b + 1, Count(b));
  NUMBER r;
  if (Tools().fromDouble(&r, days) != NUM_OK) Tools().setNull(&r);
  *ResultNumber(node) = r;
}

}  // namespace

void RunSetDateHandlers() {
  RunSetOpcode(OP_PLUSDATE, ShiftDays<true>, 0, 0, 0, 0);
  RunSetOpcode(OP_SUBTRACTDATE, ShiftDays<false>, 0, 0, 0, 0);
  RunSetOpcode(OP_SUBTRACTDATEDATE, DateDifference, 0, 0, 0, 0);
}
