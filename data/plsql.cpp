// Stored procedure calls of the two brands that have them: the arguments
// are evaluated, the procedure's overload is matched against the client's
// description, the arguments are bound by name and the OUT values written
// back into the application's variables.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data/sql_error_path.h"
#include "data/sql_handles.h"
#include "data/sql_statement.h"
#include "data/sql_variables.h"
#include "engine/arrays.h"
#include "engine/formats.h"
#include "model/run_state.h"
#include "engine/strings.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/far_address.h"
#include "platform/numlib/number.h"

namespace {

constexpr UINT kNotPlsqlDatabase = 3429;
constexpr UINT kNoLeftParenthesis = 3430;
constexpr UINT kNoRightParenthesis = 3431;
constexpr UINT kIllegalExpression = 3432;
constexpr UINT kIllegalDatatype = 3433;
constexpr UINT kTooManyParameters = 3434;
constexpr UINT kNoFunctionMatch = 3435;
constexpr UINT kNotReceive = 3436;
constexpr UINT kTypeMismatch = 3437;
constexpr UINT kArrayMismatch = 3438;
constexpr UINT kCountMismatch = 3439;
constexpr DWORD kBrandOracle = 4, kBrandOracle7 = 28;
constexpr size_t kMaxArguments = 255;
constexpr size_t kMaxStringArgument = 255;
// Room for the two-byte count and 1019 whole records of 14 bytes.
constexpr WORD kDescriptionBytes = 14280;
constexpr WORD kPlsqlTable = 251;
constexpr WORD kMessageSize = 32000;
constexpr BYTE kArrayDataKind = 23;
constexpr WORD kNumberElement = 13;

// Argument kinds.
constexpr BYTE kArgNumber = 1, kArgString = 2, kArgDateTime = 4;
// An argument may carry both flags. kArgReceives means that the text names something an OUT value
// can be written to.
constexpr BYTE kArgIsArray = 0x01, kArgReceives = 0x02;

// One argument from its text to its write-back. It owns one reference to its string handle,
// released by the destructor, so it must not be copied: the copy and the original would both
// release the same handle.
struct Argument {
  BYTE kind = 0;
  // Set by MatchOverload from the description, as maxLength is for strings; both are meaningless
  // before that.
  WORD mode = 0;  // 0 IN, 1 OUT, 2 IN OUT
  WORD maxLength = 0;
  BYTE value[13] = {};  // a Number or Date/Time, or a String handle in the first four
  BYTE flags = 0;
  WORD arrayId = 0;
  LONG count = 1;  // elements passed: at least 2 for an array
  LONG lower = 0;
  std::string bindName;
  std::string text;
  // Filled only for a plain variable; arrays are reached through arrayId and lower.
  DbVariableRef var;
  ~Argument() {
    if (kind == kArgString)
      if (HSTRING h = tarn::get32(value)) HstrRelease(h);
  }
};

// The words of a described parameter that the matching needs. Its third and seventh words are not
// kept.
struct Record {
  WORD overload, position, type, mode, length;
};

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// 0 stands for a type that can't be passed. An evaluated argument's kind is never 0, so such a
// parameter fails as a type mismatch.
BYTE TypeToKind(WORD type) {
  switch (type) {
    case 1:
    case 96: return kArgString;
    case 2:
    case 4: return kArgNumber;
    case 12: return kArgDateTime;
    default: return 0;
  }
}
const char* KindName(BYTE kind) {
  switch (kind) {
    case kArgNumber: return "Number";
    case kArgString: return "String";
    case kArgDateTime: return "Date/Time";
    default: return "*unknown*";
  }
}

// A failed overload: the message and its numbers.
struct Mismatch {
  UINT id = 0;
  int argument = 0;
  const char* ours = nullptr;
  const char* theirs = nullptr;
};

// The number of inserts depends on the message: a type mismatch names the argument and both kinds,
// a count mismatch nothing, the others the argument alone.
BOOL Report(const Mismatch& m) {
  if (m.id == kTypeMismatch) return DbFatalError(m.id, m.argument, m.ours, m.theirs);
  if (m.id == kCountMismatch) return DbFatalError(m.id);
  return DbFatalError(m.id, m.argument);
}

// The description: a record count, then seven words per record; a PL/SQL
// table's record is followed by its element's, which stands in for it.
std::vector<std::pair<Record, bool>> ReadDescription(const BYTE* block, WORD got) {
  std::vector<std::pair<Record, bool>> out;
  if (got < 2) return out;
  WORD count = tarn::get16(block);
  size_t at = 2;
  // Both the stated count and the bytes received limit the loop. With a count of 3 but only 30
  // bytes, two records are read.
  for (WORD i = 0; i < count && at + 14 <= got; ++i, at += 14) {
    Record r{tarn::get16(block + at), static_cast<WORD>(tarn::get16(block + at + 2) & 0x3FFF),
             tarn::get16(block + at + 6), tarn::get16(block + at + 8), tarn::get16(block + at + 10)};
    bool table = r.type == kPlsqlTable;
    // The element's record supplies type and length, while overload, position and mode stay those
    // of the table's record. The skip here and the loop's own step pass over both. A table record
    // with no element after it keeps type 251, which matches no argument kind.
    if (table && i + 1 < count && at + 28 <= got) {
      at += 14;
      ++i;
      r.type = tarn::get16(block + at + 6);
      r.length = tarn::get16(block + at + 10);
    }
    out.push_back({r, table});
  }
  return out;
}

// Matches the overloads in order; the arguments take the accepted modes.
bool MatchOverload(const std::vector<std::pair<Record, bool>>& records, std::vector<Argument>& args,
                   Mismatch* failure, bool* outValues) {
  // Records with the same overload number form one consecutive group, and the first group that
  // fits wins. When none fits, failure describes the last group tried. With no records at all it
  // stays untouched, and the caller tells that case by its zero id.
  size_t i = 0;
  while (i < records.size()) {
    WORD overload = records[i].first.overload;
    Mismatch m;
    bool out = false;
    size_t matched = 0;
    for (; i < records.size() && records[i].first.overload == overload; ++i) {
      // A group that has failed is still walked to its end, so that i lands on the first record of
      // the next overload. Only its first mismatch is kept.
      if (m.id) continue;
      const Record& r = records[i].first;
      // Described positions count from 1, args from 0.
      size_t k = r.position ? r.position - 1 : 0;
      if (k >= args.size()) {
        m.id = kCountMismatch;
        continue;
      }
      Argument& a = args[k];
      int number = static_cast<int>(k + 1);
      if (records[i].second != ((a.flags & kArgIsArray) != 0)) {
        m = {kArrayMismatch, number};
        continue;
      }
      if (TypeToKind(r.type) != a.kind) {
        m = {kTypeMismatch, number, KindName(a.kind), KindName(TypeToKind(r.type))};
        continue;
      }
      // A nonzero mode returns a value, so a literal or an expression can't stand there.
      if (r.mode && !(a.flags & kArgReceives)) {
        m = {kNotReceive, number};
        continue;
      }
      a.mode = r.mode;
      if (r.mode) out = true;
      if (r.type == 1 || r.type == 96) a.maxLength = r.length;
      ++matched;
    }
    // Too few parameters are caught here and too many at the index test above. With two arguments,
    // an overload of three fails at k = 2, and an overload of one ends with matched at 1.
    if (!m.id && matched == args.size()) {
      *outValues = out;
      return true;
    }
    if (!m.id) m.id = kCountMismatch;
    *failure = m;
  }
  return false;
}

// Counts up to the first zero byte, not the stored length, just as BindArgument takes the text.
size_t StringLength(const Argument& a) {
  HSTRING h = tarn::get32(a.value);
  DWORD length = 0;
  LPSTR text = h ? HstrLock(h, &length) : nullptr;
  size_t n = text ? std::strlen(text) : 0;
  if (text) HstrUnlock(h);
  return n;
}

BOOL BindArgument(WORD cursor, const Argument& a) {
  const char* name = a.bindName.c_str();
  WORD nameLength = static_cast<WORD>(a.bindName.size());
  switch (a.kind) {
    case kArgNumber:
      // The first byte of the value is its length, the data follows it.
      return DbApi().BindByName(cursor, name, nameLength, a.value + 1, a.value[0], 0, kDbKindNumber, 0) == 0;
    case kArgDateTime:
      // Here only the low four bits are the length, and at most 12 bytes can follow in the 13-byte
      // value.
      return DbApi().BindByName(cursor, name, nameLength, a.value + 1, std::min<BYTE>(a.value[0] & 0x0F, 12), 0,
                                kDbKindDateTime, 0) == 0;
    default: {
      HSTRING h = tarn::get32(a.value);
      DWORD length = 0;
      LPSTR text = h ? HstrLock(h, &length) : nullptr;
      // The text is copied, so the handle can be unlocked before the bind. The one-byte size below
      // relies on the caller having refused strings over 255 bytes.
      std::string bytes = text ? std::string(text) : std::string();
      if (text) HstrUnlock(h);
      return DbApi().BindByName(cursor, name, nameLength, bytes.data(), static_cast<BYTE>(bytes.size()), 0,
                                kDbKindString, 0) == 0;
    }
  }
}

// A value block: kind, element length, count, the indicators, the lengths,
// then the values.
struct ValueBlock {
  WORD elementLength = 0;
  DWORD count = 0;
  const BYTE* base = nullptr;
  // Must succeed before the accessors are used, since they don't check. It keeps a pointer into
  // the vector, which has to stay alive and unresized. For two elements of 13 bytes the block
  // needs 8 + 2 * 17 = 42 bytes: indicators at 8, lengths at 12, values at 16 and 29.
  BOOL Read(const std::vector<BYTE>& b) {
    if (b.size() < 8) return FALSE;
    elementLength = tarn::get16(b.data() + 2);
    count = tarn::get32(b.data() + 4);
    base = b.data();
    return count >= 1 && b.size() >= 8 + count * (4 + static_cast<size_t>(elementLength));
  }
  SHORT Indicator(DWORD i) const { return static_cast<SHORT>(tarn::get16(base + 8 + 2 * i)); }
  // Held to the element length, so a value never reaches into the next slot.
  WORD Length(DWORD i) const { return std::min(tarn::get16(base + 8 + 2 * count + 2 * i), elementLength); }
  const BYTE* Value(DWORD i) const { return base + 8 + 4 * count + static_cast<size_t>(elementLength) * i; }
};

// Element i of a returned block as the language's value: 13 bytes, or a new
// string handle with one reference in the first four.
void ReturnedValue(BYTE kind, const ValueBlock& v, DWORD i, BYTE out[13]) {
  // Starts as null, so an indicator of -1 or a value that can't be converted simply leaves it that
  // way.
  NUMBER n;
  NumSetNull(&n);
  BOOL null = v.Indicator(i) == -1;
  switch (kind) {
    case kArgNumber:
      if (!null && v.elementLength >= 8) {
        double d = 0;
        // The number arrives as a double. It is copied out because its offset in the block need
        // not be aligned.
        std::memcpy(&d, v.Value(i), 8);
        NumFromDouble(&n, d);
      }
      std::memcpy(out, n.b, 13);
      break;
    case kArgDateTime:
      if (!null) {
        std::string text(reinterpret_cast<const char*>(v.Value(i)), v.Length(i));
        if (FmtTextToDateTime(text.c_str(), &n) <= 0) NumSetNull(&n);
      }
      // A null Date/Time is marked by a zero first byte.
      if (NumIsNull(&n)) n.b[0] = 0;
      std::memcpy(out, n.b, 13);
      break;
    default: {
      std::memset(out, 0, 13);
      HSTRING s = 0;
      // NULL and an empty text both come back as handle 0.
      if (!null && v.Length(i)) {
        std::string text(reinterpret_cast<const char*>(v.Value(i)), v.Length(i));
        s = HstrCreate(static_cast<DWORD>(text.size() + 1));
        if (s) HstrAssign(s, text.c_str(), static_cast<DWORD>(text.size() + 1));
      }
      if (s) HstrAddRef(s);
      tarn::put32(out, s);
      break;
    }
  }
}

// Writes a returned value block into the argument's variable or array.
void WriteBack(const Argument& a, const std::vector<BYTE>& block) {
  ValueBlock v;
  // A block that is empty or too short for its own count leaves the variable as it was.
  if (!v.Read(block)) return;
  // A plain variable takes the first element only, whatever count the block states.
  DWORD n = (a.flags & kArgIsArray) ? v.count : 1;
  for (DWORD i = 0; i < n; ++i) {
    BYTE value[13];
    ReturnedValue(a.kind, v, i, value);
    if (a.kind == kArgString) {
      HSTRING s = tarn::get32(value);
      if (a.flags & kArgIsArray) {
        // Elements are addressed from the array's own lower bound: with a lower bound of 1, the
        // block's element 0 goes to index 1. An element without an address is passed over.
        if (FARADDR at = ArrElementAddress(a.arrayId, a.lower + static_cast<LONG>(i)))
          RunHstrAssign(static_cast<BYTE*>(FarResolve(at, 4)), s);
      } else {
        DbWriteString(a.var, s);
      }
      // Drops the reference that ReturnedValue handed over, once the value has been assigned.
      if (s) HstrRelease(s);
    } else if (a.flags & kArgIsArray) {
      ArrPutElement(kNumberElement, value, a.lower + static_cast<LONG>(i), a.arrayId);
    } else {
      DbWriteNumber(a.var, value);
    }
  }
}

// The block of an array argument's elements; elements past the array (the
// second of a one-element array) go as NULL.
std::vector<BYTE> ArrayBlock(const Argument& a) {
  // String slots are as wide as the matched parameter, so the overload must be matched before this
  // is called. With a maximum of 20 and three elements the block takes 8 + 3 * 24 = 80 bytes.
  WORD length = a.kind == kArgString ? a.maxLength : kNumberElement;
  DWORD n = static_cast<DWORD>(a.count);
  std::vector<BYTE> b(8 + n * (4 + static_cast<size_t>(length)), 0);
  tarn::put16(b.data(), a.kind);
  tarn::put16(b.data() + 2, length);
  tarn::put32(b.data() + 4, n);
  // The real number of elements, which may be below a.count because that is raised to at least 2.
  LONG have = ArrGetInfo(a.arrayId, nullptr, nullptr, nullptr, nullptr);
  for (DWORD i = 0; i < n; ++i) {
    // Each element counts as NULL until a value is found for it.
    SHORT indicator = -1;
    WORD used = 0;
    BYTE* value = b.data() + 8 + 4 * n + static_cast<size_t>(length) * i;
    if (static_cast<LONG>(i) < have) {
      BYTE element[13] = {};
      WORD got = sizeof element;
      if (ArrGetElement(&got, element, a.lower + static_cast<LONG>(i), a.arrayId)) {
        if (a.kind == kArgString) {
          HSTRING h = tarn::get32(element);
          DWORD room = 0;
          LPSTR text = h ? HstrLock(h, &room) : nullptr;
          if (text) {
            // No more than the slot's width is copied.
            used = static_cast<WORD>(std::min<size_t>(std::strlen(text), length));
            std::memcpy(value, text, used);
            HstrUnlock(h);
          }
          // A string element that was read is never sent as NULL: without a handle it goes as an
          // empty text of length 0.
          indicator = 0;
        } else if (element[0] & 0x0F) {
          // A Number or Date/Time whose low four bits are zero holds no data and stays NULL.
          std::memcpy(value, element, 13);
          used = kNumberElement;
          indicator = 0;
        }
      }
    }
    tarn::put16(b.data() + 8 + 2 * i, static_cast<WORD>(indicator));
    tarn::put16(b.data() + 8 + 2 * n + 2 * i, used);
  }
  return b;
}

// The name is bound without data first, then the block follows as a long value in pieces and is
// closed by EndLong. The client's calls answer nonzero on failure, hence the inverted tests.
BOOL BindArray(WORD cursor, const Argument& a) {
  if (DbApi().BindByName(cursor, a.bindName.c_str(), static_cast<WORD>(a.bindName.size()), nullptr, 0, 0,
                         kArrayDataKind, 0))
    return FALSE;
  std::vector<BYTE> block = ArrayBlock(a);
  for (size_t at = 0; at < block.size(); at += kDbLongWritePiece) {
    WORD piece = static_cast<WORD>(std::min<size_t>(kDbLongWritePiece, block.size() - at));
    if (DbApi().WriteLong(cursor, block.data() + at, piece)) return FALSE;
  }
  return DbApi().EndLong(cursor) == 0;
}

// An array argument: its id through SqlPLSQLExecute, its element kind and
// bounds; 0, or the message id that refuses it.
UINT ReadArray(Argument& a, HITEM scope) {
  // Wrapping the array's name in this call makes the evaluator answer with a number, the array id.
  std::string text = "SqlPLSQLExecute(" + a.text + ")";
  BYTE kind = 0, value[13];
  // The former setting is put back rather than cleared, so an evaluation that was already quiet
  // stays quiet.
  BOOL quiet = RunState.quietEvaluation;
  RunState.quietEvaluation = TRUE;
  BOOL evaluated = DbEvaluateExpression(text.c_str(), scope, &kind, value);
  RunState.quietEvaluation = quiet;
  NUMBER n;
  std::memcpy(n.b, value, 13);
  int32_t id = 0;
  // An array id has to fit a WORD and be above 0.
  if (!evaluated || kind != kDbValueNumber || NumToLong(&n, &id) != NUM_OK || id <= 0 || id > 0xFFFF) return kIllegalExpression;
  a.arrayId = static_cast<WORD>(id);
  BYTE type = 0;
  LONG lower = 0, upper = 0;
  ArrGetInfo(a.arrayId, &type, nullptr, &lower, &upper);
  if (type != kArgNumber && type != kArgString && type != kArgDateTime) return kIllegalDatatype;
  a.kind = type;
  a.lower = lower;
  LONG count = ArrGetInfo(a.arrayId, nullptr, nullptr, nullptr, nullptr);
  // A one-element array is passed as two, the second being NULL, so a count of 1 in the call text
  // stands only for a plain argument.
  a.count = std::max<LONG>(count, 2);
  return 0;
}

}  // namespace

// Talks to the server twice on the handle's cursor. The call text is sent first to fetch the
// procedure's description; only after an overload has matched are values bound and the call
// executed. The order is fixed, because matching supplies the modes that pick the returned columns
// and the lengths that size string arrays.
BOOL SqlPLSQLCommand(WORD h, LPCSTR command) {
  if (!DbCheckHandle(h)) return FALSE;
  WORD cursor = DbRecord(h)->cursor;
  DWORD brand = 0;
  WORD length = 0;
  if (DbApi().GetParameter(cursor, tarn::dbclient::kParamBrand, &brand, &length) ||
      (brand != kBrandOracle && brand != kBrandOracle7))
    return DbFatalError(kNotPlsqlDatabase);
  // Done after the brand test, so a refusal there leaves the handle's result set and statement
  // alone.
  SqlSetResultSet(h, FALSE);
  DbReleaseStatement(h);
  std::string text = command ? command : "";
  size_t open = text.find('(');
  if (open == std::string::npos) return DbFatalError(kNoLeftParenthesis);
  // Kept from before the arguments are evaluated and put back before every write-back.
  EngineRegisters saved = RunRegs;
  DbApi().SetInMessage(cursor, kMessageSize);
  DbApi().SetOutMessage(cursor, kMessageSize);
  HITEM scope = RunState.currentStatement;

  std::vector<Argument> args;
  // The vector must never grow: reallocation would copy the arguments and destroy the originals,
  // releasing string handles still in use.
  args.reserve(kMaxArguments + 1);
  for (size_t at = open + 1;;) {
    // An argument ends at the next comma, the last one at the next right parenthesis. "P(x, 5)"
    // gives "x" and, after trimming, "5".
    size_t comma = text.find(',', at);
    size_t end = comma != std::string::npos ? comma : text.find(')', at);
    if (end == std::string::npos) return DbFatalError(kNoRightParenthesis);
    if (args.size() == kMaxArguments) return DbFatalError(kTooManyParameters);
    args.emplace_back();
    Argument& a = args.back();
    int number = static_cast<int>(args.size());
    a.text = Trim(text.substr(at, end - at));
    char name[16];
    // Bind names count from 0 and message numbers from 1: the first argument is a0 but reported as
    // 1.
    std::snprintf(name, sizeof name, "a%d", number - 1);
    a.bindName = name;
    BOOL isArray = FALSE;
    if (DbIsVariableName(a.text.c_str(), scope, &isArray)) a.flags |= kArgReceives;
    // An array's elements are not evaluated here; they are read when the block for the bind is
    // built.
    if (isArray) {
      a.flags |= kArgIsArray;
      if (UINT refused = ReadArray(a, scope)) return DbFatalError(refused, number);
      if (comma == std::string::npos) break;
      at = comma + 1;
      continue;
    }
    BYTE kind = 0;
    // Evaluated quietly: a refused argument is this call's one message.
    BOOL quiet = RunState.quietEvaluation;
    RunState.quietEvaluation = TRUE;
    BOOL evaluated = DbEvaluateExpression(a.text.c_str(), scope, &kind, a.value);
    RunState.quietEvaluation = quiet;
    if (!evaluated) return DbFatalError(kIllegalExpression, number);
    switch (kind) {
      case kDbValueNumber: a.kind = kArgNumber; break;
      case kDbValueString: a.kind = kArgString; break;
      case kDbValueDateTime: a.kind = kArgDateTime; break;
      default: return DbFatalError(kIllegalDatatype, number);
    }
    if (a.flags & kArgReceives) {
      UINT error = 0;
      // A variable that can't be compiled is still passed as a value, but then fits only an IN
      // parameter.
      if (!DbCompileVariable(a.text.c_str(), scope, &a.var, &error)) a.flags &= static_cast<BYTE>(~kArgReceives);
    }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }

  // The call text: the binds by name, then each argument's count.
  std::string call = text.substr(0, open + 1);
  // For "PKG.P(x, arr)" with a three-element array the finished text is "PKG.P(:a0,:a1);1,3,;".
  for (size_t i = 0; i < args.size(); ++i) call += ":" + args[i].bindName + (i + 1 < args.size() ? "," : ");");
  for (const Argument& a : args) call += std::to_string(a.count) + ",";
  call += ";";
  if (DbApi().Retrieve(cursor, call.c_str(), 0)) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  std::vector<BYTE> description(kDescriptionBytes, 0);
  WORD got = 0;
  if (DbApi().ReadLong(cursor, 1, description.data(), kDescriptionBytes, &got) || DbApi().EndLong(cursor))
    return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);

  Mismatch failure;
  bool outValues = false;
  if (!MatchOverload(ReadDescription(description.data(), got), args, &failure, &outValues))
    return failure.id ? Report(failure) : DbFatalError(kNoFunctionMatch);

  // A String argument's length is one byte: a longer one is refused rather
  // than cut.
  for (const Argument& a : args)
    if (!(a.flags & kArgIsArray) && a.kind == kArgString && StringLength(a) > kMaxStringArgument)
      return static_cast<BOOL>(DbLayerErrorPath(h, tarn::dbclient::kErrStringCut) & 0xFFFF);
  for (const Argument& a : args)
    if (!((a.flags & kArgIsArray) ? BindArray(cursor, a) : BindArgument(cursor, a))) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  // OUT values come back as one row, so a fetch is needed only when the matched overload has some.
  if (DbApi().Execute(cursor) || (outValues && DbApi().Fetch(cursor) != 0))
    return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);

  // Columns number the returned arguments alone, in argument order. With modes 0, 1 and 2, the
  // second argument is column 1 and the third column 2.
  BYTE column = 0;
  for (const Argument& a : args) {
    if (a.mode != 1 && a.mode != 2) continue;
    ++column;
    DWORD total = 0;
    if (DbApi().LongLength(cursor, column, &total)) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
    std::vector<BYTE> block(total, 0);
    WORD read = 0;
    if ((total && DbApi().ReadLong(cursor, column, block.data(), static_cast<WORD>(total), &read)) ||
        DbApi().EndLong(cursor))
      return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
    // Cut to what was received, so that the block's size check works on real bytes and not on the
    // zero fill.
    block.resize(read);
    RunRegs = saved;
    // Values are written one at a time: an error at a later column leaves the earlier variables
    // already changed.
    WriteBack(a, block);
  }
  return TRUE;
}
