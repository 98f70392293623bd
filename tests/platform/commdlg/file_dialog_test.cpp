// The Open and Save As dialogs driven by typed names, the lists and their
// buttons, with the caller's flags deciding what may be chosen.
#include "tests/platform/commdlg/commdlg_fixture.h"

#include "platform/ctrls/kctrl.h"
#include "platform/kernel/bytes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// Each filter is a description and a pattern, both ended by a zero byte, and an empty string
// closes the list: the last written \0 ends "*.*" and the literal's own terminator supplies the
// empty string. The three pairs are filters 1 to 3 for nFilterIndex, but entries 0 to 2 in the
// type list.
constexpr char kFilters[] = "Text (*.txt)\0*.txt\0Applications (*.app)\0*.app\0All\0*.*\0";

// Bundles the record with the buffers it points to. The constructor stores the addresses of this
// object's own arrays in ofn, so a copy would still write into the original; the tests build each
// request in place and pass &r.ofn. Text put into file before the call is the starting name.
struct FileRequest {
  OPENFILENAME ofn{};
  char file[260] = "";
  char title[64] = "";

  explicit FileRequest(HWND owner, DWORD flags = 0, const char* start_dir = "c:\\docs") {
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kFilters;
    // Counted from 1, so the dialog opens on "*.txt" unless a test changes it.
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrInitialDir = start_dir;
    ofn.Flags = flags;
  }
};

using FileDialogTest = CommDlgTest;

// The input and checks are set up before GetOpenFileName because that call is modal: they run
// while it is open, and the results are examined after it returns.
TEST_F(FileDialogTest, TypedNameComesBackAsDosPathWithItsOffsets) {
  FileRequest r(owner_, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, stc1), "c:\\docs");
    EXPECT_EQ(list_items(dlg, lst1), (std::vector<std::string>{"notes.txt", "report.txt"}));
    // The folder list holds the path from the root down and then the subfolders, indented two
    // spaces a level. Other tests rely on these positions: entry 0 is the root and entry 2 is
    // "sub".
    EXPECT_EQ(list_items(dlg, lst2), (std::vector<std::string>{"c:\\", "  docs", "    sub"}));
    EXPECT_EQ(list_items(dlg, cmb1, true),
              (std::vector<std::string>{"Text (*.txt)", "Applications (*.app)", "All"}));
    EXPECT_EQ(text_of(dlg, edt1), "*.txt");
  });
  enter("report.txt");
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  // The name was matched against the disk without regard to case.
  EXPECT_STREQ(r.file, "c:\\docs\\Report.TXT");
  EXPECT_STREQ(r.title, "Report.TXT");
  // "c:\docs\" is 8 characters, so the name starts at offset 8; "Report." takes 7 more, which puts
  // the extension at 15.
  EXPECT_EQ(r.ofn.nFileOffset, 8u);
  EXPECT_EQ(r.ofn.nFileExtension, 15u);
  EXPECT_EQ(r.ofn.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(FileDialogTest, ListsFoldersTypesAndDrivesLeadToTheChosenFile) {
  FileRequest r(owner_, OFN_FILEMUSTEXIST);
  // Into "sub" by the folder list, then the file list's first entry.
  check([](HWND dlg) {
    SendDlgItemMessage(dlg, lst2, LB_SETCURSEL, 2, 0);
    // LB_SETCURSEL sends no notification to the parent, so the test sends the double click itself.
    // The 16-bit WM_COMMAND packs the control's window in the low word of lParam and the
    // notification code in the high word.
    SendMessage(dlg, WM_COMMAND, lst2, MAKELPARAM(GetDlgItem(dlg, lst2), LBN_DBLCLK));
    EXPECT_EQ(text_of(dlg, stc1), "c:\\docs\\sub");
    EXPECT_EQ(list_items(dlg, lst1), std::vector<std::string>{"inner.txt"});
    // Up to the root by the list's first entry, then another file type.
    SendDlgItemMessage(dlg, lst2, LB_SETCURSEL, 0, 0);
    SendMessage(dlg, WM_COMMAND, lst2, MAKELPARAM(GetDlgItem(dlg, lst2), LBN_DBLCLK));
    EXPECT_EQ(text_of(dlg, stc1), "c:\\");
    EXPECT_EQ(list_items(dlg, lst2), (std::vector<std::string>{"c:\\", "  docs"}));
    // Entry 2 of the type list is "All". It comes back below as nFilterIndex 3, because the record
    // counts from 1.
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, 2, 0);
    SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1), CBN_SELCHANGE));
    EXPECT_EQ(text_of(dlg, edt1), "*.*");
    EXPECT_EQ(list_items(dlg, lst1), std::vector<std::string>{"top.txt"});
    EXPECT_EQ(list_items(dlg, cmb2, true), std::vector<std::string>{"c:"});
    // Focus must be in the file list for the Down key that follows to select there.
    SetFocus(GetDlgItem(dlg, lst1));
  });
  key(VK_DOWN);  // selects the first file: its name goes into the name box
  check([](HWND dlg) { EXPECT_EQ(text_of(dlg, edt1), "top.txt"); });
  key(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_STREQ(r.file, "c:\\top.txt");
  EXPECT_EQ(r.ofn.nFilterIndex, 3u);
  EXPECT_EQ(cwd(), dir / "c") << "without OFN_NOCHANGEDIR the folder stays where the dialog went";
}

TEST_F(FileDialogTest, TypedFoldersAndPatternsMoveTheDialogAndDotsStopAtTheRoot) {
  FileRequest r(owner_);
  // A typed name that turns out to be a folder moves the dialog instead of ending it, and the name
  // box goes back to the current pattern. That lets one open dialog take the three entries of this
  // test.
  enter("sub");
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, stc1), "c:\\docs\\sub");
    EXPECT_EQ(text_of(dlg, edt1), "*.txt");
  });
  // One entry does two things here: ".." goes up from c:\docs\sub to c:\docs, and "*.app" replaces
  // the pattern that fills the file list.
  enter("..\\*.app");
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, stc1), "c:\\docs");
    EXPECT_EQ(list_items(dlg, lst1), std::vector<std::string>{"data.app"});
  });
  // ".." beyond the drive's root stays at the root, as on a DOS disk.
  enter("..\\..\\..\\..\\top.txt");
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_STREQ(r.file, "c:\\top.txt");
}

// One row of the table below: what is typed under which flags, how message boxes are answered, and
// what must come of it. An empty result also means the call must return FALSE.
struct FlagCase {
  const char* what;
  bool save;
  DWORD flags;
  const char* typed;
  std::vector<int> answers;   // to the boxes shown
  const char* box_part;       // in the first box, "" for none
  const char* result;         // "" when the dialog must stay open
};

TEST_F(FileDialogTest, FlagsDecideWhichTypedNamesAreTaken) {
  const FlagCase cases[] = {
      {"missing file, must exist", false, OFN_FILEMUSTEXIST, "gone.txt", {}, "File not found", ""},
      {"missing file may be named", false, 0, "gone.txt", {}, "", "c:\\docs\\gone.txt"},
      {"missing folder, path must exist", false, OFN_PATHMUSTEXIST, "nodir\\a.txt", {}, "Path does not exist", ""},
      {"default extension added", false, OFN_FILEMUSTEXIST, "data", {}, "", "c:\\docs\\data.app"},
      {"a trailing dot asks for no extension", true, 0, "plain.", {}, "", "c:\\docs\\plain"},
      {"overwrite refused", true, OFN_OVERWRITEPROMPT, "notes.txt", {IDNO}, "already exists", ""},
      {"overwrite accepted", true, OFN_OVERWRITEPROMPT, "notes.txt", {IDYES}, "already exists",
       "c:\\docs\\notes.txt"},
      {"create prompt declined", false, OFN_CREATEPROMPT, "new.txt", {IDNO}, "Create the file?", ""},
      {"bad characters", false, 0, "a|b.txt", {}, "not valid", ""},
      {"colon out of place", false, 0, "a:b:c", {}, "not valid", ""},
      {"drive not mapped", false, 0, "q:\\x.txt", {}, "drive is not available", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // The answers must be in place before the dialog runs, since a box shown during the call takes
    // its reply from here. Clearing boxes first keeps boxes[0] the first box of this case.
    box_answers.assign(c.answers.begin(), c.answers.end());
    FileRequest r(owner_, c.flags);
    // Every case has a default extension, but it only shows where the name has none: "data"
    // becomes "data.app", "gone.txt" is left alone, and the dot in "plain." blocks the extension
    // and is itself dropped.
    r.ofn.lpstrDefExt = "app";
    enter(c.typed);
    BOOL ok = c.save ? GetSaveFileName(&r.ofn) : GetOpenFileName(&r.ofn);
    EXPECT_EQ(ok, *c.result != 0);
    // The buffer is compared only when a name was accepted; for refusals the test makes no promise
    // about its contents.
    if (*c.result) {
      EXPECT_STREQ(r.file, c.result);
    }
    if (*c.box_part) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes[0].find(c.box_part), std::string::npos) << boxes[0];
    } else {
      EXPECT_TRUE(boxes.empty()) << boxes[0];
    }
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "a refused name or a cancel is no error";
  }
  // Save tries whether the file can be created before it accepts the name. "plain" was accepted
  // above, so a file left over from that trial would be found here.
  EXPECT_FALSE(std::filesystem::exists(dir / "c/docs/plain")) << "the test of creation leaves nothing behind";
}

TEST_F(FileDialogTest, SaveRefusesANameThatCannotBeCreated) {
  // A name longer than the disk allows can be typed but not made.
  std::string name(300, 'a');
  // The full path is 8 characters of "c:\docs\" plus 300 letters and a zero byte, 309 in all. The
  // request's own 260 bytes could not hold it, and the call would fail for the buffer's size
  // rather than for the name.
  std::vector<char> big(1024);
  FileRequest r(owner_);
  r.ofn.lpstrFile = big.data();
  r.ofn.nMaxFile = static_cast<DWORD>(big.size());
  // The lambda captures name by reference, which is sound because it runs inside the
  // GetSaveFileName call below, while name is still alive.
  check([&](HWND dlg) { SetDlgItemText(dlg, edt1, name.c_str()); });
  key(VK_RETURN);
  EXPECT_FALSE(GetSaveFileName(&r.ofn));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("cannot be created"), std::string::npos);
  // With OFN_NOTESTFILECREATE the caller takes that on itself.
  FileRequest r2(owner_, OFN_NOTESTFILECREATE);
  r2.ofn.lpstrFile = big.data();
  r2.ofn.nMaxFile = static_cast<DWORD>(big.size());
  check([&](HWND dlg) { SetDlgItemText(dlg, edt1, name.c_str()); });
  key(VK_RETURN);
  EXPECT_TRUE(GetSaveFileName(&r2.ofn));
  EXPECT_EQ(std::string(big.data()), "c:\\docs\\" + name);
}

TEST_F(FileDialogTest, NoChangeDirBringsTheCallersFolderBack) {
  for (bool keep : {true, false}) {
    // The current folder belongs to the whole process and the dialog moves it, so each pass first
    // goes back to a known place. After "sub", the pass with OFN_NOCHANGEDIR must end in c again
    // and the other in c/docs/sub.
    ASSERT_EQ(chdir((dir / "c").c_str()), 0);
    FileRequest r(owner_, keep ? OFN_NOCHANGEDIR : 0);
    enter("sub");
    enter("inner.txt");
    ASSERT_TRUE(GetOpenFileName(&r.ofn));
    EXPECT_STREQ(r.file, "c:\\docs\\sub\\inner.txt");
    EXPECT_EQ(cwd(), keep ? dir / "c" : dir / "c/docs/sub");
  }
  // A cancelled dialog restores it as well.
  ASSERT_EQ(chdir((dir / "c").c_str()), 0);
  FileRequest r(owner_, OFN_NOCHANGEDIR);
  // This moves the dialog to another folder but chooses no file, so there is a change to undo when
  // the call returns FALSE.
  enter("sub");
  EXPECT_FALSE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(cwd(), dir / "c");
}

TEST_F(FileDialogTest, StartingNameChoosesFolderPatternAndName) {
  FileRequest r(owner_);
  // A starting name may carry a folder and a pattern. The folder wins over lpstrInitialDir, which
  // is c:\docs here, and the pattern goes into the name box.
  strcpy(r.file, "c:\\docs\\sub\\*.txt");
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, stc1), "c:\\docs\\sub");
    EXPECT_EQ(text_of(dlg, edt1), "*.txt");
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, edt1));
  });
  key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  FileRequest r2(owner_);
  strcpy(r2.file, "..\\top.txt");
  check([](HWND dlg) { EXPECT_EQ(text_of(dlg, edt1), "top.txt"); });
  key(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&r2.ofn));
  EXPECT_STREQ(r2.file, "c:\\top.txt");
}

TEST_F(FileDialogTest, BadRecordsAnswerTheirErrorCodes) {
  struct Case {
    const char* what;
    // Makes one change to an otherwise valid request, so the error code can be traced to that
    // change alone.
    std::function<void(FileRequest&)> spoil;
    DWORD error;
  };
  const Case cases[] = {
      {"wrong size", [](FileRequest& r) { r.ofn.lStructSize = 12; }, CDERR_STRUCTSIZE},
      {"no buffer", [](FileRequest& r) { r.ofn.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"hook flag without a hook", [](FileRequest& r) { r.ofn.Flags |= OFN_ENABLEHOOK; }, CDERR_NOHOOK},
      {"template without a name",
       [](FileRequest& r) {
         // The instance is filled in and the name left null, so the missing name is what gets
         // reported. The next case does the reverse, and the one after gives both but names a
         // resource that does not exist.
         r.ofn.Flags |= OFN_ENABLETEMPLATE;
         r.ofn.hInstance = tarn::ProgramInstance();
       },
       CDERR_NOTEMPLATE},
      {"template without an instance",
       [](FileRequest& r) {
         r.ofn.Flags |= OFN_ENABLETEMPLATE;
         r.ofn.lpTemplateName = "FILEOPEN";
       },
       CDERR_NOHINSTANCE},
      {"template not found",
       [](FileRequest& r) {
         r.ofn.Flags |= OFN_ENABLETEMPLATE;
         r.ofn.hInstance = tarn::ProgramInstance();
         r.ofn.lpTemplateName = "NOSUCHDLG";
       },
       CDERR_FINDRESFAILURE},
      {"starting name not valid", [](FileRequest& r) { strcpy(r.file, "bad<name>.txt"); }, FNERR_INVALIDFILENAME},
      {"starting name on no drive", [](FileRequest& r) { strcpy(r.file, "q:\\x\\y.txt"); }, FNERR_INVALIDFILENAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FileRequest r(owner_);
    c.spoil(r);
    // This step would run only if a dialog opened, which turns an unexpected dialog into a test
    // failure.
    check([](HWND) { ADD_FAILURE() << "no dialog may open"; });
    EXPECT_FALSE(GetOpenFileName(&r.ofn));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    // The check queued above has not run when the call fails as expected. The hook is taken out
    // first and SetUp then builds a new script, so the leftover step cannot fire in the next case.
    tarn::user::set_idle_hook(nullptr);
    SetUp();  // fresh script and window manager
  }
  // With no record at all there is no structure size to check, and the answer is the general
  // initialization error.
  EXPECT_FALSE(GetOpenFileName(nullptr));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

TEST_F(FileDialogTest, BufferTooSmallTellsTheSizeItNeeds) {
  FileRequest r(owner_);
  // "c:\docs\notes.txt" is 17 characters and needs 18 bytes with its terminator, so 10 are too
  // few.
  r.ofn.nMaxFile = 10;
  enter("notes.txt");
  EXPECT_FALSE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // On this error the first two bytes of the buffer hold the needed size as a 16-bit number, 18
  // here, and not text. Reading r.file as a string would be wrong.
  EXPECT_EQ(tarn::get16(reinterpret_cast<const BYTE*>(r.file)), strlen("c:\\docs\\notes.txt") + 1);
  // A short title buffer only cuts the title.
  FileRequest r2(owner_);
  // Four bytes leave room for three characters and the terminator, hence "not". Unlike the path
  // buffer, this does not make the call fail.
  r2.ofn.nMaxFileTitle = 4;
  enter("notes.txt");
  ASSERT_TRUE(GetOpenFileName(&r2.ofn));
  EXPECT_STREQ(r2.title, "not");
}

// A hook that records what it saw; it refuses the first name offered.
struct HookLog {
  LPARAM init = 0;
  // Also steers the hook: the name that raises this count to 1 is refused. Starting it at 1 makes
  // the first name count as the second, so every name is taken.
  int ok_calls = 0;
  std::vector<LPARAM> selections;
  int share_answer = OFN_SHAREWARN;
  std::string shared_path;
  bool extra_seen = false;
};
HookLog* g_log = nullptr;

UINT CALLBACK log_hook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  // The numbers of these messages are assigned at run time by RegisterWindowMessage, so they
  // cannot be case labels and are compared one by one.
  static UINT ok = RegisterWindowMessage(FILEOKSTRING);
  static UINT sel = RegisterWindowMessage(LBSELCHSTRING);
  static UINT share = RegisterWindowMessage(SHAREVISTRING);
  if (msg == WM_INITDIALOG) {
    g_log->init = lp;
    // Control 3300 belongs to the test's own template, so finding it proves that template was
    // used.
    g_log->extra_seen = GetDlgItem(dlg, 3300) != 0;
    return TRUE;
  }
  // A nonzero answer to this message refuses the name and keeps the dialog open; zero accepts it.
  if (msg == ok) return ++g_log->ok_calls == 1;
  if (msg == sel) g_log->selections.push_back(lp);
  if (msg == share) {
    // The lParam points to the path of the file in use. It is copied into a string so the test can
    // read it after the dialog is gone.
    g_log->shared_path = reinterpret_cast<const char*>(lp);
    return static_cast<UINT>(g_log->share_answer);
  }
  return 0;
}

TEST_F(FileDialogTest, HookAndCustomTemplateSeeTheDialogFirst) {
  HookLog log;
  g_log = &log;
  FileRequest r(owner_, OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
  r.ofn.lpfnHook = log_hook;
  r.ofn.hInstance = tarn::ProgramInstance();
  // The module is the test program itself, which carries its own "FILEOPEN" dialog resource.
  r.ofn.lpTemplateName = "FILEOPEN";
  check([](HWND dlg) {
    char caption[32];
    GetWindowText(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Open");
    EXPECT_EQ(GetDlgItem(dlg, lst2), 0) << "the caller's template, without a folder list";
    SendDlgItemMessage(dlg, lst1, LB_SETCURSEL, 1, 0);
    SendMessage(dlg, WM_COMMAND, lst1, MAKELPARAM(GetDlgItem(dlg, lst1), LBN_SELCHANGE));
    EXPECT_EQ(text_of(dlg, edt1), "report.txt");
  });
  key(VK_RETURN);  // refused by the hook: the dialog stays
  check([](HWND dlg) { EXPECT_TRUE(IsWindow(dlg)); });
  key(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(log.init, reinterpret_cast<LPARAM>(&r.ofn));
  EXPECT_TRUE(log.extra_seen);
  EXPECT_EQ(log.ok_calls, 2);
  ASSERT_EQ(log.selections.size(), 1u);
  // The low word is the index of the chosen entry, 1 for "report.txt", and the high word says what
  // kind of change it was. The single selection sent above must give exactly one record.
  EXPECT_EQ(log.selections[0], MAKELPARAM(1, CD_LBSELCHANGE));
  EXPECT_STREQ(r.file, "c:\\docs\\Report.TXT");
}

TEST_F(FileDialogTest, TemplateInTheCallersBlock) {
  HRSRC res = FindResource(tarn::ProgramInstance(), "FILEOPEN", RT_DIALOG);
  ASSERT_NE(res, 0);
  DWORD size = SizeofResource(tarn::ProgramInstance(), res);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  HGLOBAL loaded = LoadResource(tarn::ProgramInstance(), res);
  // The template is copied out of the resource into a global block, which must be locked to get an
  // address because it is moveable. It is unlocked again before its handle is handed over.
  memcpy(GlobalLock(block), LockResource(loaded), size);
  GlobalUnlock(block);
  FreeResource(loaded);
  FileRequest r(owner_, OFN_ENABLETEMPLATEHANDLE);
  // With OFN_ENABLETEMPLATEHANDLE this field carries the memory block holding the template, not a
  // module instance.
  r.ofn.hInstance = block;
  check([](HWND dlg) { EXPECT_NE(GetDlgItem(dlg, 3300), 0); });
  enter("notes.txt");
  EXPECT_TRUE(GetOpenFileName(&r.ofn));
  // The block still belongs to the test after the call, and it may be freed only once the dialog
  // has finished with it.
  GlobalFree(block);
}

TEST_F(FileDialogTest, FileInUseAsksTheHookUnlessShareAware) {
  // Opened for writing as well as reading, since a write lock needs a writable descriptor.
  int held = open((dir / "c/docs/notes.txt").c_str(), O_RDWR);
  struct flock fl{};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // An open file description lock conflicts with other opens of the file even inside one process.
  // An ordinary fcntl lock would not, and the dialog under test runs in this same process. The
  // zeroed start and length cover the whole file.
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &fl), 0);
  HookLog log;
  g_log = &log;
  log.ok_calls = 1;  // the hook takes every name
  for (int answer : {OFN_SHAREWARN, OFN_SHARENOWARN, OFN_SHAREFALLTHROUGH}) {
    SCOPED_TRACE(answer);
    boxes.clear();
    log.share_answer = answer;
    FileRequest r(owner_, OFN_ENABLEHOOK);
    r.ofn.lpfnHook = log_hook;
    enter("notes.txt");
    // Only OFN_SHAREFALLTHROUGH lets the name through. OFN_SHAREWARN refuses it with a message
    // box, and OFN_SHARENOWARN refuses it silently.
    EXPECT_EQ(GetOpenFileName(&r.ofn), answer == OFN_SHAREFALLTHROUGH);
    EXPECT_EQ(boxes.size(), answer == OFN_SHAREWARN ? 1u : 0u);
    // The hook receives the path on the host's disk, not the DOS form that ends up in r.file.
    EXPECT_EQ(log.shared_path, dir / "c/docs/notes.txt");
  }
  FileRequest r(owner_, OFN_SHAREAWARE);
  enter("notes.txt");
  EXPECT_TRUE(GetOpenFileName(&r.ofn)) << "a share-aware caller handles it itself";
  close(held);
}

TEST_F(FileDialogTest, HelpButtonTellsTheOwner) {
  static UINT help = RegisterWindowMessage(HELPMSGSTRING);
  LPARAM got = 0;
  // Claims only the registered help message and leaves the others unhandled. The lParam must be
  // the address of the caller's record, which is how an owner can tell which dialog asked.
  tarn::user::set_handler(owner_, [&](HWND, UINT msg, WPARAM, LPARAM lp, bool& handled) {
    handled = msg == help;
    if (handled) got = lp;
    return 0;
  });
  FileRequest r(owner_, OFN_SHOWHELP | OFN_HIDEREADONLY);
  check([](HWND dlg) {
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, chx1)));
  });
  click(pshHelp);
  // The Help button does not close the dialog, so it takes Escape to end the call.
  key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(got, reinterpret_cast<LPARAM>(&r.ofn));

  FileRequest r2(owner_, OFN_READONLY);
  check([](HWND dlg) {
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, pshHelp)));
    EXPECT_EQ(IsDlgButtonChecked(dlg, chx1), 1u);
  });
  click(chx1);  // the user clears it
  enter("notes.txt");
  ASSERT_TRUE(GetOpenFileName(&r2.ofn));
  // The flag went in set and ticked the box; after the click it must come back cleared, so Flags
  // carries the final state of the box to the caller.
  EXPECT_FALSE(r2.ofn.Flags & OFN_READONLY);
}

TEST_F(FileDialogTest, ModuleAnswersByOrdinal) {
  HINSTANCE m = LoadLibrary("COMMDLG.DLL");
  // A 16-bit LoadLibrary reports failure with values below 32, so a test against zero would miss
  // errors.
  ASSERT_GE(m, 32);
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(1)), tarn::AsFarProc(GetOpenFileName));
  EXPECT_EQ(GetProcAddress(m, MAKEINTRESOURCE(26)), tarn::AsFarProc(CommDlgExtendedError));
  EXPECT_EQ(GetProcAddress(m, "ChooseColor"), tarn::AsFarProc(ChooseColor));
  char title[8];
  // "notes.txt" needs 10 bytes with its terminator and the buffer has 8, so the needed size is
  // returned. With 16 bytes the answer is 0 for success, and a path that ends in a backslash has
  // no title and gives a negative value.
  EXPECT_EQ(GetFileTitle("c:\\docs\\notes.txt", title, sizeof title), 10);
  char big[16];
  EXPECT_EQ(GetFileTitle("c:\\docs\\notes.txt", big, sizeof big), 0);
  EXPECT_STREQ(big, "notes.txt");
  EXPECT_EQ(GetFileTitle("c:\\docs\\", big, sizeof big), -1);
}

}  // namespace

namespace {

// A hook that presses OK as soon as the dialog starts, or ends the dialog
// itself when OK comes with an empty name.
UINT CALLBACK press_ok_hook(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // Posted rather than sent, so OK is handled after the dialog has finished initializing and not
    // in the middle of it.
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  if (msg == WM_COMMAND && wp == IDOK && GetWindowTextLength(GetDlgItem(dlg, edt1)) == 0) {
    // The hook sees the command before the dialog does. It ends the dialog with 1, which the
    // caller gets as TRUE, and returning TRUE keeps the dialog from handling OK as well.
    EndDialog(dlg, 1);
    return TRUE;
  }
  return 0;
}

TEST_F(FileDialogTest, HookCanPressOkAtOnceOrEndTheDialogItself) {
  FileRequest r(owner_, OFN_ENABLEHOOK | OFN_FILEMUSTEXIST);
  r.ofn.lpfnHook = press_ok_hook;
  strcpy(r.file, "notes.txt");
  ASSERT_TRUE(GetOpenFileName(&r.ofn)) << "no input needed";
  EXPECT_STREQ(r.file, "c:\\docs\\notes.txt");

  FileRequest missing(owner_, OFN_ENABLEHOOK | OFN_FILEMUSTEXIST);
  missing.ofn.lpfnHook = press_ok_hook;
  strcpy(missing.file, "gone.txt");
  key(VK_ESCAPE);  // the name is refused: the user gives up
  EXPECT_FALSE(GetOpenFileName(&missing.ofn));
  // The existing file raised no box, so the one box belongs to the missing name.
  EXPECT_EQ(boxes.size(), 1u);

  FileRequest empty(owner_, OFN_ENABLEHOOK);
  empty.ofn.lpfnHook = press_ok_hook;
  strcpy(empty.file, "");
  // The name box opens with the filter's pattern, not empty, so it is cleared here for the hook to
  // find no text when Return presses OK.
  check([](HWND dlg) { SetDlgItemText(dlg, edt1, ""); });
  key(VK_RETURN);
  EXPECT_TRUE(GetOpenFileName(&empty.ofn));
  EXPECT_STREQ(empty.file, "") << "the hook ended it without a name";
}

}  // namespace

namespace {

// Runs a second GetOpenFileName while the outer one is starting. The bad size makes it fail
// without opening a dialog, but it does set an error code, and the outer cancel must still report
// 0.
UINT CALLBACK failing_inner_hook(HWND, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    OPENFILENAME bad{};
    bad.lStructSize = 3;
    GetOpenFileName(&bad);  // fails with its own error
    return TRUE;
  }
  return 0;
}

TEST_F(FileDialogTest, ErrorOfADialogOpenedByTheHookDoesNotStick) {
  FileRequest r(owner_, OFN_ENABLEHOOK);
  r.ofn.lpfnHook = failing_inner_hook;
  key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u) << "a cancel";
}

}  // namespace

namespace {

TEST_F(FileDialogTest, CallersTemplateMaySortItsLists) {
  FileRequest r(owner_, OFN_ENABLETEMPLATE);
  r.ofn.hInstance = tarn::ProgramInstance();
  r.ofn.lpTemplateName = "SORTEDOPEN";
  check([](HWND dlg) {
    // Sorting moves the first filter to the last position, so a position in this list no longer
    // tells the filter's number.
    EXPECT_EQ(list_items(dlg, cmb1, true), (std::vector<std::string>{"All", "Applications (*.app)", "Text (*.txt)"}));
    EXPECT_EQ(text_of(dlg, cmb1), "Text (*.txt)") << "the caller's filter 1";
    // Picks the entry by its text, since positions in a sorting template are not those of the
    // standard one. The -1 searches from the top, and the four leading spaces are part of the
    // entry.
    SendDlgItemMessage(dlg, lst2, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("    sub"));
    SendMessage(dlg, WM_COMMAND, lst2, MAKELPARAM(GetDlgItem(dlg, lst2), LBN_DBLCLK));
    EXPECT_EQ(list_items(dlg, lst1), std::vector<std::string>{"inner.txt"}) << "into sub, by the entry chosen";
    SendDlgItemMessage(dlg, cmb1, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("All"));
    SendMessage(dlg, WM_COMMAND, cmb1, MAKELPARAM(GetDlgItem(dlg, cmb1), CBN_SELCHANGE));
    EXPECT_EQ(text_of(dlg, edt1), "*.*");
  });
  enter("inner.txt");
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_STREQ(r.file, "c:\\docs\\sub\\inner.txt");
  EXPECT_EQ(r.ofn.nFilterIndex, 3u) << "the filter chosen, not its place in the sorted list";
}

}  // namespace

namespace {

TEST_F(FileDialogTest, CustomFilterStartsTheListAndKeepsTheTypedPattern) {
  // The caller's own filter, description then pattern, in a writable buffer because the dialog
  // stores the last pattern typed there. An nFilterIndex of 0 selects it.
  char custom[32] = "Mine\0*.none\0";
  FileRequest r(owner_);
  r.ofn.lpstrCustomFilter = custom;
  r.ofn.nMaxCustFilter = sizeof custom;
  r.ofn.nFilterIndex = 0;
  check([](HWND dlg) {
    EXPECT_EQ(text_of(dlg, edt1), "*.none");
    EXPECT_TRUE(list_items(dlg, lst1).empty());
  });
  // Typing a pattern only refilters the list. It is written to custom when the next entry, a real
  // file, ends the dialog.
  enter("*.app");
  enter("data.app");
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_EQ(r.ofn.nFilterIndex, 0u);
  // Compared by length, because a string compare would stop after "Mine". The 12 bytes are "Mine"
  // and its zero (5), "*.app" and its zero (6), and the empty string that ends the list (1).
  EXPECT_EQ(std::string(custom, 12), std::string("Mine\0*.app\0\0", 12));
}

}  // namespace

namespace {

TEST_F(FileDialogTest, TemplateOfTheMakersControlsRunsTheSame) {
  // The template uses window classes from this library, so they must be registered before the
  // dialog is created.
  RegisterControlsLibrary();
  FileRequest r(owner_, OFN_ENABLETEMPLATE | OFN_FILEMUSTEXIST);
  r.ofn.hInstance = tarn::ProgramInstance();
  r.ofn.lpTemplateName = "KPOPEN";
  r.ofn.nFilterIndex = 2;
  check([](HWND dlg) {
    char cls[32];
    GetClassName(dlg, cls, sizeof cls);
    EXPECT_STREQ(cls, "BorDlgKPDialog21");
    EXPECT_EQ(list_items(dlg, lst1), std::vector<std::string>{"data.app"});
    EXPECT_EQ(text_of(dlg, cmb1), "Applications (*.app)");
    SetFocus(GetDlgItem(dlg, lst1));
  });
  key(VK_DOWN);
  click(chx1);
  key(VK_RETURN);
  ASSERT_TRUE(GetOpenFileName(&r.ofn));
  EXPECT_STREQ(r.file, "c:\\docs\\data.app");
  EXPECT_TRUE(r.ofn.Flags & OFN_READONLY);
}

}  // namespace

namespace {

TEST_F(FileDialogTest, PipeUnderAFileNameIsNoFile) {
  // Opening a pipe with nobody at the other end can block, so a dialog that tested names by
  // opening them would hang here.
  ASSERT_EQ(mkfifo((dir / "c/docs/pipe.txt").c_str(), 0600), 0);
  FileRequest r(owner_, OFN_FILEMUSTEXIST);
  // The pipe matches "*.txt" but is left out, as the list shows regular files.
  check([](HWND dlg) { EXPECT_EQ(list_items(dlg, lst1), (std::vector<std::string>{"notes.txt", "report.txt"})); });
  enter("pipe.txt");
  key(VK_ESCAPE);
  EXPECT_FALSE(GetOpenFileName(&r.ofn)) << "refused, without waiting on the pipe";
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("File not found"), std::string::npos);
  FileRequest s(owner_);
  enter("pipe.txt");
  key(VK_ESCAPE);
  EXPECT_FALSE(GetSaveFileName(&s.ofn));
  // The boxes are not cleared between the two dialogs, so the refusal from Save is the second
  // entry.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("cannot be created"), std::string::npos);
}

}  // namespace
