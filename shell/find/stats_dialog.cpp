/*
 * Shows free memory, free system resources and the current outline's item counters in a dialog.
 * Every value takes the same way: the text already in a control is its format string, and the
 * formatted result replaces it. A write therefore uses up the format, so each control is filled
 * just once, during WM_INITDIALOG. Any WM_COMMAND closes the dialog.
 */
#include "model/item_flags.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/strings.h"
#include "platform/kernel/system.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"
#include "shell/find/find.h"

namespace {

// The outline counters shown, by control.
constexpr struct {
  int control;
  // Byte offset of a 32-bit counter in the outline header.
  int offset;
} kCounters[] = {
    {4305, ohdr::ItemCount},         {4307, ohdr::FunctionCount},  {4308, ohdr::VariableCount},
    {4314, ohdr::StatementCount},    {4306, ohdr::RemarkCount},    {4309, ohdr::FormWindowCount},
    {4310, ohdr::DialogBoxCount},    {4311, ohdr::TableWindowCount}, {4312, ohdr::MdiWindowCount},
    {4313, ohdr::OtherWindowCount},
};

}  // namespace

void EdcStatsHelper(HWND dialog, int control, DWORD value) {
  char format[128], text[160];
  GetDlgItemText(dialog, control, format, sizeof format);
  tarn::wsprintfn(text, sizeof text, format, value);
  SetDlgItemText(dialog, control, text);
}

BOOL EDCDLGFNSTATS(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // The whole count in KB: a 16-bit count would wrap above 64 MB.
    EdcStatsHelper(dialog, 4301, GetFreeSpace(0) / 1024);
    EdcStatsHelper(dialog, 4302, GetFreeSystemResources(GFSR_USERRESOURCES));
    EdcStatsHelper(dialog, 4303, GetFreeSystemResources(GFSR_GDIRESOURCES));
    EdcStatsHelper(dialog, 4304, static_cast<DWORD>(OutlSpaceFreePercent()));
    const BYTE* header = OutlCurrentHeader();
    // Without a current outline the counters show 0, so no raw format string stays visible.
    for (const auto& c : kCounters) EdcStatsHelper(dialog, c.control, header ? tarn::get32(header + c.offset) : 0);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}
