/*
 * Each notice loads its text from the string resources, puts a file name in for the %s where there
 * is one, and goes to the status bar through one function, which also clears the transient flag.
 */
#include "shell/app/command_notices.h"

#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/resource.h"
#include "platform/printer/printer.h"
#include "shell/app/frame_status.h"
#include "shell/app/startup_state.h"

namespace {

constexpr UINT kFinishedCompiling = 3505;
constexpr UINT kPrintedTo = 5510;
constexpr UINT kWritten = 5511;

std::string Text(UINT id) {
  char text[256] = "";
  LoadString(maiInstance, id, text, sizeof text);
  return text;
}

// The text with the name in place of its %s.
std::string With(UINT id, const std::string& name) {
  // A text without %s comes back unchanged. The name is pasted in rather than formatted, so
  // percent signs in a path stay as they are.
  std::string text = Text(id);
  size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, name);
}

}  // namespace

void OedSayInStatusBar(const std::string& text) {
  OedSetStatusText(text.c_str());
  // Not a command's help text: the next pointer move leaves it.
  statusIsTransient = FALSE;
}

void OedNoticeCompiled(BOOL wasCurrent) {
  BYTE* hdr = OutlCurrentHeader();
  if (!wasCurrent && hdr && (hdr[ohdr::Flags] & ohdr::fStringsAttached)) OedSayInStatusBar(Text(kFinishedCompiling));
}

void OedNoticePrinted() { OedSayInStatusBar(With(kPrintedTo, tarn::printer::LastPdfDocument())); }

void OedNoticeWritten(const std::string& path) { OedSayInStatusBar(With(kWritten, path)); }
