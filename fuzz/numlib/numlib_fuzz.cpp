// Random text read as numbers, dates, pictures and masks, and random bytes
// taken as 13-byte values: nothing may crash or read past its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/numlib/decimal.h"
#include "platform/numlib/ordinals.h"

namespace {

// Where the sum of near values in 128 bits takes a sum or difference, it
// gives the general arithmetic's bytes.
void sums(const NUMBER& a, const NUMBER& b) {
  for (bool subtract : {false, true}) {
    NUMBER fast, general;
    if (!numlib::sumNear(&fast, &a, &b, subtract)) continue;
    if (numlib::sumGeneral(&general, &a, &b, subtract) != NUM_OK || std::memcmp(&fast, &general, sizeof fast) != 0)
      std::abort();
  }
}

void values(const uint8_t* data, size_t size) {
  NUMBER a, b, r;
  std::memset(&a, 0, sizeof a);
  std::memset(&b, 0, sizeof b);
  std::memcpy(&a, data, size < 13 ? size : 13);
  if (size > 13) std::memcpy(&b, data + 13, size - 13 < 13 ? size - 13 : 13);
  // One value, one byte form: what NumCanonical makes is valid and stays as
  // it is, and valid bytes are already canonical.
  NUMBER c = a;
  if (NumCanonical(&c) == NUM_OK) {
    NUMBER again = c;
    if (!NumIsValid(&c) || NumCanonical(&again) != NUM_OK || std::memcmp(&again, &c, sizeof c) != 0) std::abort();
    if (NumIsValid(&a) && std::memcmp(&a, &c, sizeof c) != 0) std::abort();
  } else if (NumIsValid(&a) || !NumIsNull(&c)) {
    std::abort();
  }
  NumAdd(&r, &a, &b);
  NumSubtract(&r, &a, &b);
  sums(a, b);
  NUMBER cb = b;
  NumCanonical(&cb);
  sums(c, cb);
  NumMultiply(&r, &a, &b);
  NumDivide(&r, &a, &b);
  NumCompare(&a, &b);
  double d;
  long double ld;
  int32_t i;
  int64_t i64;
  NumToDouble(&a, &d);
  NumToExtended(&a, &ld);
  NumToLong(&a, &i);
  NumToInt64(&a, &i64);
  char buf[128];
  NumToText(&a, buf, sizeof buf);
  r = a;
  NumRound(&r, static_cast<int8_t>(b.b[1]));
  r = a;
  NumTruncate(&r, b.b[2] % 40, b.b[3] % 40);
  r = a;
  NumShift(&r, static_cast<int8_t>(b.b[4]));
  DATEREC rec;
  DateBreak(&a, &rec);
  DateAddDays(&r, &a, static_cast<double>(static_cast<int16_t>(b.b[5] | (b.b[6] << 8))));
  BYTE rec16[16] = {};
  std::memcpy(rec16, data, size < 16 ? size : 16);
  BYTE digits[12];
  DbnBuild(digits, rec16);
}

void texts(const std::string& s1, const std::string& s2, uint8_t mode) {
  NUMBER n;
  double d;
  NumFromText(&n, s1.c_str());
  NumReadDouble(s1.c_str(), &d);
  char out[256];
  COUNTRYFMT c;
  CountryRecordRead(&c, CountryRecordAt(mode % CountryCount()));
  DATEREC rec{1, 1, 1899, 0, 0, 0, 0};
  BOOL hd, ht;
  PicParseDateText(s1.c_str(), s2.empty() ? nullptr : s2.c_str(), &c, static_cast<WORD>(1 + mode % 3), &rec, &hd, &ht);
  PicIsValidDatePicture(s2.c_str());
  DATEREC now{3, 1, 1995, 13, 45, 7, 123456};
  PicFormatDateText(&now, s2.c_str(), &c, out, static_cast<int>(1 + mode % sizeof out));
  PicParseNumberText(s1.c_str(), s2.c_str(), &c, &n);
  NumFromText(&n, "-1234567.891");
  PicFormatNumberText(&n, s2.c_str(), &c, out, static_cast<int>(1 + mode % sizeof out));
  PICBLOCK pb;
  PicClear(&pb);
  pb.kind = static_cast<WORD>(1 + mode % 6);
  pb.input = s1.c_str();
  pb.picture = s2.c_str();
  pb.datePicture = s2.c_str();
  pb.output = out;
  pb.outSize = sizeof out;
  PicParseNumber(&pb);
  PicFormatNumber(&pb);
  PicParseDate(&pb);
  PicFormatDate(&pb);
  MaskApply(s2.c_str(), s1.c_str(), out, sizeof out);
  MaskRemove(s2.c_str(), s1.c_str(), out, sizeof out);
  MASKEDIT me;
  MaskEditInit(&me);
  me.mask = s2.c_str();
  std::strncpy(me.text, s1.c_str(), sizeof me.text - 1);
  me.selStart = mode % 20;
  me.selEnd = mode / 10;
  static const UINT kMessages[] = {0x0102, 0x0100, 0x000C, 0x0302, 0x0303};
  me.message = kMessages[mode % 5];
  me.wParam = mode % 2 ? 0x2E : static_cast<WPARAM>(s1.empty() ? 'a' : s1[0]);
  me.lParam = reinterpret_cast<LPARAM>(s1.c_str());
  MaskEditProcess(&me);
  TxtSetMultiByte(mode & 1);
  TxtLength(s1.c_str());
  TxtLeftB(s1.c_str(), mode, out, sizeof out);
  TxtMidB(s1.c_str(), mode % 7, mode % 5, out, sizeof out);
  TxtScan(s1.c_str(), s2.c_str());
  TxtWildcardMatch(s2.c_str(), s1.c_str());
  TxtToken(s1.c_str(), " ", s2.c_str(), out, sizeof out);
  int start, len;
  TxtNextBindName(s1.c_str(), 0, &start, &len);
  TxtSetMultiByte(FALSE);
  // Plain ASCII scans alike whether the first letter is searched for (a
  // single-byte code page) or every position is walked (a code page with
  // no lead bytes).
  std::string text = s1, pattern = s2;
  for (char& c : text) c &= 0x7F;
  for (char& c : pattern) c &= 0x7F;
  int quick = TxtScan(text.c_str(), pattern.c_str());
  static const BYTE kNoLeads[] = {0};
  TxtSetMultiByte(TRUE, kNoLeads);
  if (quick != TxtScan(text.c_str(), pattern.c_str())) __builtin_trap();
  TxtSetMultiByte(FALSE);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  values(data, size);
  // Text: mode byte, then the text and a picture or mask split at the first 0x1F.
  std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
  // The C strings passed on end at their first zero, so zeros become spaces to keep the rest of
  // the input in use.
  for (char& ch : all)
    if (ch == 0) ch = ' ';
  size_t cut = all.find('\x1f');
  // Without a separator cut is npos: s1 takes the whole text and s2 is empty. Further separators
  // stay in s2.
  std::string s1 = all.substr(0, cut), s2 = cut == std::string::npos ? "" : all.substr(cut + 1);
  texts(s1, s2, data[0]);
  return 0;
}
