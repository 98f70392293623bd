/*
 * Expands the percent codes of a print title into the caller's buffer, taking file name, page
 * counter, date and time at the moment of the call.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "builtins/date_parts.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/numlib/number.h"
#include "platform/numlib/picture.h"
#include "shell/edc/edc_links.h"
#include "shell/print/print_outline.h"
#include "shell/print/print_record.h"

namespace {

// Answers an empty string when the current date cannot be broken into fields, so the code then
// adds nothing.
std::string Now(const char* picture) {
  BYTE value[NUMBER_SIZE] = {};
  TevDateCurrent(value);
  NUMBER n;
  std::memcpy(n.b, value, NUMBER_SIZE);
  DATEREC d{};
  char text[64] = "";
  if (DateBreak(&n, &d)) PicFormatDateText(&d, picture, nullptr, text, sizeof text);
  return text;
}

}  // namespace

void OedExpandTitle(const char* source, char* destination) {
  std::string out;
  for (const char* p = source ? source : ""; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // A lone % at the end is dropped. An unknown letter goes together with its %, so "a%%b"
    // becomes "ab".
    if (!p[1]) break;
    switch (std::tolower(static_cast<unsigned char>(*++p))) {
      case 'a': {
        LPCSTR name = edcLinks.currentFileName ? edcLinks.currentFileName() : nullptr;
        out += name ? name : "";
        break;
      }
      case 'p': out += std::to_string(OedPrintSettings ? PsWord(kPsPageCounter) : 0); break;
      case 'd': out += Now("yyyy-MM-dd"); break;
      case 't': out += Now("hhhh:mm:ss"); break;
      default: break;
    }
  }
  // Longer results are cut to leave room for the terminator; destination must hold
  // kTitleExpandBytes.
  out.resize(std::min<size_t>(out.size(), kTitleExpandBytes - 1));
  std::memcpy(destination, out.c_str(), out.size() + 1);
}
