// PrintDlg: the Print dialog (range, copies, quality, collating, printing
// to a file) and the Print Setup dialog (printer, orientation, paper) over
// the printers of WIN.INI and their drivers' device modes.
#include "platform/commdlg/commdlg_internal.h"
#include "platform/commdlg/dos_names.h"
#include "platform/commdlg/printer_choice.h"
#include "platform/kernel/bytes.h"
#include "platform/printer/printer.h"
#include "platform/user/controls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tarn::commdlg {

namespace {

// Runs the Print and Print Setup dialogs over one PrintJob, which pairs a printer with its loaded
// driver and device mode. PrintDlg checks the caller's PRINTDLG, finds the starting printer and
// loads it with select; a dialog then edits the job, and hand_back turns it into the caller's
// memory blocks and device context. With PD_RETURNDEFAULT the default printer goes straight from
// select to hand_back. The set-up dialog, also reached from the Print dialog's button, works on a
// copy, so cancelling it leaves the job alone. PrintDialog::finish writes page range, copies and
// flags to the PRINTDLG.
std::string described(const PrinterEntry& p) { return p.device + " on " + p.port; }

// Combo entries carry their number in the dialog's own list as item data,
// so that a caller's template may sort them.
void select_entry(HWND combo, LPARAM number) {
  // Compares item data, not positions: in a sorted list entry 2 may stand at position 0. A number
  // that no entry carries, such as -1, leaves the selection as it was.
  int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i)
    if (SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0) == number)
      SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
}

// The number of the selected entry; -1 for none (as an unsigned, above
// every list's size).
LRESULT selected_entry(HWND combo) {
  if (!combo) return -1;
  int sel = static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0));
  return sel < 0 ? -1 : SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0);
}

// The printer chosen so far and its device mode.
struct PrintJob {
  PRINTDLG* pd = nullptr;
  std::vector<PrinterEntry> printers;
  PrinterEntry current;
  bool has_default = false;
  PrinterEntry default_printer;
  PrinterDriver driver;
  // The DEVMODE bytes for current; they belong to that printer's driver, so select replaces all
  // three together.
  std::vector<BYTE> mode;

  DWORD select(const PrinterEntry& p, const std::vector<BYTE>& in) {
    // Everything is loaded into locals and moved over only when both steps succeed, so a failed
    // select leaves the job with its old printer, driver and mode.
    PrinterDriver d;
    if (!d.load(p.driver)) return PDERR_LOADDRVFAILURE;
    std::vector<BYTE> m;
    if (DWORD e = d.device_mode(p, in, m)) return e;
    driver = std::move(d);
    current = p;
    mode = std::move(m);
    return 0;
  }
  bool is_default() const { return has_default && lower(current.device) == lower(default_printer.device); }
};

// The template and the hook of the Print or the Print Setup dialog.
struct DialogSource {
  TemplateSource source;
  // Null unless the matching enable flag is set.
  LPCDHOOKPROC hook = nullptr;
};

class SetupDialog : public DialogRun {
 public:
  SetupDialog(PrintJob& job) : job_(job) {}
  BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) override;
  UINT msg_help = 0;

 private:
  void init();
  void fill_papers();
  void choose(const PrinterEntry& p);

  PrintJob& job_;
  // Paper ids in the driver's order; the item data of cmb2 is an index into it.
  std::vector<int> papers_;
};

void SetupDialog::init() {
  // The temporary string behind c_str() lives to the end of the whole call, so it must not be
  // split off into a pointer variable.
  SetDlgItemText(dlg, stc1, job_.has_default ? ("(" + described(job_.default_printer) + ")").c_str() : "(none)");
  if (HWND d = GetDlgItem(dlg, rad3)) EnableWindow(d, job_.has_default);
  if (HWND list = GetDlgItem(dlg, cmb1)) {
    for (size_t i = 0; i < job_.printers.size(); ++i) {
      LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(described(job_.printers[i]).c_str()));
      SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    select_entry(list, static_cast<LPARAM>(std::find(job_.printers.begin(), job_.printers.end(), job_.current) -
                                           job_.printers.begin()));
  }
  CheckRadioButton(dlg, rad3, rad4, job_.is_default() ? rad3 : rad4);
  if (HWND options = GetDlgItem(dlg, psh1)) EnableWindow(options, FALSE);  // the drivers have no dialog of their own
  if (HWND help = GetDlgItem(dlg, pshHelp)) {
    ShowWindow(help, (job_.pd->Flags & PD_SHOWHELP) ? SW_SHOW : SW_HIDE);
    EnableWindow(help, (job_.pd->Flags & PD_SHOWHELP) != 0);
  }
  fill_papers();
}

// Shows the mode's orientation, then rebuilds the paper list from the driver of the current
// printer; init calls it at the start and choose after a change of printer.
void SetupDialog::fill_papers() {
  CheckRadioButton(dlg, rad1, rad2, devmode_short(job_.mode, dm::kOrientation) == DMORIENT_LANDSCAPE ? rad2 : rad1);
  std::vector<BYTE> ids, names;
  // Ids come as 2 bytes a paper and names as 64, so the paper at index 3 has its id at byte 6 and
  // its name at byte 192.
  int n = job_.driver.capability(job_.current, DC_PAPERS, job_.mode, &ids, 2);
  int named = job_.driver.capability(job_.current, DC_PAPERNAMES, job_.mode, &names, 64);
  papers_.clear();
  HWND list = GetDlgItem(dlg, cmb2);
  if (list) SendMessage(list, CB_RESETCONTENT, 0, 0);
  int current = devmode_short(job_.mode, dm::kPaper), sel = -1;
  for (int i = 0; i < n; ++i) {
    int id = get16(ids.data() + i * 2);
    papers_.push_back(id);
    // A name that fills its 64 bytes has no terminator, hence strnlen; a paper beyond the named
    // ones is shown by its number.
    std::string name = i < named ? std::string(reinterpret_cast<const char*>(names.data() + i * 64),
                                               strnlen(reinterpret_cast<const char*>(names.data() + i * 64), 64))
                                 : "Paper " + std::to_string(id);
    if (list) {
      LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
      SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    if (id == current) sel = i;
  }
  if (list) select_entry(list, sel);
  if (HWND source = GetDlgItem(dlg, cmb3)) {
    SendMessage(source, CB_RESETCONTENT, 0, 0);
    SendMessage(source, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Automatic"));
    SendMessage(source, CB_SETCURSEL, 0, 0);
  }
}

void SetupDialog::choose(const PrinterEntry& p) {
  // Choosing the same printer again must not reload it, as that would throw away the orientation
  // and paper set so far.
  if (p == job_.current) return;
  // An empty mode goes in because the old one belongs to another printer.
  if (job_.select(p, {}) != 0) {
    box(dlg, "The driver of " + described(p) + " cannot be loaded.\nChoose another printer.",
        MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  fill_papers();
}

BOOL SetupDialog::handle(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    init();
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  int code = HIWORD(static_cast<DWORD>(lp));
  switch (wp) {
    case IDOK:
      EndDialog(d, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(d, IDCANCEL);
      return TRUE;
    case rad3:
      if (code == BN_CLICKED && job_.has_default) choose(job_.default_printer);
      return TRUE;
    case rad4:
    case cmb1:
      if ((wp == rad4 && code == BN_CLICKED) || (wp == cmb1 && code == CBN_SELCHANGE)) {
        // A click on rad4 uses the printer the list already shows, so both controls end in the
        // same step.
        size_t entry = static_cast<size_t>(selected_entry(GetDlgItem(d, cmb1)));
        if (entry < job_.printers.size()) {
          CheckRadioButton(d, rad3, rad4, rad4);
          choose(job_.printers[entry]);
        }
      }
      return TRUE;
    case rad1:
    case rad2:
      if (code == BN_CLICKED)
        devmode_set(job_.mode, dm::kOrientation, DM_ORIENTATION, wp == rad2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        size_t entry = static_cast<size_t>(selected_entry(GetDlgItem(d, cmb2)));
        if (entry < papers_.size()) {
          devmode_set(job_.mode, dm::kPaper, DM_PAPERSIZE, papers_[entry]);
          // The named paper's own size, not the lengths the old one had.
          devmode_drop(job_.mode, DM_PAPERLENGTH | DM_PAPERWIDTH);
        }
      }
      return TRUE;
    case pshHelp:
      if (code == BN_CLICKED && msg_help)
        SendMessage(job_.pd->hwndOwner, msg_help, d, reinterpret_cast<LPARAM>(job_.pd));
      return TRUE;
  }
  return FALSE;
}

// Runs the set-up dialog on a copy of the job, kept only on OK.
int run_setup(PrintJob& job, HWND owner, const DialogSource& src, UINT msg_help) {
  PrintJob trial;
  trial.pd = job.pd;
  trial.printers = job.printers;
  trial.has_default = job.has_default;
  trial.default_printer = job.default_printer;
  // Gives the trial a driver of its own and the job's mode as its start; a failure returns -1 with
  // the error set, which PrintDlg passes on.
  if (DWORD e = trial.select(job.current, job.mode)) {
    set_error(e);
    return -1;
  }
  SetupDialog dlg(trial);
  dlg.hook = src.hook;
  dlg.hook_init = reinterpret_cast<LPARAM>(job.pd);
  dlg.msg_help = msg_help;
  int r = dlg.run(owner, src.source);
  if (r == IDOK) {
    // The driver has the last word on every setting.
    std::vector<BYTE> merged;
    if (trial.driver.device_mode(trial.current, trial.mode, merged) == 0) trial.mode = std::move(merged);
    job.current = trial.current;
    job.mode = std::move(trial.mode);
    job.driver = std::move(trial.driver);
  }
  return r;
}

class PrintDialog : public DialogRun {
 public:
  PrintDialog(PrintJob& job, const DialogSource& setup) : job_(job), setup_(setup) {}
  BOOL handle(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) override;
  UINT msg_help = 0;

 private:
  void init();
  void show_printer();
  bool finish();
  int max_copies() const;

  PrintJob& job_;
  DialogSource setup_;
  std::vector<int> dpis_;
  // True while init() fills the edits, so that their EN_CHANGE does not count as typing.
  bool filling_ = false;
};

int PrintDialog::max_copies() const {
  if (job_.pd->Flags & PD_USEDEVMODECOPIES) {
    // The driver makes the copies here, so its own limit applies; an answer of 0 or less counts as
    // 1.
    int n = job_.driver.capability(job_.current, DC_COPIES, job_.mode, nullptr, 0);
    return n > 0 ? n : 1;
  }
  return 9999;
}

void PrintDialog::show_printer() {
  std::string text = job_.is_default() ? "Default Printer (" + described(job_.current) + ")" : described(job_.current);
  SetDlgItemText(dlg, stc1, text.c_str());
  dpis_.clear();
  HWND list = GetDlgItem(dlg, cmb1);
  if (list) SendMessage(list, CB_RESETCONTENT, 0, 0);
  std::vector<BYTE> res;
  int n = job_.driver.capability(job_.current, DC_ENUMRESOLUTIONS, job_.mode, &res, 8);
  int quality = devmode_short(job_.mode, dm::kQuality), yres = devmode_short(job_.mode, dm::kYResolution);
  // A quality that is not positive is no dpi figure, so the y resolution is looked for instead: -4
  // with 300 seeks 300. Without a match the first entry is selected.
  int want = quality > 0 ? quality : yres, sel = 0;
  for (int i = 0; i < n; ++i) {
    // A record is 8 bytes, the x and then the y resolution as 32-bit values; x alone is shown, so
    // the record at index 2 is read at byte 16.
    int dpi = static_cast<int>(get32(res.data() + i * 8));
    dpis_.push_back(dpi);
    if (list) {
      LRESULT at = SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((std::to_string(dpi) + " dpi").c_str()));
      SendMessage(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
    }
    if (dpi == want) sel = i;
  }
  if (list) select_entry(list, sel);
}

void PrintDialog::init() {
  PRINTDLG* pd = job_.pd;
  // Setting edt1 and edt2 below sends EN_CHANGE, which would move the choice to the page range
  // without this guard.
  filling_ = true;
  show_printer();
  if (HWND sel = GetDlgItem(dlg, rad2)) EnableWindow(sel, !(pd->Flags & PD_NOSELECTION));
  bool pages = !(pd->Flags & PD_NOPAGENUMS);
  for (int id : {rad3, edt1, edt2, stc2, stc3})
    if (HWND h = GetDlgItem(dlg, id)) EnableWindow(h, pages);
  // A selection wins over page numbers when both flags are set, and a flag whose control is
  // disabled is ignored; what is left is the whole document.
  int range = (pd->Flags & PD_SELECTION) && !(pd->Flags & PD_NOSELECTION) ? rad2
              : (pd->Flags & PD_PAGENUMS) && pages                       ? rad3
                                                                           : rad1;
  CheckRadioButton(dlg, rad1, rad3, range);
  if (pages) {
    SetDlgItemInt(dlg, edt1, pd->nFromPage, FALSE);
    SetDlgItemInt(dlg, edt2, pd->nToPage, FALSE);
  }
  // With PD_USEDEVMODECOPIES the count lives in the device mode and not in nCopies; 0 or less is
  // shown as 1.
  int copies = (pd->Flags & PD_USEDEVMODECOPIES) ? devmode_short(job_.mode, dm::kCopies) : static_cast<int>(pd->nCopies);
  SetDlgItemInt(dlg, edt3, static_cast<UINT>(std::max(1, copies)), FALSE);
  if (HWND file = GetDlgItem(dlg, chx1)) {
    if (pd->Flags & PD_HIDEPRINTTOFILE) ShowWindow(file, SW_HIDE);
    EnableWindow(file, !(pd->Flags & (PD_DISABLEPRINTTOFILE | PD_HIDEPRINTTOFILE)));
    CheckDlgButton(dlg, chx1, (pd->Flags & PD_PRINTTOFILE) ? 1 : 0);
  }
  CheckDlgButton(dlg, chx2, (pd->Flags & PD_COLLATE) ? 1 : 0);
  if (HWND help = GetDlgItem(dlg, pshHelp)) {
    ShowWindow(help, (pd->Flags & PD_SHOWHELP) ? SW_SHOW : SW_HIDE);
    EnableWindow(help, (pd->Flags & PD_SHOWHELP) != 0);
  }
  filling_ = false;
}

// Checks the page range and the copies before writing anything, so a refusal leaves the PRINTDLG
// and the mode as they were and keeps the dialog open. On success the job holds the final mode for
// hand_back.
bool PrintDialog::finish() {
  PRINTDLG* pd = job_.pd;
  bool pages = IsDlgButtonChecked(dlg, rad3) != 0;
  UINT from = 0, to = 0;
  if (pages) {
    BOOL ok_from = FALSE, ok_to = FALSE;
    from = GetDlgItemInt(dlg, edt1, &ok_from, FALSE);
    to = GetDlgItemInt(dlg, edt2, &ok_to, FALSE);
    // With pages 1 to 10 allowed, 3 to 12 fails on the upper limit and 5 to 2 on the order; equal
    // numbers pass as a single page.
    if (!ok_from || !ok_to || from < pd->nMinPage || to > pd->nMaxPage || from > to) {
      box(dlg, "The page range is not valid.\nEnter pages from " + std::to_string(pd->nMinPage) + " to " +
                   std::to_string(pd->nMaxPage) + ".",
          MB_OK | MB_ICONEXCLAMATION);
      SetFocus(GetDlgItem(dlg, ok_from && from >= pd->nMinPage && from <= to ? edt2 : edt1));
      return false;
    }
  }
  BOOL ok_copies = FALSE;
  int copies = static_cast<int>(GetDlgItemInt(dlg, edt3, &ok_copies, FALSE));
  // A template may leave the copies field out; then nothing is checked here and the caller's count
  // is used, raised to 1 if need be.
  if (GetDlgItem(dlg, edt3) && (!ok_copies || copies < 1 || copies > max_copies())) {
    box(dlg, "The number of copies must lie between 1 and " + std::to_string(max_copies()) + ".",
        MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dlg, edt3));
    return false;
  }
  if (!GetDlgItem(dlg, edt3)) copies = std::max(1, static_cast<int>(pd->nCopies));
  // Cleared first so that bits the caller passed in do not outlive a choice undone in the dialog.
  pd->Flags &= ~(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE | PD_COLLATE);
  if (pages) {
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = from;
    pd->nToPage = to;
  } else if (IsDlgButtonChecked(dlg, rad2)) {
    pd->Flags |= PD_SELECTION;
  }
  if (GetDlgItem(dlg, chx1) && IsDlgButtonChecked(dlg, chx1)) pd->Flags |= PD_PRINTTOFILE;
  if (GetDlgItem(dlg, chx2) && IsDlgButtonChecked(dlg, chx2)) pd->Flags |= PD_COLLATE;
  if (pd->Flags & PD_USEDEVMODECOPIES) {
    devmode_set(job_.mode, dm::kCopies, DM_COPIES, copies);
    // The driver makes the copies from its mode, so 1 keeps the application from repeating the
    // document as well: 3 copies printed 3 times would be 9.
    pd->nCopies = 1;
  } else {
    pd->nCopies = static_cast<UINT>(copies);
  }
  size_t entry = static_cast<size_t>(selected_entry(GetDlgItem(dlg, cmb1)));
  if (entry < dpis_.size()) {
    devmode_set(job_.mode, dm::kQuality, DM_PRINTQUALITY, dpis_[entry]);
    devmode_set(job_.mode, dm::kYResolution, DM_YRESOLUTION, dpis_[entry]);
  }
  std::vector<BYTE> merged;
  if (job_.driver.device_mode(job_.current, job_.mode, merged) == 0) job_.mode = std::move(merged);
  return true;
}

BOOL PrintDialog::handle(HWND d, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    init();
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  int code = HIWORD(static_cast<DWORD>(lp));
  switch (wp) {
    case IDOK:
      if (finish()) EndDialog(d, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(d, IDCANCEL);
      return TRUE;
    case edt1:
    case edt2:
      // Typing a page number asks for those pages.
      if (code == EN_CHANGE && !filling_ && IsWindowEnabled(GetDlgItem(d, rad3))) CheckRadioButton(d, rad1, rad3, rad3);
      return TRUE;
    case psh1:
      if (code == BN_CLICKED) {
        if (run_setup(job_, d, setup_, msg_help) == IDOK) show_printer();
        // A set-up dialog that could not run must not leave its error behind for the Print
        // dialog's own result.
        set_error(0);
      }
      return TRUE;
    case pshHelp:
      if (code == BN_CLICKED && msg_help)
        SendMessage(job_.pd->hwndOwner, msg_help, d, reinterpret_cast<LPARAM>(job_.pd));
      return TRUE;
  }
  return FALSE;
}

// The caller's blocks and device context for the chosen printer.
bool hand_back(PrintJob& job) {
  PRINTDLG* pd = job.pd;
  HGLOBAL mode = write_block(pd->hDevMode, job.mode);
  HGLOBAL names = mode ? write_devnames(pd->hDevNames, job.current, job.is_default()) : 0;
  if (!mode || !names) {
    set_error(CDERR_MEMALLOCFAILURE);
    return false;
  }
  pd->hDevMode = mode;
  pd->hDevNames = names;
  pd->hDC = 0;
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
    const auto& p = job.current;
    // PD_RETURNDC wins when both flags are set; otherwise an information context is made, which
    // serves for queries but not for printing.
    pd->hDC = (pd->Flags & PD_RETURNDC) ? CreateDC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), job.mode.data())
                                         : CreateIC(p.driver.c_str(), p.device.c_str(), p.port.c_str(), job.mode.data());
    if (!pd->hDC) {
      set_error(PDERR_CREATEICFAILURE);
      return false;
    }
  }
  return true;
}

const PrinterEntry* find_printer(const std::vector<PrinterEntry>& list, const std::string& device) {
  for (const auto& p : list)
    if (lower(p.device) == lower(device)) return &p;
  return nullptr;
}

// Picks the Print or the Print Setup set of flags and fields by setup and has them checked; false
// ends PrintDlg.
bool source_of(PRINTDLG* pd, bool setup, DialogSource& out) {
  DWORD f = pd->Flags;
  bool tmpl = f & (setup ? PD_ENABLESETUPTEMPLATE : PD_ENABLEPRINTTEMPLATE);
  bool handle = f & (setup ? PD_ENABLESETUPTEMPLATEHANDLE : PD_ENABLEPRINTTEMPLATEHANDLE);
  bool hook = f & (setup ? PD_ENABLESETUPHOOK : PD_ENABLEPRINTHOOK);
  LPCDHOOKPROC proc = setup ? pd->lpfnSetupHook : pd->lpfnPrintHook;
  HINSTANCE inst = handle ? (setup ? pd->hSetupTemplate : pd->hPrintTemplate) : pd->hInstance;
  if (!check_template_and_hook(tmpl, handle, inst, setup ? pd->lpSetupTemplateName : pd->lpPrintTemplateName, hook,
                               proc, out.source, setup ? PRNSETUPDLGORD : PRINTDLGORD))
    return false;
  out.hook = hook ? proc : nullptr;
  return true;
}

}  // namespace

}  // namespace tarn::commdlg

BOOL WINAPI PrintDlg(PRINTDLG* pd) {
  using namespace tarn::commdlg;
  set_error(0);
  if (!pd) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (pd->lStructSize != sizeof(PRINTDLG)) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  PrintJob job;
  job.pd = pd;
  job.has_default = default_printer(job.default_printer);
  // The default printer is handed back with no dialog, so templates, hooks and page limits are not
  // looked at; the caller must pass both handles as null.
  if (pd->Flags & PD_RETURNDEFAULT) {
    if (pd->hDevMode || pd->hDevNames) {
      set_error(PDERR_RETDEFFAILURE);
      return FALSE;
    }
    if (!job.has_default) {
      set_error(PDERR_NODEFAULTPRN);
      return FALSE;
    }
    if (DWORD e = job.select(job.default_printer, {})) {
      set_error(e);
      return FALSE;
    }
    return hand_back(job);
  }
  DialogSource print, setup;
  // Both sources are checked up front, as the set-up dialog can be opened from the Print dialog
  // later.
  if (!source_of(pd, false, print) || !source_of(pd, true, setup)) return FALSE;
  UINT msg_help = registered(HELPMSGSTRING);
  if (!msg_help) return FALSE;
  // Unless page numbers are off, the limits must leave at least one page, or finish() could accept
  // no range.
  if (!(pd->Flags & PD_NOPAGENUMS) && pd->nMinPage > pd->nMaxPage) {
    set_error(PDERR_INITFAILURE);
    return FALSE;
  }
  job.printers = installed_printers();
  if (job.printers.empty()) {
    set_error(PDERR_NODEVICES);
    return FALSE;
  }
  // The caller's printer: its DEVNAMES, else the device its DEVMODE names,
  // else the default one. Its DEVMODE counts only for that same printer.
  const PrinterEntry* start = nullptr;
  std::vector<BYTE> in = read_block(pd->hDevMode);
  if (pd->hDevNames) {
    PrinterEntry named;
    if (!read_devnames(pd->hDevNames, named)) {
      set_error(PDERR_INITFAILURE);
      return FALSE;
    }
    // A printer named in DEVNAMES but not installed is an error, not a reason to take the default.
    start = find_printer(job.printers, named.device);
    if (!start) {
      set_error(PDERR_PRINTERNOTFOUND);
      return FALSE;
    }
  } else if (!in.empty()) {
    start = find_printer(job.printers, devmode_device(in));
  }
  // No printer is found yet when no DEVNAMES came and the DEVMODE is absent or names a device that
  // is not installed.
  if (!start && job.has_default) start = find_printer(job.printers, job.default_printer.device);
  if (!start) {
    set_error(PDERR_NODEFAULTPRN);
    return FALSE;
  }
  if (!in.empty() && lower(devmode_device(in)) != lower(start->device)) in.clear();
  // start points into job.printers, so that list must stay untouched until select has copied the
  // entry.
  if (DWORD e = job.select(*start, in)) {
    set_error(e);
    return FALSE;
  }
  int r;
  if (pd->Flags & PD_PRINTSETUP) {
    r = run_setup(job, pd->hwndOwner, setup, msg_help);
  } else {
    PrintDialog dlg(job, setup);
    dlg.hook = print.hook;
    dlg.hook_init = reinterpret_cast<LPARAM>(pd);
    dlg.msg_help = msg_help;
    r = dlg.run(pd->hwndOwner, print.source);
  }
  // A failed run keeps its error code; a cancelled one goes on and reports 0.
  if (r == -1) return FALSE;
  set_error(0);  // nothing a hook's own dialogs left behind
  if (r != IDOK) return FALSE;
  return hand_back(job);
}
