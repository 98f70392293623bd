// The outline frame's title, and going to a named item at start-up.
#include "model/grammar/data_kinds.h"
#include "model/item_find.h"
#include "model/type_info.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/user/user.h"
#include "shell/command_line.h"
#include "shell/edc/edc.h"
#include "shell/edc/edc_links.h"

#include <cstring>
#include <string>

// Composes the outline frame's caption from the product name, the run mode and the current file,
// and finds an item by its name to hand it to the frame. Both routines reach the frame through the
// callback table defined here. Each entry is tested before its call, so a null one skips that
// step.
EdcLinks edcLinks;

namespace {

constexpr size_t kTitleChars = 149;
constexpr size_t kNameChars = 199;

}  // namespace

void EdcSetFrameTitle() {
  char product[15];
  product[0] = 0;
  LoadString(tarn::ProgramInstance(), 21001, product, sizeof(product));
  std::string title;
  if (MaiSwitches.libraryEditor) title = std::string(product) + " [Library Editor]";
  else if (MaiSwitches.dbLibrary) title = std::string("DB Include: ") + product;
  else title = product;
  LPCSTR file = edcLinks.currentFileName ? edcLinks.currentFileName() : "";
  title += " - ";
  title += file ? file : "";
  // The cut falls on the whole caption, so a long path loses its end: 10 characters of product, 3
  // of separator and a path of 200 leave the first 136 of the path.
  if (title.size() > kTitleChars) title.resize(kTitleChars);
  if (HWND frame = edcLinks.outlineFrame ? edcLinks.outlineFrame() : 0) SetWindowText(frame, title.c_str());
  if (edcLinks.renameClient) edcLinks.renameClient(file ? file : "");
}

BOOL EdcGoToNamedItem(WORD type, LPCSTR name) {
  char buffer[kNameChars + 1];
  std::strncpy(buffer, name ? name : "", kNameChars);
  buffer[kNameChars] = 0;
  WORD len = static_cast<WORD>(std::strlen(buffer) + 1);
  HITEM app = ItemFindByTypePath(0, itype::Application);
  HITEM globals = ItemFindByTypePath(0, itype::Application, itype::Globals);
  HITEM found = 0;
  // The order decides which of several items with the same name wins: Globals is searched before
  // the Application item.
  if (globals) found = ItemFindChildWithAttr(globals, type, DK_TEXT, buffer, len, TRUE);
  if (!found && app) found = ItemFindChildWithAttr(app, type, DK_TEXT, buffer, len, FALSE);
  if (!found && app) found = ItemFindChildWithAttr(app, type, DK_TEXT, buffer, len, TRUE);
  if (!found) return FALSE;
  if (edcLinks.pendingGoTo) edcLinks.pendingGoTo(edcLinks.outlineFrame ? edcLinks.outlineFrame() : 0, found, -1, -1);
  return TRUE;
}
