/*
 * Classifies a file by its leading bytes, in order of certainty: a binary header at the start,
 * then one embedded further on, then the version found in text. A result of TRUE only says that
 * the file could be opened; recognised tells whether anything was found.
 */
#include "model/files/app_info.h"

#include <cstring>
#include <vector>

#include "model/files/app_header.h"
#include "platform/kernel/bytes.h"
#include "model/files/text_form.h"
#include "model/kernel_api.h"
#include "model/type_info.h"

using namespace appfile;

namespace {

constexpr UINT kFirstRead = 2048;
constexpr DWORD kSearchMore = 12000;

// Guards against the four magic bytes turning up by chance in other data.
bool PlausibleVersion(WORD v) { return v >= 300 && v <= 999; }

bool StartsNoCase(const BYTE* p, DWORD n, const char* word) {
  size_t len = std::strlen(word);
  if (n < len) return false;
  for (size_t i = 0; i < len; ++i)
    if (tarn::AnsiUpperChar(p[i]) != tarn::AnsiUpperChar(static_cast<BYTE>(word[i]))) return false;
  return true;
}

void TakeHeader(const BYTE* h, AppFileInfo* info) {
  WORD v = tarn::get16(h + fhVersion);
  info->recognised = info->binary = 1;
  info->version = v;
  info->current = v == kVersion;
  info->runOnly = std::memcmp(h + fhMarker, kRunOnlyMarker, 4) == 0;
}

}  // namespace

BOOL AppFileGetInfo(LPCSTR path, AppFileInfo* info) {
  std::memset(info, 0, sizeof *info);
  OFSTRUCT of;
  HFILE f = OpenFile(path, &of, OF_READ | OF_SHARE_DENY_NONE);
  if (f == HFILE_ERROR) return FALSE;
  std::vector<BYTE> buf(kFirstRead + kSearchMore);
  UINT got = _lread(f, buf.data(), kFirstRead);
  // A failed read counts as an empty file, which stays unrecognised.
  if (got == static_cast<UINT>(HFILE_ERROR)) got = 0;
  DWORD n = got;
  if (n >= kHeaderBytes && std::memcmp(buf.data(), kMagic, 4) == 0 && PlausibleVersion(tarn::get16(buf.data() + 4))) {
    TakeHeader(buf.data(), info);
  } else if (!StartsNoCase(buf.data(), n, ".head 0 ") && !StartsNoCase(buf.data(), n, ItemTypeLabel(itype::Application))) {
    // Fewer than 2048 bytes means the file has ended already.
    if (n == kFirstRead) {
      UINT more = _lread(f, buf.data() + n, static_cast<UINT>(kSearchMore));
      if (more != static_cast<UINT>(HFILE_ERROR)) n += more;
    }
    // Starts at 1 because offset 0 was tested above.
    for (DWORD i = 1; i + kHeaderBytes <= n; ++i)
      if (std::memcmp(buf.data() + i, kMagic, 4) == 0 && PlausibleVersion(tarn::get16(buf.data() + i + 4))) {
        TakeHeader(buf.data() + i, info);
        info->embedded = 1;
        break;
      }
  }
  if (!info->recognised) {
    // Still 2048 only if the search above added nothing; this read brings the text to at most
    // 12000 bytes.
    if (n == kFirstRead) {
      UINT more = _lread(f, buf.data() + n, static_cast<UINT>(kSearchMore - kFirstRead));
      if (more != static_cast<UINT>(HFILE_ERROR)) n += more;
    }
    if (WORD v = AppFileTextVersionProbe(buf.data(), n)) {
      info->recognised = 1;
      info->version = v;
      info->current = v == kVersion;
    }
  }
  _lclose(f);
  return TRUE;
}
