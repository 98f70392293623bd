// Date/Time values to and from the text of a field, date/time literals and
// the canonical text.
#include <cstring>
#include <string>

#include "engine/formats.h"
#include "engine/picture_block.h"
#include "engine/tools_library.h"
#include "platform/numlib/picture.h"

namespace {

constexpr DATEREC kBaseDate = {1, 1, 1899, 0, 0, 0, 0};  // the date of a time alone
constexpr int kDateLiteralChars = 10;

// The value of a parse record: its digits through the date library, the
// part marks by what the text had and the format.
void FromParsed(NUMBER* out, const DATEREC& rec, BOOL hasDate, BOOL hasTime, int format) {
  BYTE record[DATEREC_SIZE];
  DateRecWrite(record, &rec);
  // The encoder fills the bytes after the first and answers how many it used. When it answers 0,
  // the value stays all zero without a mark, which FmtTextToDateAs recognizes by the empty count.
  std::memset(out->b, 0, NUMBER_SIZE);
  int count = Tools().dateEncode(out->b + 1, record);
  out->b[0] = static_cast<BYTE>(count);
  if (!count) return;
  // A Date or Time format decides the mark whatever the text held: in a Date field, text with both
  // parts is still marked date-only. For the other formats the parts found decide, and text with
  // both gets no mark.
  BYTE mark = 0;
  if (format == FMT_Date) mark = NUM_MARK_DATE_ONLY;
  else if (format == FMT_Time) mark = NUM_MARK_TIME_ONLY;
  else if (hasDate && !hasTime) mark = NUM_MARK_DATE_ONLY;
  else if (hasTime && !hasDate) mark = NUM_MARK_TIME_ONLY;
  out->b[0] |= mark;
}

// The first byte holds the count and the part marks together, so the marks are masked off before
// the count goes to the decoder.
bool Break(const NUMBER* value, DATEREC* rec) {
  BYTE record[DATEREC_SIZE];
  if (!Tools().dateDecode(value->b + 1, value->b[0] & NUM_COUNT_MASK, record)) return false;
  DateRecRead(rec, record);
  return true;
}

// A null picture leaves the form to kind and the field's settings in the block. The text goes
// straight into out, which must have room for size bytes.
bool FormatWith(const FieldFormat& f, WORD kind, const char* picture, const NUMBER* value, char* out, int size) {
  PICBLOCK pb = FmtPictureBlock(f, kind);
  if (!Break(value, &pb.date)) return false;
  pb.datePicture = picture;
  pb.output = out;
  pb.outSize = size;
  return Tools().formatDate(&pb) > 0;
}

}  // namespace

BOOL FmtTextToDateAs(const FieldFormat& f, NUMBER* out, LPCSTR text, BOOL show) {
  Tools().setNull(out);
  bool blank = *Tools().skipBlanks(text) == 0;
  if (f.format == FMT_Unformatted) {
    if (blank) return TRUE;
    // A default FieldFormat is used here, so the field's own settings do not affect how
    // unformatted text is read.
    PICBLOCK pb = FmtPictureBlock(FieldFormat{}, PIC_DATETIME);
    pb.input = text;
    pb.date = kBaseDate;
    if (Tools().parseDate(&pb) == 1) {
      FromParsed(out, pb.date, pb.hasDate, pb.hasTime, f.format);
      return TRUE;
    }
    FmtShowValueError(show, text, kErrInvalidDate);
    return FALSE;
  }
  // This test comes before the blank one, so a format that does not fit dates is reported even for
  // blank text.
  if (f.format != FMT_Date && f.format != FMT_DateTime && f.format != FMT_Time && f.format != FMT_Picture) {
    FmtShowFormatError(show);
    return FALSE;
  }
  if (blank) {
    // A blank Date or Time field still gets its part mark, with a count of zero; for the other
    // formats the first byte is 0.
    out->b[0] = f.format == FMT_Date ? NUM_MARK_DATE_ONLY : f.format == FMT_Time ? NUM_MARK_TIME_ONLY : 0;
    return TRUE;
  }
  WORD kind = f.format == FMT_Date ? PIC_DATE : f.format == FMT_Time ? PIC_TIME : PIC_DATETIME;
  PICBLOCK pb = FmtPictureBlock(f, kind);
  pb.input = text;
  pb.date = kBaseDate;
  int r = 0;
  // The field's own picture is tried first, and text it refuses still gets the general parse
  // below. The picture is taken out of the block before that.
  if (f.format == FMT_Picture && f.picture[0]) {
    pb.datePicture = f.picture;
    r = Tools().parseDateWindowPicture(&pb);
    pb.datePicture = nullptr;
  }
  if (r != 1) {
    // The picture attempt works on the same block, so the base date is set again; otherwise parts
    // it had filled in could reach the second parse.
    pb.date = kBaseDate;
    r = Tools().parseDate(&pb);
  }
  if (r == 1) {
    FromParsed(out, pb.date, pb.hasDate, pb.hasTime, f.format);
    // Text can parse and still fail to encode. The count is then 0, and control falls through to
    // the error, where out is set to NULL again.
    if (out->b[0] & NUM_COUNT_MASK) return TRUE;
  }
  Tools().setNull(out);
  FmtShowValueError(show, text, kErrInvalidDate);
  return FALSE;
}

// NULL is a success with empty text. Unlike the parsing side there is no show argument: a failed
// conversion always asks for the message, and out is emptied so that no partial text remains. The
// buffer must hold kValueTextBytes.
BOOL FmtDateToTextAs(const FieldFormat& f, LPSTR out, const NUMBER* value) {
  out[0] = 0;
  if (Tools().isNull(value)) return TRUE;
  bool ok = false;
  switch (f.format) {
    case FMT_Unformatted: ok = FormatWith(f, PIC_DATETIME, kCanonicalDateTimePicture, value, out, kValueTextBytes); break;
    case FMT_Date: ok = FormatWith(f, PIC_DATE, nullptr, value, out, kValueTextBytes); break;
    case FMT_DateTime: ok = FormatWith(f, PIC_DATETIME, nullptr, value, out, kValueTextBytes); break;
    case FMT_Time: ok = FormatWith(f, PIC_TIME, nullptr, value, out, kValueTextBytes); break;
    case FMT_Picture: ok = f.picture[0] && FormatWith(f, PIC_DATETIME, f.picture, value, out, kValueTextBytes); break;
    default: break;
  }
  if (ok) return TRUE;
  out[0] = 0;
  FmtShowFormatError(TRUE);
  return FALSE;
}

BOOL FmtTextToDate(HWND window, NUMBER* out, LPCSTR text, BOOL show) {
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return FmtTextToDateAs(f, out, text, show);
}

BOOL FmtDateToText(HWND window, LPSTR out, const NUMBER* value) {
  FieldFormat f;
  FmtFieldFormatOf(window, TRUE, &f);
  return FmtDateToTextAs(f, out, value);
}

// Differs from FmtDateToText only in passing FALSE to the format lookup, as FmtTextToDate does.
BOOL FmtDateToTextByIndex(HWND window, LPSTR out, const NUMBER* value) {
  FieldFormat f;
  FmtFieldFormatOf(window, FALSE, &f);
  return FmtDateToTextAs(f, out, value);
}

// Answers how many characters of text the literal takes, leading blanks included; 0 when text does
// not start with one, and -1 when a parse answers a negative result or the value cannot be
// encoded. Two blanks, a ten-character date and an accepted "-23.59" give 2 + 10 + 6 = 18.
int FmtTextToDateTime(LPCSTR text, NUMBER* out) {
  Tools().setNull(out);
  const char* start = Tools().skipBlanks(text);
  if (*start < '0' || *start > '9' || std::strlen(start) < kDateLiteralChars) return 0;
  std::string date(start, kDateLiteralChars);
  if (date.find_first_of(",/") != std::string::npos) return 0;
  COUNTRYFMT c;
  CountryRecordRead(&c, CountryRecordFind(COUNTRY_DEFAULT));
  DATEREC rec = {};
  BOOL hasDate = FALSE, hasTime = FALSE;
  int r = PicParseDateText(date.c_str(), kDateLiteralPicture, &c, PIC_DATE, &rec, &hasDate, &hasTime);
  if (r != 1) return r < 0 ? -1 : 0;
  const char* end = start + kDateLiteralChars;
  if (*end == '-') {
    const char* t = end + 1;
    size_t n = std::strspn(t, "0123456789.");
    // The time is parsed into a copy, so text after the dash that is no time leaves the date as it
    // was. The literal then ends before the dash, which stays for the caller.
    DATEREC timed = rec;
    int tr = n ? PicParseDateText(std::string(t, n).c_str(), kTimeLiteralPicture, &c, PIC_TIME, &timed, &hasDate,
                                  &hasTime)
               : 0;
    if (tr < 0) return -1;
    if (tr == 1) {
      rec = timed;
      end = t + n;
    }
  }
  BYTE record[DATEREC_SIZE];
  DateRecWrite(record, &rec);
  int count = Tools().dateEncode(out->b + 1, record);
  if (!count) return -1;
  out->b[0] = static_cast<BYTE>(count);
  return static_cast<int>(end - text);
}

// Gives empty text for NULL and shows no message on failure. The formatter is told out has 32
// bytes, so callers need to provide that many.
void FmtDateTimeToCanonicalText(LPSTR out, const NUMBER* value) {
  out[0] = 0;
  if (Tools().isNull(value)) return;
  FormatWith(FieldFormat{}, PIC_DATETIME, kCanonicalDateTimePicture, value, out, 32);
}
