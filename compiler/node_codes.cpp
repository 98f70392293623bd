/*
 * Expands rows of node-code ranges into one flat table, indexed by node code, that gives a code's
 * opcode, flag byte, partner and whether constants may use it. A lookup that comes before
 * CmpFillNodeCodeTable has run fills the table itself; later lookups just read it. Most lookups go
 * from node code to entry, while CmpConversionCode searches the other way, from opcode to node
 * code.
 */
#include "compiler/node_codes.h"

#include <vector>

#include "compiler/opcodes.h"

namespace {

// One row: node codes first..last; their opcodes (one for all, one each,
// or consecutive from the first); their flag bytes (none = the mode byte,
// one for all, or one each); the partner of the first code, the others in
// step unless the row says once for all.
struct Row {
  // Both ends are included. The rows cover 0 to 294 without gap or overlap, so a new node code
  // needs a row and a larger kNodeCodeCount.
  WORD first, last;
  // With more than one opcode the list needs one for each code of the row, as it is indexed by the
  // distance from first; consecutive is then ignored.
  std::vector<BYTE> opcodes;
  bool consecutive;
  std::vector<BYTE> flags;
  WORD partner;
  // False only for 163 and 164, which share partner 240; in step, 164 would get 241.
  bool partnerInStep = true;
};

// The order matters: read and write rows share it, so a code and its partner have the same mode.
// Code 42, third of 40 to 46, gets 0x82, and so does its partner 84.
const std::vector<BYTE> kVarModes = {0x84, 0x81, 0x82, 0x85, 0x88, 0x86, 0x87};
const std::vector<BYTE> kAddrModes = {0x84, 0x88, 0x87, 0x8B, 0x85, 0x81};

const std::vector<Row>& Rows() {
  // Built on the first call by copying the two mode lists above, so that call must come after they
  // are constructed.
  static const std::vector<Row> rows = {
      {0, 39, {0}, true, {}, 0},
      {40, 46, {OP_GETVDAT}, false, kVarModes, 82},
      {47, 53, {OP_GETVHAN}, false, kVarModes, 89},
      {54, 60, {OP_GETVNUM}, false, kVarModes, 68},
      {61, 67, {OP_GETVSTR}, false, kVarModes, 75},
      {68, 74, {OP_PUTVNUM}, false, kVarModes, 54},
      {75, 81, {OP_PUTVSTR}, false, kVarModes, 61},
      {82, 88, {OP_PUTVDAT}, false, kVarModes, 40},
      {89, 95, {OP_PUTVHAN}, false, kVarModes, 47},
      {96, 99, {OP_GETARRAYDAT}, true, {}, 130},
      {100, 100, {OP_INTFUN}, false, {}, 0},
      {101, 102, {OP_GETFNUM}, false, {0x01, 0x02}, 107},
      {103, 104, {OP_GETFSTR}, false, {0x01, 0x02}, 109},
      {105, 106, {OP_GETFDAT}, false, {0x01, 0x02}, 111},
      {107, 112, {OP_PUTFNUM, OP_PUTFNUM, OP_PUTFSTR, OP_PUTFSTR, OP_PUTFDAT, OP_PUTFDAT}, false,
       {0x01, 0x02, 0x01, 0x02, 0x01, 0x02}, 101},
      {113, 114, {OP_GETSCROLL}, false, {0x01, 0x02}, 115},
      {115, 116, {OP_PUTSCROLL}, false, {0x01, 0x02}, 113},
      {117, 121, {OP_NOOP}, true, {}, 0},
      {122, 123, {OP_GETCHECK}, false, {0x01, 0x02}, 124},
      {124, 125, {OP_PUTCHECK}, false, {0x01, 0x02}, 122},
      {126, 127, {OP_GETFHND}, false, {0x01, 0x02}, 0},
      {128, 129, {OP_GETHITEMHND}, true, {}, 0},
      {130, 133, {OP_PUTARRAYDAT}, true, {}, 96},
      {134, 145, {OP_CNVBOOLEANBOOL}, true, {}, 0},
      {146, 161, {OP_CNVRHANLPHAN}, true, {}, 166},
      {162, 162, {OP_CNVSTRHSTRING}, false, {}, 0},
      {163, 164, {OP_CNVSTRLPSTR}, true, {}, 240, false},
      {165, 192, {OP_CNVTEMPTEMP}, true, {}, 0},
      {193, 196, {OP_PUTVDAT}, true, {0x83}, 0},
      {197, 206, {OP_CNVUNREF}, true, {}, 0},
      {207, 210, {OP_GETVDAT}, true, {0x8B}, 211},
      {211, 214, {OP_PUTVDAT}, true, {0x8B}, 207},
      {215, 218, {OP_INTFUNSETIND}, true, {}, 0},
      {219, 219, {OP_GETHWNDMDI}, false, {}, 0},
      {220, 223, {OP_GETVDAT}, true, {0x0A}, 224},
      {224, 227, {OP_PUTVDAT}, true, {0x0A}, 220},
      {228, 233, {OP_GETVADDR}, false, kAddrModes, 0},
      {234, 235, {OP_GETVPTR}, false, {0x84, 0x88}, 0},
      {236, 236, {OP_GETHWNDFORM}, false, {}, 0},
      {237, 237, {OP_ARRAYOBJECTVAR}, false, {}, 0},
      {238, 238, {OP_ARRAYUDVADDR}, false, {}, 0},
      {239, 239, {OP_INTFUNSETCLSARRAY}, false, {}, 0},
      {240, 240, {OP_CNVUNLOCKUNREF}, false, {}, 0},
      {241, 241, {OP_INTFUNSETCLSOBJECT}, false, {}, 0},
      {242, 242, {OP_CNVTOBOOLEAN}, false, {}, 0},
      {243, 246, {OP_GETVNUM, OP_GETVSTR, OP_GETVHAN, OP_GETVDAT}, false, {0x89}, 247},
      {247, 250, {OP_PUTVNUM, OP_PUTVSTR, OP_PUTVHAN, OP_PUTVDAT}, false, {0x89}, 243},
      {251, 254, {OP_GETVNUM, OP_GETVSTR, OP_GETVHAN, OP_GETVDAT}, false, {0x8A}, 255},
      {255, 258, {OP_PUTVNUM, OP_PUTVSTR, OP_PUTVHAN, OP_PUTVDAT}, false, {0x8A}, 251},
      {259, 259, {OP_GETVPTR}, false, {0x82}, 0},
      {260, 260, {OP_INTFUNSETUDVREF}, false, {}, 0},
      {261, 266, {OP_MAKEUDVREF}, false, kAddrModes, 0},
      {267, 269, {OP_GETVUDVREF}, false, {0x84, 0x88, 0x82}, 0},
      {270, 272, {OP_CNVUDVREFUDVREF, OP_GETHITEMOFDLG, OP_GETPARENTHWNDBYLEVEL}, false, {}, 0},
      {273, 274, {OP_GETFNUM}, false, {0x03, 0x04}, 279},
      {275, 276, {OP_GETFSTR}, false, {0x03, 0x04}, 281},
      {277, 278, {OP_GETFDAT}, false, {0x03, 0x04}, 283},
      {279, 284, {OP_PUTFNUM, OP_PUTFNUM, OP_PUTFSTR, OP_PUTFSTR, OP_PUTFDAT, OP_PUTFDAT}, false,
       {0x03, 0x04, 0x03, 0x04, 0x03, 0x04}, 273},
      {285, 286, {OP_GETSCROLL}, false, {0x03, 0x04}, 287},
      {287, 288, {OP_PUTSCROLL}, false, {0x03, 0x04}, 285},
      {289, 290, {OP_GETCHECK}, false, {0x03, 0x04}, 291},
      {291, 292, {OP_PUTCHECK}, false, {0x03, 0x04}, 289},
      {293, 294, {OP_GETFHND}, false, {0x03, 0x04}, 0},
  };
  return rows;
}

struct Entry {
  BYTE opcode = 0;
  BYTE flags = 0;
  bool usesMode = true;
  bool constantAllowed = false;
  // 0 stands for no partner; no row names code 0 as one.
  WORD partner = 0;
};
Entry table[kNodeCodeCount];
bool filled = false;

}  // namespace

// Running it again is harmless, as it writes the same values from the same rows.
void CmpFillNodeCodeTable() {
  for (const Row& r : Rows())
    for (int c = r.first; c <= r.last; ++c) {
      int i = c - r.first;
      Entry& e = table[c];
      // Code 98 lies in a consecutive row from 96 and gets OP_GETARRAYDAT + 2; code 109 takes the
      // third listed opcode of its row, OP_PUTFSTR.
      e.opcode = r.opcodes.size() > 1 ? r.opcodes[i] : static_cast<BYTE>(r.opcodes[0] + (r.consecutive ? i : 0));
      e.usesMode = r.flags.empty();
      e.flags = r.flags.empty() ? 0 : r.flags.size() > 1 ? r.flags[i] : r.flags[0];
      // Code 42 is 2 into its row, so its partner is 82 + 2 = 84; the row of 84 starts its
      // partners at 40 and leads back to 42.
      e.partner = r.partner ? static_cast<WORD>(r.partner + (r.partnerInStep ? i : 0)) : 0;
      // Of the codes up to 39, only 0 and 9 are barred from constants.
      e.constantAllowed = (c >= 1 && c <= 8) || (c >= 10 && c <= 39);
    }
  filled = true;
}

BOOL CmpNodeOpcode(WORD nodeCode, BYTE* opcode, BYTE* flags, BOOL* usesMode) {
  if (!filled) CmpFillNodeCodeTable();
  // The three outputs stay untouched for a code outside the table.
  if (nodeCode >= kNodeCodeCount) return FALSE;
  *opcode = table[nodeCode].opcode;
  *flags = table[nodeCode].flags;
  *usesMode = table[nodeCode].usesMode;
  return TRUE;
}

BOOL CmpConstantAllowed(WORD nodeCode) {
  if (!filled) CmpFillNodeCodeTable();
  return nodeCode < kNodeCodeCount && table[nodeCode].constantAllowed;
}

// A code outside the table gets the same 0 as one without a partner.
WORD CmpNodePartner(WORD nodeCode) {
  if (!filled) CmpFillNodeCodeTable();
  return nodeCode < kNodeCodeCount ? table[nodeCode].partner : 0;
}

// Answers the lowest matching code in 134 to 206, then tries 240, 242 and 270.
WORD CmpConversionCode(BYTE opcode) {
  if (!filled) CmpFillNodeCodeTable();
  // 193 to 196 carry OP_PUTVDAT and the three opcodes after it, which are stores, so they must not
  // be reported as conversions.
  for (WORD c = 134; c <= 206; ++c)
    if (table[c].opcode == opcode && !(c >= 193 && c <= 196)) return c;
  for (WORD c : {240, 242, 270})
    if (table[c].opcode == opcode) return c;
  return 0;
}
