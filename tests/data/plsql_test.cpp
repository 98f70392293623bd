// Stored procedure calls against a test back end of the client that
// answers as a procedure brand (4): it describes two procedures, records
// the binds by name and returns OUT values.
#include <map>
#include <tuple>

#include "engine/arrays.h"
#include "engine/builtin_table.h"
#include "engine/strings.h"

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data_world.h"

namespace datatest {
namespace {

using namespace tarn::dbclient;

// Checks how a stored procedure call is parsed, matched to an overload, bound by name and given
// its OUT values, without a server that has procedures. A copy of the client table is partly
// replaced by functions that keep what they are given in one global record. Retrieve notes the
// call text, ReadLong then serves the procedure's description, binds and long writes are stored
// under their names, and after Fetch the same ReadLong serves the OUT values. A test therefore
// sets the OUT values before it runs the command. The helper functions build the binary blocks
// that a server would send.
struct Bound {
  BYTE kind;
  std::string bytes;
};

// What the back end was given and what it answers.
struct BackEnd {
  // Retrieve clears the binds and the fetched flag for each command. The long data and the OUT
  // values stay, since a test fills the latter beforehand; the fixture resets the whole record
  // between tests.
  std::string call;
  std::map<std::string, Bound> binds;
  std::map<std::string, std::vector<BYTE>> longs;  // written after a bind by name
  std::string lastBind;
  std::vector<std::vector<BYTE>> outValues;  // column 1, 2, ...
  bool fetched = false;
} backEnd;

// Low byte first: 40 becomes the bytes 40 and 0.
void Put16(std::vector<BYTE>& b, WORD v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}
void Put32(std::vector<BYTE>& b, DWORD v) {
  Put16(b, static_cast<WORD>(v));
  Put16(b, static_cast<WORD>(v >> 16));
}
// Records: overload, position, type, mode, length.
std::vector<BYTE> Description(std::vector<std::array<WORD, 5>> records) {
  // A count comes first, then seven words for each record, two of them unused and set to 0. The
  // four records of adjust make 2 + 4 * 14 = 58 bytes.
  std::vector<BYTE> b;
  Put16(b, static_cast<WORD>(records.size()));
  for (auto& r : records) {
    Put16(b, r[0]);
    Put16(b, r[1]);
    Put16(b, 0);
    Put16(b, r[2]);
    Put16(b, r[3]);
    Put16(b, r[4]);
    Put16(b, 0);
  }
  return b;
}
// A block with one element: kind, element length, a count of 1, indicator, actual length, then the
// value padded with zeros. For "after" in 40 bytes the length word is 5 and the block has 12 + 40
// = 52 bytes.
std::vector<BYTE> ScalarBlock(WORD kind, WORD elementLength, SHORT indicator, const std::string& value) {
  std::vector<BYTE> b;
  Put16(b, kind);
  Put16(b, elementLength);
  Put32(b, 1);
  Put16(b, static_cast<WORD>(indicator));
  Put16(b, static_cast<WORD>(value.size()));
  std::string v = value;
  v.resize(elementLength, '\0');
  b.insert(b.end(), v.begin(), v.end());
  return b;
}
// An array block of n elements of one length: indicator, length and bytes each.
std::vector<BYTE> ArrayBlockOf(WORD kind, WORD elementLength, std::vector<std::tuple<SHORT, std::string>> values) {
  std::vector<BYTE> b;
  Put16(b, kind);
  Put16(b, elementLength);
  Put32(b, static_cast<DWORD>(values.size()));
  // The parts are grouped, not interleaved: all indicators, then all lengths, then all values.
  // With three strings of 6 bytes the indicators start at 8, the lengths at 14 and the values at
  // 20.
  for (auto& [indicator, v] : values) Put16(b, static_cast<WORD>(indicator));
  for (auto& [indicator, v] : values) Put16(b, static_cast<WORD>(v.size()));
  for (auto& [indicator, v] : values) {
    std::string bytes = v;
    bytes.resize(elementLength, '\0');
    b.insert(b.end(), bytes.begin(), bytes.end());
  }
  return b;
}
std::string Double(double d) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &d, 8);
  return bytes;
}
// Numbers come back as the 8 raw bytes of a double. The value is present even when the indicator
// is -1, and the receiver has to ignore it then.
std::vector<BYTE> NumberBlock(SHORT indicator, double value) {
  std::string bytes(8, '\0');
  std::memcpy(bytes.data(), &value, 8);
  return ScalarBlock(1, 8, indicator, bytes);
}

const std::vector<BYTE>& DescriptionFor(const std::string& call) {
  // adjust(IN NUMBER, IN OUT VARCHAR2(40)) and adjust(IN VARCHAR2, IN OUT VARCHAR2(40))
  static const std::vector<BYTE> adjust = Description({{1, 1, 2, 0, 22}, {1, 2, 1, 2, 40}, {2, 1, 1, 0, 30}, {2, 2, 1, 2, 40}});
  // getnum(OUT NUMBER)
  static const std::vector<BYTE> getnum = Description({{1, 1, 2, 1, 22}});
  // scale(IN OUT table of NUMBER, IN OUT table of VARCHAR2(6)): each table's
  // record is followed by its element's.
  static const std::vector<BYTE> scale = Description({{1, 1, 251, 2, 0}, {1, 1, 2, 0, 22}, {1, 2, 251, 2, 0}, {1, 2, 1, 0, 6}});
  // Only the start of the call text decides, as the argument part varies. A name other than scale
  // or getnum gets the description of adjust. The static vectors let the reference outlive the
  // call.
  if (call.rfind("scale(", 0) == 0) return scale;
  return call.rfind("getnum(", 0) == 0 ? getnum : adjust;
}

DbClientApi TestBackEnd() {
  // Entries that are not replaced below still run against the SQLite connection. The replacements
  // capture nothing, as they must convert to plain function pointers, and so they share the global
  // record.
  DbClientApi api = DbClientOwnApi();
  api.GetParameter = [](WORD cursor, WORD parameter, void* value, WORD* length) -> WORD {
    // Only the brand is answered here. Other parameters keep their real values, with the real
    // cursor.
    if (parameter != kParamBrand) return DbClientOwnApi().GetParameter(cursor, parameter, value, length);
    DWORD brand = 4;
    std::memcpy(value, &brand, 4);
    *length = 4;
    return 0;
  };
  api.Retrieve = [](WORD, LPCSTR text, WORD) -> WORD {
    backEnd.call = text;
    backEnd.binds.clear();
    backEnd.fetched = false;
    return 0;
  };
  api.ReadLong = [](WORD, BYTE column, void* buffer, WORD asked, WORD* got) -> WORD {
    // The fetched flag decides what a read means: the description before Fetch, an OUT value after
    // it. Columns count from 1, so column 1 is the first entry, and at() throws if a test supplied
    // too few values.
    const std::vector<BYTE>& b = backEnd.fetched ? backEnd.outValues.at(column - 1) : DescriptionFor(backEnd.call);
    *got = static_cast<WORD>(std::min<size_t>(asked, b.size()));
    std::memcpy(buffer, b.data(), *got);
    return 0;
  };
  api.LongLength = [](WORD, BYTE column, DWORD* length) -> WORD {
    *length = static_cast<DWORD>(backEnd.outValues.at(column - 1).size());
    return 0;
  };
  api.EndLong = [](WORD) -> WORD { return 0; };
  api.BindByName = [](WORD, LPCSTR name, WORD, const void* data, BYTE length, WORD, BYTE kind, WORD) -> WORD {
    // A null pointer is recorded as an empty string. The length parameter is one byte wide, which
    // is where the limit of 255 for String arguments comes from.
    backEnd.binds[name] = {kind, data ? std::string(static_cast<const char*>(data), length) : std::string()};
    backEnd.lastBind = name;
    return 0;
  };
  api.WriteLong = [](WORD, const void* data, WORD length) -> WORD {
    // Long data carries no name of its own and belongs to the latest bind. Pieces are appended, so
    // a block may arrive in several writes.
    auto& b = backEnd.longs[backEnd.lastBind];
    b.insert(b.end(), static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + length);
    return 0;
  };
  api.Execute = [](WORD) -> WORD { return 0; };
  api.Fetch = [](WORD) -> WORD {
    backEnd.fetched = true;
    return 0;
  };
  return api;
}

class PlsqlTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Declare({{kNumberVar, "nIn"}, {kStringVar, "sIn"}, {kStringVar, "sOut"}, {kNumberVar, "nOut"}, {kNumberVar, "aNum[]"},
             {kStringVar, "aStr[]"}});
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/ora.db", "");
    UseDatabase("ORA");
    // The connect runs before the test back end is installed, so the handle belongs to a real
    // connection on the SQLite file.
    ASSERT_TRUE(SqlConnect(&h_));
    // Array arguments are found by calling SqlPLSQLExecute.
    LibInstallBuiltins(DbSqlBuiltinTable());
    LibInstallDispatchTable();
    api_ = TestBackEnd();
    DbSetClientApi(&api_);
    backEnd = BackEnd{};
  }
  void TearDown() override {
    DbSetClientApi(nullptr);
    DataTest::TearDown();
  }
  DbClientApi api_{};
  WORD h_ = 0;
};

TEST_F(PlsqlTest, TheMatchingOverloadIsBoundByNameAndOutValuesComeBack) {
  SetStr("sIn", "abc");
  SetStr("sOut", "before");
  // One value is enough: sIn is an IN argument, so the first OUT column belongs to sOut, although
  // that is the second argument.
  backEnd.outValues = {ScalarBlock(2, 40, 0, "after")};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "adjust( sIn , sOut)"));
  // Arguments are named from a0 on. After the semicolon stands an element count for each of them,
  // 1 for a scalar. The blanks around the names in the command are gone.
  EXPECT_EQ(backEnd.call, "adjust(:a0,:a1);1,1,;");
  ASSERT_EQ(backEnd.binds.size(), 2u);
  EXPECT_EQ(backEnd.binds["a0"].kind, 2);  // the String overload
  EXPECT_EQ(backEnd.binds["a0"].bytes, "abc");
  EXPECT_EQ(backEnd.binds["a1"].bytes, "before");
  EXPECT_EQ(Str("sOut"), "after");

  SetNum("nIn", "12");
  ASSERT_TRUE(SqlPLSQLCommand(h_, "adjust(nIn * 2, sOut)"));
  EXPECT_EQ(backEnd.binds["a0"].kind, 11);  // the Number overload, with the expression's value
}

// A String argument is bound with a one-byte length: 255 bytes go whole, a
// longer one is refused through the error path, never cut.
TEST_F(PlsqlTest, StringArgumentsPast255BytesAreRefused) {
  backEnd.outValues = {ScalarBlock(2, 40, 0, "after")};
  SetStr("sOut", "x");
  SetStr("sIn", std::string(255, 'a'));
  ASSERT_TRUE(SqlPLSQLCommand(h_, "adjust(sIn, sOut)"));
  EXPECT_EQ(backEnd.binds["a0"].bytes, std::string(255, 'a'));
  EXPECT_TRUE(seen_.empty());
  // The binds of the accepted call are dropped, so that the empty map checked below speaks for the
  // refused call alone.
  backEnd.binds.clear();
  SetStr("sIn", std::string(256, 'a'));
  answer_ = FALSE;
  EXPECT_FALSE(SqlPLSQLCommand(h_, "adjust(sIn, sOut)"));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].code, tarn::dbclient::kErrStringCut);
  EXPECT_TRUE(backEnd.binds.empty()) << "nothing bound, nothing run";
  EXPECT_EQ(SqlError(h_), 0) << "the code is the error path's";
}

TEST_F(PlsqlTest, OutNumbersTakeTheValueOrStayNull) {
  SetNum("nOut", "5");
  backEnd.outValues = {NumberBlock(0, 2.5)};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "getnum(nOut)"));
  EXPECT_EQ(Num("nOut"), "2.5");
  // An indicator of -1 makes the variable NULL. It still holds 2.5 from the call before, so an
  // untouched variable would fail the check.
  backEnd.outValues = {NumberBlock(-1, 0)};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "getnum(nOut)"));
  EXPECT_EQ(Num("nOut"), "NULL");
}

TEST_F(PlsqlTest, ArraysGoAsBlocksWithTheirCountsAndComeBackElementByElement) {
  WORD nums = ArrCreate(13, 0, 0, ARR_NUMBER, 0);  // one element: passed as two
  WORD strs = ArrCreate(4, 1, 3, ARR_STRING, 0);
  ASSERT_TRUE(nums && strs);
  // An array variable holds the handle of its array, which is set here directly. The elements run
  // from 0 to 0 and from 1 to 3.
  tarn::put16(Var("aNum"), nums);
  tarn::put16(Var("aStr"), strs);
  NUMBER n;
  NumFromText(&n, "7");
  ASSERT_TRUE(ArrPutElement(13, n.b, 0, nums));
  HSTRING s = HstrCreate(10);
  // Nine characters and the terminator, for a parameter described with 6 bytes. This is the
  // element that has to be cut.
  HstrAssign(s, "toolong!!", 10);
  RunHstrAssign(static_cast<BYTE*>(FarResolve(ArrElementAddress(strs, 2), 4)), s);
  // One block for each table, in argument order. The numbers come back as two elements because the
  // one-element array was sent as two; the second has no place in the array.
  backEnd.outValues = {ArrayBlockOf(1, 8, {{0, Double(1.5)}, {-1, ""}}),
                       ArrayBlockOf(2, 6, {{0, "x"}, {0, "yz"}, {-1, ""}})};

  ASSERT_TRUE(SqlPLSQLCommand(h_, "scale(aNum, aStr)"));
  // The counts are 2 for the padded number array and 3 for the strings.
  EXPECT_EQ(backEnd.call, "scale(:a0,:a1);2,3,;");
  EXPECT_EQ(backEnd.binds["a0"].kind, 23);
  std::vector<BYTE> sent = backEnd.longs["a1"];
  // A header of 8 bytes, then for each element an indicator, a length and 6 bytes of text, 38 in
  // all. Element 2 of the array is the second in the block: its indicator lies at 10, its length
  // at 16 and its text at 26.
  ASSERT_EQ(sent.size(), 8u + 3 * (4 + 6));
  EXPECT_EQ(tarn::get16(sent.data() + 2), 6);  // the described length
  EXPECT_EQ(tarn::get32(sent.data() + 4), 3u);
  EXPECT_EQ(static_cast<SHORT>(tarn::get16(sent.data() + 8 + 2)), 0);
  EXPECT_EQ(tarn::get16(sent.data() + 8 + 6 + 2), 6);  // cut to the element length
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 20 + 6), 6), "toolon");
  std::vector<BYTE> numbers = backEnd.longs["a0"];
  // Numbers go out in the 13-byte form they have in the array, though they come back as doubles: 8
  // + 2 * 17 = 42 bytes.
  ASSERT_EQ(numbers.size(), 8u + 2 * (4 + 13));
  EXPECT_EQ(static_cast<SHORT>(tarn::get16(numbers.data() + 10)), -1);  // the padding element is NULL

  BYTE element[13];
  // The size is passed by pointer and set again before each call, 13 for a number and 4 for a
  // string handle.
  WORD got = 13;
  ASSERT_TRUE(ArrGetElement(&got, element, 0, nums));
  std::memcpy(n.b, element, 13);
  char text[32];
  NumToText(&n, text, sizeof text);
  EXPECT_STREQ(text, "1.5");
  got = 4;
  // This element was sent as "toolon" and now holds the returned "yz", so the new value has
  // replaced the old string.
  ASSERT_TRUE(ArrGetElement(&got, element, 2, strs));
  DWORD length = 0;
  HSTRING back = tarn::get32(element);
  ASSERT_TRUE(back);
  EXPECT_STREQ(HstrLock(back, &length), "yz");
  HstrUnlock(back);
  got = 4;
  ASSERT_TRUE(ArrGetElement(&got, element, 3, strs));
  EXPECT_EQ(tarn::get32(element), 0u);  // NULL: the empty string
  ArrFree(nums);
  ArrFree(strs);
}

TEST_F(PlsqlTest, RefusalsNameTheirArgument) {
  // Parameters are numbered from 1 in these texts, while the bind names start at a0. For
  // adjust(nIn, 'literal') the first overload fails on the literal, which cannot receive a value,
  // and the second on the Number given for a String; the second reason is shown.
  struct Case {
    const char* command;
    const char* box;
  } cases[] = {
      {"adjust sIn", "No left parenthesis"},
      {"adjust(sIn, sOut", "No right parenthesis"},
      {"getnum(5)", "parameter #1 cannot be a receive variable"},
      {"getnum(nOut, nOut)", "parameter count mismatch"},
      // With every overload failing, the last one's reason is given.
      {"adjust(nIn, 'literal')", "parameter #1 datatype mismatch.  Tarnwick parameter is Number, PL/SQL parameter is String."},
      {"getnum(sOut)", "parameter #1 datatype mismatch.  Tarnwick parameter is String, PL/SQL parameter is Number."},
      {"adjust(nosuchname, sOut)", "Illegal PL/SQL expression, parameter #1."},
      {"scale(nIn, aStr)", "array vs. scalar mismatch, parameter #1."},
  };
  // The scale case needs a real array as its second argument, so that the mismatch reported is
  // that of nIn, parameter 1.
  WORD strs = ArrCreate(4, 0, kArrDynamic, ARR_STRING, 0);
  tarn::put16(Var("aStr"), strs);
  for (const Case& c : cases) {
    modeltest::Boxes().clear();
    EXPECT_FALSE(SqlPLSQLCommand(h_, c.command)) << c.command;
    EXPECT_EQ(FatalBoxes(c.box), 1) << c.command;
  }
  ArrFree(strs);
}

}  // namespace
}  // namespace datatest
