// Stored procedure calls against a test back end of the client that
// answers as a procedure brand (4): it describes two procedures, records
// the binds by name and returns OUT values.
#include <map>

#include "data/client_api.h"
#include "data/sql_builtins.h"
#include "data_world.h"

namespace datatest {
namespace {

using namespace tarn::dbclient;

struct Bound {
  BYTE kind;
  std::string bytes;
};

// What the back end was given and what it answers.
struct BackEnd {
  std::string call;
  std::map<std::string, Bound> binds;
  std::vector<std::vector<BYTE>> outValues;  // column 1, 2, ...
  bool fetched = false;
} backEnd;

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
  return call.rfind("getnum(", 0) == 0 ? getnum : adjust;
}

DbClientApi TestBackEnd() {
  DbClientApi api = DbClientOwnApi();
  api.GetParameter = [](WORD cursor, WORD parameter, void* value, WORD* length) -> WORD {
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
    backEnd.binds[name] = {kind, std::string(static_cast<const char*>(data), length)};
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
    Declare({{kNumberVar, "nIn"}, {kStringVar, "sIn"}, {kStringVar, "sOut"}, {kNumberVar, "nOut"}});
    tarn::dbclient::testing::make_sqlite(dirs_.data() + "/ora.db", "");
    UseDatabase("ORA");
    ASSERT_TRUE(SqlConnect(&h_));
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
  backEnd.outValues = {ScalarBlock(2, 40, 0, "after")};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "adjust( sIn , sOut)"));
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

TEST_F(PlsqlTest, OutNumbersTakeTheValueOrStayNull) {
  SetNum("nOut", "5");
  backEnd.outValues = {NumberBlock(0, 2.5)};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "getnum(nOut)"));
  EXPECT_EQ(Num("nOut"), "2.5");
  backEnd.outValues = {NumberBlock(-1, 0)};
  ASSERT_TRUE(SqlPLSQLCommand(h_, "getnum(nOut)"));
  EXPECT_EQ(Num("nOut"), "NULL");
}

TEST_F(PlsqlTest, RefusalsNameTheirArgument) {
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
  };
  for (const Case& c : cases) {
    modeltest::Boxes().clear();
    EXPECT_FALSE(SqlPLSQLCommand(h_, c.command)) << c.command;
    EXPECT_EQ(FatalBoxes(c.box), 1) << c.command;
  }
}

}  // namespace
}  // namespace datatest
