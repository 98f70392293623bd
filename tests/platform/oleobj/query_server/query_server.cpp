// A query tool stand-in for tests: "VantorQueryServer" and
// "VantorTableServer" objects hold a small query definition written as
// lines of "key=value" (their saved data), and their server window answers
// message 1564 with the definition ("Vostrel:QueryDef") and the column
// settings ("Vostrel:ColumnSettings") built from it, 0 when it has none.
//   database= user= password=  the connection texts
//   select= from= where= key=  the SELECT, FROM, WHERE and key WHERE texts
//   clause=                    up to three further clauses
//   keys=1,2                   the key column numbers
//   view=1                     the initial view flag
//   face= height=              the font; textcolour= windowcolour= numbers
//   column=title|name|format|type|width   one per column, in order
// Edit reports a change, Close closes the server.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/oleobj/oleserver.h"

namespace {

// The test that drives this server sends the same number in its own SendMessage call, so both must
// change together.
constexpr UINT kAskData = 1564;

// One column line. Parts left out at the end keep these defaults, so "Name|NAME" has type 0 and
// width 1000.
struct Column {
  std::string title, name, format;
  int type = 0;
  long width = 1000;
};

// State of one object, created by Parse and freed by Release. Texts that no line sets stay empty,
// and QueryDef and ColumnSettings test for that.
struct Query {
  // keys holds one raw byte for a column number, not its digits: the line "keys=1,2" is kept as
  // the bytes 1 and 2.
  std::string database, user, password, select, from, where, key, keys;
  std::vector<std::string> clauses;
  std::string face = "Helv";
  int height = -13;
  DWORD textColour = 0, windowColour = 0xFFFFFF;
  int view = 0;
  std::vector<Column> columns;
  std::string text;  // as given, which save writes back
};

// Set by OleRegisterServers before the classes are registered; Block, Draw and Message use it
// without a check.
const OleServerHost* host = nullptr;
// A verb's place in this list is the number DoVerb gets, and the null entry ends the list.
const char* const kVerbs[] = {"&Edit", "&Close", nullptr};

// Keeps empty parts and returns at least one, so "a||b" gives three parts and "" gives one. Parse
// relies on that when it reads f[0] unchecked.
std::vector<std::string> Split(const std::string& s, char by) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == by) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Builds a new Query that the caller owns, or returns null when a line has no "=" or an unknown
// key. A repeated key replaces the earlier value, except that clause, keys and column lines add
// up.
Query* Parse(const std::string& text) {
  auto* q = new Query;
  q->text = text;
  for (const std::string& line : Split(text, '\n')) {
    size_t eq = line.find('=');
    // A newline at the end of the text leaves one empty last line, which must not count as
    // malformed.
    if (line.empty()) continue;
    if (eq == std::string::npos) {
      delete q;
      return nullptr;
    }
    // The first "=" divides the line, so values may hold more of them: "where=WHERE ID = 5" gives
    // the value "WHERE ID = 5".
    std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    if (k == "database") q->database = v;
    else if (k == "user") q->user = v;
    else if (k == "password") q->password = v;
    else if (k == "select") q->select = v;
    else if (k == "from") q->from = v;
    else if (k == "where") q->where = v;
    else if (k == "key") q->key = v;
    else if (k == "clause") q->clauses.push_back(v);
    else if (k == "keys") {
      for (const std::string& n : Split(v, ',')) q->keys += static_cast<char>(std::atoi(n.c_str()));
    } else if (k == "view") q->view = std::atoi(v.c_str());
    else if (k == "face") q->face = v;
    else if (k == "height") q->height = std::atoi(v.c_str());
    else if (k == "textcolour") q->textColour = std::strtoul(v.c_str(), nullptr, 0);
    else if (k == "windowcolour") q->windowColour = std::strtoul(v.c_str(), nullptr, 0);
    else if (k == "column") {
      std::vector<std::string> f = Split(v, '|');
      Column c;
      c.title = f[0];
      if (f.size() > 1) c.name = f[1];
      if (f.size() > 2) c.format = f[2];
      if (f.size() > 3) c.type = std::atoi(f[3].c_str());
      if (f.size() > 4) c.width = std::atol(f[4].c_str());
      q->columns.push_back(c);
    } else {
      delete q;
      return nullptr;
    }
  }
  return q;
}

// Low byte first whatever the machine's own order: 0x1234 is stored as 34 12.
void Put16(BYTE* p, unsigned v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}
void Put32(BYTE* p, DWORD v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}
// Cuts the text to room - 1 bytes and writes no terminator. The target must be zeroed beforehand,
// as the buffer in QueryDef is.
void PutText(BYTE* p, const std::string& s, size_t room) { std::memcpy(p, s.data(), s.size() < room ? s.size() : room - 1); }

// Copies the bytes into a new global block. Nothing here frees it: the handle goes out in an
// answer, and whoever asked has to free it. Returns 0 when the allocation fails.
HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL h = host->globalAlloc(static_cast<DWORD>(size));
  if (!h) return 0;
  std::memcpy(host->globalLock(h), bytes, size);
  host->globalUnlock(h);
  return h;
}
HGLOBAL TextBlock(const std::string& s) { return Block(s.c_str(), s.size() + 1); }

// Builds a packed record of 112 bytes in which longer texts appear as 16-bit handles of further
// blocks. Each call allocates a fresh set, so the receiver frees those handles as well as the
// record.
HGLOBAL QueryDef(const Query& q) {
  if (q.select.empty()) return 0;
  BYTE b[112] = {};
  // The three texts fill bytes 0 to 36 (9 + 9 + 19), which puts the first handle at offset 37.
  PutText(b, q.database, 9);
  PutText(b + 9, q.user, 9);
  PutText(b + 18, q.password, 19);
  Put16(b + 37, TextBlock(q.select));
  Put16(b + 39, TextBlock(q.from));
  if (!q.where.empty()) Put16(b + 41, TextBlock(q.where));
  // Three slots at offsets 43, 45 and 47; a fourth clause would run into the font at 49, so
  // further ones are dropped.
  for (size_t i = 0; i < q.clauses.size() && i < 3; ++i) Put16(b + 43 + 2 * i, TextBlock(q.clauses[i]));
  // The font takes bytes 49 to 98, laid out like a 16-bit LOGFONT: height first, weight 8 bytes
  // in, the 32-byte face name 18 bytes in.
  Put16(b + 49, static_cast<unsigned>(q.height));
  Put16(b + 57, 400);
  PutText(b + 49 + 18, q.face, 32);
  Put32(b + 99, q.textColour);
  Put32(b + 103, q.windowColour);
  if (!q.key.empty()) Put16(b + 107, TextBlock(q.key));
  // Stored even without key columns, as a block with just the terminator, so this handle can be
  // freed without a test for 0.
  Put16(b + 109, TextBlock(q.keys));
  b[111] = static_cast<BYTE>(q.view & 1);
  return Block(b, sizeof b);
}

// A 6-byte head with the column count at offset 4, then for each column a 48-byte record followed
// by title, name and format, each with its terminator. Records therefore vary in length:
// "Name|NAME||1|1500" takes 48 + 5 + 5 + 1 = 59 bytes.
HGLOBAL ColumnSettings(const Query& q) {
  if (q.columns.empty()) return 0;
  std::vector<BYTE> b(6);
  Put16(b.data() + 4, static_cast<unsigned>(q.columns.size()));
  for (const Column& c : q.columns) {
    BYTE r[48] = {};
    Put32(r + 2, static_cast<DWORD>(c.width));
    Put16(r + 12, 0xFFFF);
    Put16(r + 14, 0xFFFF);
    r[28] = static_cast<BYTE>(c.type);
    b.insert(b.end(), r, r + sizeof r);
    for (const std::string* s : {&c.title, &c.name, &c.format}) b.insert(b.end(), s->c_str(), s->c_str() + s->size() + 1);
  }
  return Block(b.data(), b.size());
}

const char kDefaultQuery[] =
    "select=SELECT NAME, CITY\nfrom=FROM CUSTOMERS\ncolumn=Name|NAME||1|1500\ncolumn=City|CITY||1|1500";
// The first column has an empty title and width 0 but still counts, so this table answers with
// three columns.
const char kDefaultTable[] =
    "select=SELECT ROWID, NAME, CITY\nfrom=FROM CUSTOMERS\ncolumn=|ROWID||1|0\ncolumn=Name|NAME||1|1500\n"
    "column=City|CITY||1|1500";

void* CreateQuery() { return Parse(kDefaultQuery); }
void* CreateTable() { return Parse(kDefaultTable); }

void* Load(const BYTE* data, DWORD size) {
  if (!data || size == 0 || size > 4096) return nullptr;
  return Parse(std::string(reinterpret_cast<const char*>(data), size));
}

// Returns the length needed even when nothing is copied, so a caller can ask with a null buffer
// first. The text goes out without a terminator, and Load takes it back by size.
DWORD Save(void* state, BYTE* out, DWORD size) {
  const std::string& t = static_cast<Query*>(state)->text;
  if (out && size >= t.size()) std::memcpy(out, t.data(), t.size());
  return static_cast<DWORD>(t.size());
}

void Extent(void*, LONG* width, LONG* height) {
  *width = 2540;
  *height = 1270;
}

void Draw(void*, HDC dc, const RECT* rect) {
  host->fillRect(dc, rect, 0xFFFFFF);
  host->frameRect(dc, rect, 0);
  host->drawText(dc, rect, "Query", 0);
}

int DoVerb(void*, int verb) { return verb == 0 ? OLE_VERB_CHANGED : verb == 1 ? OLE_VERB_CLOSE : -1; }

// snprintf returns the untruncated length, so a cut text has to report size - 1 instead: 21
// characters in a buffer of 10 give 9.
int Describe(void* state, char* buffer, int size) {
  int n = std::snprintf(buffer, static_cast<size_t>(size), "Query, %s", static_cast<Query*>(state)->from.c_str());
  return n < size ? n : size - 1;
}

void Release(void* state) { delete static_cast<Query*>(state); }

// Registered format numbers are handed out at run time, so the two formats are looked up by name
// at each request.
LRESULT Message(void* state, UINT message, WPARAM wParam, LPARAM) {
  if (message != kAskData) return 0;
  const Query& q = *static_cast<Query*>(state);
  if (wParam == host->clipboardFormat("Vostrel:QueryDef")) return QueryDef(q);
  if (wParam == host->clipboardFormat("Vostrel:ColumnSettings")) return ColumnSettings(q);
  return 0;
}

const OleServerClass kQuery = {"VantorQueryServer", "Vantor Query", kVerbs, CreateQuery, Load, Save, Extent, Draw,
                               DoVerb, Describe, Release, Message};
// Differs from kQuery in its names and default definition; saved data of either class loads the
// same way.
const OleServerClass kTable = {"VantorTableServer", "Vantor Table", kVerbs, CreateTable, Load, Save, Extent, Draw,
                               DoVerb, Describe, Release, Message};

}  // namespace

// The second class is not tried when the first fails to register, and the result is then FALSE.
extern "C" __attribute__((visibility("default"))) BOOL OleRegisterServers(const OleServerHost* h) {
  if (!h || h->version < 2) return FALSE;
  host = h;
  return h->registerClass(&kQuery) && h->registerClass(&kTable);
}
