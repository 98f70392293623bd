// The built-in country-format records and their byte layout.
#include "platform/numlib/country.h"

#include <cstring>

#include "platform/kernel/bytes.h"

namespace {

// Zeroes the whole field first, so the bytes after a short text are zero and the record's bytes
// depend only on its values.
void putText(BYTE* rec, int off, int width, const char* s) {
  std::memset(rec + off, 0, static_cast<size_t>(width));
  size_t n = std::strlen(s);
  // At most width - 1 characters are kept, so the zero from the memset ends the text: the 5-byte
  // currency field holds 4.
  if (n > static_cast<size_t>(width - 1)) n = static_cast<size_t>(width - 1);
  std::memcpy(rec + off, s, n);
}

// out must have room for width bytes. The last one is forced to zero, so a field filled to its end
// still gives a terminated string.
void getText(char* out, const BYTE* rec, int off, int width) {
  std::memcpy(out, rec + off, static_cast<size_t>(width));
  out[width - 1] = 0;
}

// One row of kCountries. It has no column for reserved36, text102, text117 or emptyDateBound,
// which therefore stay zero in the built-in records.
struct Entry {
  WORD code;
  const char* currency;
  WORD separated, after, digits;
  char thousand, decimal;
  WORD leadZero, dateOrder;
  char dateSep;
  WORD hour24;
  const char *am, *pm, *timeSep;
  WORD timeLeadZero, currDigits, negCurr;
  const char *shortDate, *longDate;
};

// Row order is the index order of CountryRecordAt and of the resource bytes. The row of
// COUNTRY_DEFAULT has to stay first, as the header promises.
const Entry kCountries[] = {
    {1, "$", 0, 0, 2, ',', '.', 1, FMT_Date_MDY, '/', 0, "AM", "PM", ":", 0, 2, 0, "M/d/yy",
     "dddd, MMMM dd, yyyy"},
    {44, "\xA3", 0, 0, 2, ',', '.', 1, FMT_Date_DMY, '/', 1, "", "", ":", 1, 2, 1, "dd/MM/yy",
     "dd MMMM yyyy"},
    {33, "F", 1, 1, 2, ' ', ',', 1, FMT_Date_DMY, '/', 1, "", "", ":", 1, 2, 5, "dd/MM/yy",
     "dddd d MMMM yyyy"},
    {49, "DM", 1, 1, 2, '.', ',', 1, FMT_Date_DMY, '.', 1, "", "", ":", 1, 2, 5, "dd.MM.yy",
     "dddd, d. MMMM yyyy"},
    {358, "mk", 1, 1, 2, ' ', ',', 1, FMT_Date_DMY, '.', 1, "", "", ":", 0, 2, 5, "d.M.yy",
     "d. MMMM yyyy"},
};

// The rows packed once into their byte form, so that lookups can hand out pointers to finished
// records.
struct Table {
  BYTE recs[sizeof kCountries / sizeof kCountries[0]][COUNTRY_RECORD_SIZE];
  Table() {
    int i = 0;
    for (const Entry& e : kCountries) {
      // A fresh c for each row matters: its initializers zero the text arrays, and each strncpy
      // below stops one short of the array size, which leaves the terminator in place.
      COUNTRYFMT c;
      c.code = e.code;
      std::strncpy(c.currency, e.currency, 4);
      c.currSeparated = e.separated;
      c.currAfter = e.after;
      c.digits = e.digits;
      c.thousand = e.thousand;
      c.decimal = e.decimal;
      c.leadZero = e.leadZero;
      c.dateOrder = e.dateOrder;
      c.dateSep = e.dateSep;
      c.hour24 = e.hour24;
      std::strncpy(c.am, e.am, 3);
      std::strncpy(c.pm, e.pm, 3);
      std::strncpy(c.timeSep, e.timeSep, 2);
      c.timeLeadZero = e.timeLeadZero;
      c.currDigits = e.currDigits;
      c.negCurr = e.negCurr;
      std::strncpy(c.shortDate, e.shortDate, 19);
      std::strncpy(c.longDate, e.longDate, 39);
      c.dateType = 1;
      CountryRecordWrite(recs[i++], &c);
    }
  }
};

// Built on the first call and kept until the program ends, so pointers into recs stay valid.
const Table& table() {
  static const Table t;
  return t;
}

}  // namespace

void CountryRecordWrite(BYTE* rec, const COUNTRYFMT* c) {
  // Also clears the bytes that no field covers: 2, 123, 124, 127 and 128.
  std::memset(rec, 0, COUNTRY_RECORD_SIZE);
  tarn::put16(rec + 0, c->code);
  putText(rec, 3, 5, c->currency);
  tarn::put16(rec + 8, c->currSeparated);
  tarn::put16(rec + 10, c->currAfter);
  tarn::put16(rec + 12, c->digits);
  rec[14] = static_cast<BYTE>(c->thousand);
  rec[15] = static_cast<BYTE>(c->decimal);
  tarn::put16(rec + 16, c->leadZero);
  tarn::put16(rec + 18, c->dateOrder);
  rec[20] = static_cast<BYTE>(c->dateSep);
  // Some words sit at odd offsets, here 21, so the record can't be overlaid with the struct and is
  // written field by field.
  tarn::put16(rec + 21, c->hour24);
  putText(rec, 23, 4, c->am);
  putText(rec, 27, 4, c->pm);
  putText(rec, 31, 3, c->timeSep);
  tarn::put16(rec + 34, c->timeLeadZero);
  tarn::put16(rec + 36, c->reserved36);
  tarn::put16(rec + 38, c->currDigits);
  tarn::put16(rec + 40, c->negCurr);
  putText(rec, 42, 20, c->shortDate);
  putText(rec, 62, 40, c->longDate);
  putText(rec, 102, 15, c->text102);
  putText(rec, 117, 4, c->text117);
  tarn::put16(rec + 121, c->dateType);
  tarn::put16(rec + 125, c->emptyDateBound);
}

// Mirrors CountryRecordWrite; an offset or width changed in one must change in the other. Values
// are taken as found, without range checks.
void CountryRecordRead(COUNTRYFMT* c, const BYTE* rec) {
  c->code = tarn::get16(rec + 0);
  getText(c->currency, rec, 3, 5);
  c->currSeparated = tarn::get16(rec + 8);
  c->currAfter = tarn::get16(rec + 10);
  c->digits = tarn::get16(rec + 12);
  c->thousand = static_cast<char>(rec[14]);
  c->decimal = static_cast<char>(rec[15]);
  c->leadZero = tarn::get16(rec + 16);
  c->dateOrder = tarn::get16(rec + 18);
  c->dateSep = static_cast<char>(rec[20]);
  c->hour24 = tarn::get16(rec + 21);
  getText(c->am, rec, 23, 4);
  getText(c->pm, rec, 27, 4);
  getText(c->timeSep, rec, 31, 3);
  c->timeLeadZero = tarn::get16(rec + 34);
  c->reserved36 = tarn::get16(rec + 36);
  c->currDigits = tarn::get16(rec + 38);
  c->negCurr = tarn::get16(rec + 40);
  getText(c->shortDate, rec, 42, 20);
  getText(c->longDate, rec, 62, 40);
  getText(c->text102, rec, 102, 15);
  getText(c->text117, rec, 117, 4);
  c->dateType = tarn::get16(rec + 121);
  c->emptyDateBound = tarn::get16(rec + 125);
}

int CountryCount() { return static_cast<int>(sizeof kCountries / sizeof kCountries[0]); }

const BYTE* CountryRecordAt(int index) {
  if (index < 0 || index >= CountryCount()) return nullptr;
  return table().recs[index];
}

// Code 0 becomes 1 before the search. Code 49 matches the record at index 3; an unlisted code
// gives null. The pointer refers to the shared table and is not the caller's to free.
const BYTE* CountryRecordFind(WORD code) {
  if (code == 0) code = COUNTRY_DEFAULT;
  for (int i = 0; i < CountryCount(); ++i)
    if (tarn::get16(table().recs[i]) == code) return table().recs[i];
  return nullptr;
}

// Record i starts at i * 129, so the five records make 645 bytes. The vector is the caller's own
// copy.
std::vector<BYTE> CountryResourceBytes() {
  std::vector<BYTE> v;
  for (int i = 0; i < CountryCount(); ++i) v.insert(v.end(), table().recs[i], table().recs[i] + COUNTRY_RECORD_SIZE);
  return v;
}
