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
#include "data/sql_variables.h"
#include "engine/formats.h"
#include "engine/run_state.h"
#include "model/string_handles.h"
#include "platform/kernel/bytes.h"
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
constexpr WORD kDescriptionBytes = 14280;
constexpr WORD kPlsqlTable = 251;
constexpr WORD kMessageSize = 32000;

// Argument kinds.
constexpr BYTE kArgNumber = 1, kArgString = 2, kArgDateTime = 4;
constexpr BYTE kArgIsArray = 0x01, kArgReceives = 0x02;

struct Argument {
  BYTE kind = 0;
  WORD mode = 0;  // 0 IN, 1 OUT, 2 IN OUT
  WORD maxLength = 0;
  BYTE value[13] = {};  // a Number or Date/Time, or a String handle in the first four
  BYTE flags = 0;
  std::string bindName;
  std::string text;
  DbVariableRef var;
  ~Argument() {
    if (kind == kArgString)
      if (HSTRING h = tarn::get32(value)) HstrRelease(h);
  }
};

struct Record {
  WORD overload, position, type, mode, length;
};

std::string Trim(std::string s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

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
  for (WORD i = 0; i < count && at + 14 <= got; ++i, at += 14) {
    Record r{tarn::get16(block + at), static_cast<WORD>(tarn::get16(block + at + 2) & 0x3FFF),
             tarn::get16(block + at + 6), tarn::get16(block + at + 8), tarn::get16(block + at + 10)};
    bool table = r.type == kPlsqlTable;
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
  size_t i = 0;
  while (i < records.size()) {
    WORD overload = records[i].first.overload;
    Mismatch m;
    bool out = false;
    size_t matched = 0;
    for (; i < records.size() && records[i].first.overload == overload; ++i) {
      if (m.id) continue;
      const Record& r = records[i].first;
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
      if (r.mode && !(a.flags & kArgReceives)) {
        m = {kNotReceive, number};
        continue;
      }
      a.mode = r.mode;
      if (r.mode) out = true;
      if (r.type == 1 || r.type == 96) a.maxLength = r.length;
      ++matched;
    }
    if (!m.id && matched == args.size()) {
      *outValues = out;
      return true;
    }
    if (!m.id) m.id = kCountMismatch;
    *failure = m;
  }
  return false;
}

BOOL BindArgument(WORD cursor, const Argument& a) {
  const char* name = a.bindName.c_str();
  WORD nameLength = static_cast<WORD>(a.bindName.size());
  switch (a.kind) {
    case kArgNumber:
      return DbApi().BindByName(cursor, name, nameLength, a.value + 1, a.value[0], 0, kDbKindNumber, 0) == 0;
    case kArgDateTime:
      return DbApi().BindByName(cursor, name, nameLength, a.value + 1, std::min<BYTE>(a.value[0] & 0x0F, 12), 0,
                                kDbKindDateTime, 0) == 0;
    default: {
      HSTRING h = tarn::get32(a.value);
      DWORD length = 0;
      LPSTR text = h ? HstrLock(h, &length) : nullptr;
      std::string bytes = text ? std::string(text) : std::string();
      if (text) HstrUnlock(h);
      return DbApi().BindByName(cursor, name, nameLength, bytes.data(), static_cast<BYTE>(std::min<size_t>(bytes.size(), 255)),
                                0, kDbKindString, 0) == 0;
    }
  }
}

// Writes a returned scalar value block into the argument's variable.
void WriteBack(const Argument& a, const std::vector<BYTE>& block) {
  if (block.size() < 8) return;
  DWORD n = tarn::get32(block.data() + 4);
  WORD elementLength = tarn::get16(block.data() + 2);
  if (n < 1 || block.size() < 8 + 4 * static_cast<size_t>(n) + elementLength) return;
  SHORT indicator = static_cast<SHORT>(tarn::get16(block.data() + 8));
  WORD length = tarn::get16(block.data() + 8 + 2 * n);
  const BYTE* value = block.data() + 8 + 4 * n;
  NUMBER v;
  NumSetNull(&v);
  switch (a.kind) {
    case kArgNumber: {
      if (indicator != -1 && elementLength >= 8) {
        double d = 0;
        std::memcpy(&d, value, 8);
        NumFromDouble(&v, d);
      }
      DbWriteNumber(a.var, v.b);
      break;
    }
    case kArgDateTime: {
      if (indicator != -1) {
        std::string text(reinterpret_cast<const char*>(value), std::min<WORD>(length, elementLength));
        if (FmtTextToDateTime(text.c_str(), &v) <= 0) NumSetNull(&v);
      }
      if (NumIsNull(&v)) v.b[0] = 0;
      DbWriteNumber(a.var, v.b);
      break;
    }
    default: {
      HSTRING s = 0;
      if (indicator != -1 && length) {
        std::string text(reinterpret_cast<const char*>(value), std::min<WORD>(length, elementLength));
        s = HstrCreate(static_cast<DWORD>(text.size() + 1));
        if (s) HstrAssign(s, text.c_str(), static_cast<DWORD>(text.size() + 1));
      }
      if (s) HstrAddRef(s);
      DbWriteString(a.var, s);
      if (s) HstrRelease(s);
      break;
    }
  }
}

}  // namespace

BOOL SqlPLSQLCommand(WORD h, LPCSTR command) {
  if (!DbCheckHandle(h)) return FALSE;
  WORD cursor = DbRecord(h)->cursor;
  DWORD brand = 0;
  WORD length = 0;
  if (DbApi().GetParameter(cursor, tarn::dbclient::kParamBrand, &brand, &length) ||
      (brand != kBrandOracle && brand != kBrandOracle7))
    return DbFatalError(kNotPlsqlDatabase);
  SqlSetResultSet(h, FALSE);
  DbReleaseStatement(h);
  std::string text = command ? command : "";
  size_t open = text.find('(');
  if (open == std::string::npos) return DbFatalError(kNoLeftParenthesis);
  EngineRegisters saved = RunRegs;
  DbApi().SetInMessage(cursor, kMessageSize);
  DbApi().SetOutMessage(cursor, kMessageSize);
  HITEM scope = RunState.currentStatement;

  std::vector<Argument> args;
  args.reserve(kMaxArguments + 1);
  for (size_t at = open + 1;;) {
    size_t comma = text.find(',', at);
    size_t end = comma != std::string::npos ? comma : text.find(')', at);
    if (end == std::string::npos) return DbFatalError(kNoRightParenthesis);
    if (args.size() == kMaxArguments) return DbFatalError(kTooManyParameters);
    args.emplace_back();
    Argument& a = args.back();
    int number = static_cast<int>(args.size());
    a.text = Trim(text.substr(at, end - at));
    char name[8];
    std::snprintf(name, sizeof name, "a%d", number - 1);
    a.bindName = name;
    BOOL isArray = FALSE;
    if (DbIsVariableName(a.text.c_str(), scope, &isArray)) a.flags |= kArgReceives;
    // Arrays go through the array store, which the engine does not offer yet.
    if (isArray) return DbFatalError(kIllegalDatatype, number);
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
      if (!DbCompileVariable(a.text.c_str(), scope, &a.var, &error)) a.flags &= static_cast<BYTE>(~kArgReceives);
    }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }

  // The call text: the binds by name, then each argument's count.
  std::string call = text.substr(0, open + 1);
  for (size_t i = 0; i < args.size(); ++i) call += ":" + args[i].bindName + (i + 1 < args.size() ? "," : ");");
  for (size_t i = 0; i < args.size(); ++i) call += "1,";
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

  for (const Argument& a : args)
    if (!BindArgument(cursor, a)) return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);
  if (DbApi().Execute(cursor) || (outValues && DbApi().Fetch(cursor) != 0))
    return static_cast<BOOL>(DbSqlErrorPath(h) & 0xFFFF);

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
    block.resize(read);
    RunRegs = saved;
    WriteBack(a, block);
  }
  return TRUE;
}
