/*
 * Carries a file's modification time between the file system and the language's Date/Time numbers.
 * Reading goes from the file clock through local calendar time into a DATEREC, from which the
 * number is built. Setting runs the other way: the number is broken into a DATEREC, packed into
 * MS-DOS date and time words and applied through an open file handle.
 */
#include "builtins/file_dates.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "builtins/num_values.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/file.h"

namespace {
constexpr size_t kNameLimit = 143;
}  // namespace

void LibDosDateTime(const DATEREC& rec, WORD* date, WORD* time) {
  // The packed date has 7 bits for the year, 0 to 127 counted from 1980. For 15 March 1995,
  // 10:20:31, the words are date 7791 (15 * 512 + 3 * 32 + 15) and time 21135 (15 + 20 * 32 + 10 *
  // 2048); the odd second is lost.
  if (rec.year < 1980 || rec.year > 2107) {
    *date = *time = 0;
    return;
  }
  *time = static_cast<WORD>(rec.second / 2 + rec.minute * 32 + rec.hour * 2048);
  *date = static_cast<WORD>((rec.year - 1980) * 512 + rec.month * 32 + rec.day);
}

BOOL TevFileGetDateTime(LPCSTR file, BYTE* date) {
  std::string native;
  if (!file || std::strlen(file) > kNameLimit || !tarn::ResolvePath(file, native)) return FALSE;
  std::error_code ec;
  auto stamp = std::filesystem::last_write_time(native, ec);
  if (ec) return FALSE;
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(stamp)));
  std::tm* local = std::localtime(&t);
  if (!local) return FALSE;
  // The tm month counts from 0 and its year from 1900, hence the additions. A leap second of 60 is
  // taken as 59.
  DATEREC rec{static_cast<WORD>(local->tm_mon + 1), static_cast<WORD>(local->tm_mday),
              static_cast<WORD>(local->tm_year + 1900), static_cast<WORD>(local->tm_hour),
              static_cast<WORD>(local->tm_min), static_cast<WORD>(local->tm_sec > 59 ? 59 : local->tm_sec), 0};
  NUMBER n;
  if (!DateBuild(&n, &rec)) return FALSE;
  if (date) std::memcpy(date, n.b, NUMBER_SIZE);
  return TRUE;
}

BOOL TevFileSetDateTime(LPCSTR file, const BYTE* date) {
  NUMBER n = LibNumberAt(date);
  DATEREC rec;
  // A null or unbreakable date ends here, before the file is opened.
  if (!file || NumIsNull(&n) || !DateBreak(&n, &rec)) return FALSE;
  WORD dosDate = 0, dosTime = 0;
  LibDosDateTime(rec, &dosDate, &dosTime);
  HFILE h = _lopen(file, OF_READ);
  if (h == HFILE_ERROR) return FALSE;
  // The result is kept so that the handle is closed on success and failure alike.
  bool ok = tarn::SetFileDosDateTime(h, dosDate, dosTime);
  _lclose(h);
  return ok;
}
