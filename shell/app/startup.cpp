#include "shell/frame/view_set.h"
#include "shell/app/window_builtins.h"
#include "shell/app/design_sync_services.h"
#include "shell/app/engine_handlers.h"
#include "shell/app/design_window_proc.h"
#include "shell/app/table_outline_services.h"
#include "shell/app/vbx_constant_services.h"
#include "shell/app/startup.h"
#include "shell/app/options_box_services.h"
#include "shell/app/options_bar.h"
#include "editors/attr_menu_popup.h"

#include <cstring>

#include "builtins/contract.h"
#include "builtins/dde_builtins.h"
#include "builtins/tev.h"
#include "shell/frame/view_set.h"
#include "shell/loop/builtin_services.h"
#include "compiler/compiler.h"
#include "compiler/language_tables.h"
#include "data/data_access.h"
#include "designer/designer.h"
#include "shell/app/drag_builtin_services.h"
#include "designer/tool_box.h"
#include "engine/class_messages.h"
#include "model/app_record.h"
#include "engine/engine.h"
#include "model/run_state.h"
#include "model/edit_state.h"
#include "model/error_box.h"
#include "model/files/app_header.h"
#include "model/grammar/grammar_tables.h"
#include "model/grammar/item_type_grammar.h"
#include "model/memory.h"
#include "model/attr_cache.h"
#include "model/outline.h"
#include "model/outline_header.h"
#include "platform/ctrls/kctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/file.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/local_heap.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/system.h"
#include "platform/numlib/country.h"
#include "platform/numlib/ordinals.h"
#include "platform/numlib/text.h"
#include "platform/oleobj/oleobj.h"
#include "engine/host_ole.h"
#include "platform/rtsupport/rtsupport.h"
#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/mdi.h"
#include "platform/user/menus.h"
#include "platform/user/user.h"
#include "model/string_handles.h"
#include "shell/app/fault_guard.h"
#include "shell/app/neighbours.h"
#include "shell/app/ole_notify.h"
#include "shell/app/outline_frame.h"
#include "shell/app/outline_builtin_services.h"
#include "shell/app/class_editor_services.h"
#include "shell/frame/attribute_box.h"
#include "shell/app/start_file.h"
#include "shell/app/startup_state.h"
#include "shell/command_line.h"
#include "shell/display/display_resources.h"
#include "shell/loop/loop_state.h"
#include "shell/loop/modeless_list.h"
#include "shell/views/outline_view.h"
#include "windows/vbx_controls.h"
#include "windows/windows.h"

// Zero means that no splash is up. MaiSplash tests it to avoid making a second window and sets it
// back to zero when it destroys the first.
HWND maiSplashWindow = 0;
// Stays 0 until MaiScreenMetrics has run, and also after it when no display context could be had.
int maiSystemFontHeight = 0;
int maiBorderWidth = 1, maiBorderHeight = 1;
MaiPictureSet maiPictures{};

namespace {

// SetSwapAreaSize counts in paragraphs of 16 bytes, so 8192 asks for 131072 bytes, or 128 KB.
constexpr UINT kSwapParagraphs = 8192;
constexpr UINT kVersionMismatch = 2752;
constexpr int kSplashWidth = 386, kSplashHeight = 249;
constexpr int kDrawPopupTextMax = 100;

// Depends on the parsed switches and on maiProductName as the profile section, so both must be
// ready before the first MaiSplash(TRUE). The library editor, quiet and run-only modes win over
// the profile entry, and a missing entry counts as 1.
BOOL ShowsSplash() {
  if (MaiSwitches.libraryEditor || MaiSwitches.quiet || MaiRunOnlyFlag) return FALSE;
  return GetProfileInt(maiProductName, "Showlogo", 1) != 0;
}

// A block made from bytes the program carries inside its code, for the
// resources it does not carry as resources.
BOOL BlockFromBytes(const BYTE* bytes, DWORD size, HGLOBAL* handle, LPBYTE* pointer) {
  // Allocated like the block of MaiLoadResourceBlock and also left locked, so that callers treat
  // both sources alike. The outputs are written only on success.
  HGLOBAL h = MemGlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!h) return FALSE;
  LPBYTE p = static_cast<LPBYTE>(GlobalLock(h));
  std::memcpy(p, bytes, size);
  *handle = h;
  *pointer = p;
  return TRUE;
}

// Any failure to load the resource, be it missing or read short, falls through to the built-in
// bytes. The vector dies at the end of this function, which is why the table is copied into a
// global block of its own.
BOOL LoadCountryTable() {
  DWORD size = 0;
  if (MaiLoadResourceBlock(MAKEINTRESOURCE(261), MAKEINTRESOURCE(261), &maiCountryHandle, &maiCountryTable, &size))
    return TRUE;
  std::vector<BYTE> bytes = CountryResourceBytes();
  return BlockFromBytes(bytes.data(), static_cast<DWORD>(bytes.size()), &maiCountryHandle, &maiCountryTable);
}

// The built-in copy stands in only when the resource cannot be loaded at all. A resource that
// loads but is smaller than kGrammarBlockSize is refused and not replaced, while a larger one is
// accepted.
BOOL LoadGrammar() {
  DWORD size = 0;
  if (!MaiLoadResourceBlock(MAKEINTRESOURCE(kGrammarResourceId), MAKEINTRESOURCE(kGrammarResourceType),
                            &maiGrammarHandle, &maiGrammarBlock, &size)) {
    // The grammar is built into the model; the block is its copy.
    if (!BlockFromBytes(GrammarBlock(), kGrammarBlockSize, &maiGrammarHandle, &maiGrammarBlock)) return FALSE;
  } else if (size < static_cast<DWORD>(kGrammarBlockSize)) {
    return FALSE;
  }
  // Attached only after the size test, so the grammar never gets a block shorter than
  // kGrammarBlockSize. The block stays locked, which keeps this pointer valid.
  GrammarAttach(maiGrammarBlock);
  return TRUE;
}

// The zeroed WNDCLASS leaves the cursor and the menu name empty, so a class made here brings
// neither. A window that needs a menu must get it at creation, as the outline frame does.
BOOL RegisterClass926(const char* name, WNDPROC proc, UINT style, int clsExtra, int wndExtra, HICON icon,
                      HBRUSH background) {
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbClsExtra = clsExtra;
  wc.cbWndExtra = wndExtra;
  wc.hInstance = maiInstance;
  wc.hIcon = icon;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return TqRegisterClass(&wc);
}

// Needs the product strings, since the names in the record are copied from them. Each lstrcpyn is
// bounded by the size of its field and ends the text with a zero, so a longer name is cut rather
// than running into the next field. A registration value of 0 means failure.
BOOL RegisterOleClient() {
  using namespace oleclient;
  BYTE record[kRecordBytes] = {};
  lstrcpyn(reinterpret_cast<char*>(record + DocumentName), maiUntitledName, kDocumentNameBytes);
  lstrcpyn(reinterpret_cast<char*>(record + ModuleName), maiModuleName, kModuleNameBytes);
  lstrcpyn(reinterpret_cast<char*>(record + AppName), maiProductName, kNameBytes);
  lstrcpyn(reinterpret_cast<char*>(record + ClassName), maiProductName, kNameBytes);
  tarn::put16(record + Version, 16);
  maiOleNotifyProc = MakeProcInstance(tarn::AsFarProc(MaiOleNotify), maiInstance);
  maiOleClient = KOOMREGISTERCLIENT(record, MaiOleNotify);
  RunSetHostOleClient(maiOleClient);
  return maiOleClient != 0;
}

}  // namespace

// The size pointer may be null; handle and pointer may not. On failure none of the outputs is
// touched, so a caller's earlier values survive.
BOOL MaiLoadResourceBlock(LPCSTR name, LPCSTR type, HGLOBAL* handle, LPBYTE* pointer, DWORD* size) {
  HRSRC res = FindResource(maiInstance, name, type);
  if (!res) return FALSE;
  DWORD bytes = SizeofResource(maiInstance, res);
  // An empty resource still gets a block of one byte, because a moveable block of size 0 would
  // have no memory to lock. The size reported to the caller stays 0.
  HGLOBAL h = MemGlobalAlloc(GMEM_SHARE | GMEM_MOVEABLE | GMEM_ZEROINIT, bytes ? bytes : 1);
  if (!h) return FALSE;
  LPBYTE p = static_cast<LPBYTE>(GlobalLock(h));
  HFILE f = AccessResource(maiInstance, res);
  // A short read counts as a failure even if some bytes arrived. The file is closed in both cases
  // before the result is judged.
  bool whole = f != HFILE_ERROR && _lread(f, p, bytes) == bytes;
  if (f != HFILE_ERROR) _lclose(f);
  if (!whole) {
    GlobalUnlock(h);
    GlobalFree(h);
    return FALSE;
  }
  *handle = h;
  *pointer = p;
  if (size) *size = bytes;
  return TRUE;
}

// Both directions may be repeated: showing twice keeps the first window, and hiding without a
// window does nothing.
void MaiSplash(BOOL show) {
  if (!show) {
    if (maiSplashWindow) DestroyWindow(maiSplashWindow);
    maiSplashWindow = 0;
    return;
  }
  if (!ShowsSplash() || maiSplashWindow) return;
  Yield();
  SetCursor(LoadCursor(0, IDC_WAIT));
  // Centres the window. On a 640 by 480 screen x is (640 - 386) / 2 = 127 and y is (480 - 249) / 2
  // = 115.
  int x = (GetSystemMetrics(SM_CXSCREEN) - kSplashWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - kSplashHeight) / 2;
  maiSplashWindow = CreateWindow("static", "", WS_POPUP | WS_VISIBLE | SS_GRAYRECT, x, y, kSplashWidth,
                                 kSplashHeight, 0, 0, maiInstance, nullptr);
  if (!maiSplashWindow) return;
  // Paints the gray rectangle at once instead of waiting for a message loop, and before the logo
  // goes on top of it. Without the logo bitmap the plain rectangle remains.
  UpdateWindow(maiSplashWindow);
  if (HBITMAP logo = LoadBitmap(maiInstance, "tarn")) {
    WndShowBitmap(maiSplashWindow, logo, 10, 0);
    DeleteObject(logo);
  }
}

// Reads a preference, so the preferences must have been loaded. Running it again replaces both
// handles with the set that the preference then asks for.
void MaiLoadToolAccelerators() {
  BOOL old = MaiNeighbours().prefGetInt(kPrefOldAccelerators) != 0;
  MaiAccelerators.tools = LoadAccelerators(maiInstance, old ? "oldtools" : "tools");
  MaiAccelerators.clip = LoadAccelerators(maiInstance, old ? "oldclip" : "clip");
}

// Replaces the second item of one popup in the given menu with the draw popup, in the old or new
// variant by preference. The existing caption is kept. FALSE means that no popup was put in.
BOOL MaiInsertDrawMenu(HMENU menu) {
  BOOL old = MaiNeighbours().prefGetInt(kPrefOldAccelerators) != 0;
  HMENU drawMenu = LoadMenu(maiInstance, old ? "olddraw" : "draw");
  HMENU draw = drawMenu ? GetSubMenu(drawMenu, 0) : 0;
  if (!draw) {
    if (drawMenu) DestroyMenu(drawMenu);
    return FALSE;
  }
  // Detach the popup from its own menu so that it lives on in the target.
  RemoveMenu(drawMenu, 0, MF_BYPOSITION);
  DestroyMenu(drawMenu);
  // Position depends on the number of top-level items: a menu with 9 uses the popup at 5, one with
  // 10 uses the popup at 6.
  HMENU target = GetSubMenu(menu, GetMenuItemCount(menu) < 10 ? 5 : 6);
  if (!target) {
    // After RemoveMenu no menu owns the popup, so it has to be destroyed by hand here. Once
    // inserted, it belongs to the target and goes with it.
    DestroyMenu(draw);
    return FALSE;
  }
  char text[kDrawPopupTextMax] = "";
  // The caption must be read before DeleteMenu removes the item that holds it. The buffer takes at
  // most 99 characters and the terminating zero.
  GetMenuString(target, 1, text, sizeof text, MF_BYPOSITION);
  DeleteMenu(target, 1, MF_BYPOSITION);
  // With MF_POPUP the item id parameter carries the popup's handle.
  return InsertMenu(target, 1, MF_BYPOSITION | MF_POPUP, static_cast<UINT>(draw), text);
}

// Takes the character size and font height from an information context, which answers queries
// without being drawn on. If none can be had, the values already in wndCharSize and
// maiSystemFontHeight are used as they are.
void MaiScreenMetrics() {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  if (ic) {
    WndGetDcCharSize(&wndCharSize, ic);
    TEXTMETRIC tm{};
    GetTextMetrics(ic, &tm);
    // Internal leading is the space for accents inside the cell. A font 16 high with a leading of
    // 3 gives 13.
    maiSystemFontHeight = tm.tmHeight - tm.tmInternalLeading;
    MaiSetSystemFontHeight(maiSystemFontHeight);
    DeleteDC(ic);
  }
  ItemSetStartupCharMetrics(wndCharSize.x, wndCharSize.y);
  maiBorderWidth = GetSystemMetrics(SM_CXBORDER);
  maiBorderHeight = GetSystemMetrics(SM_CYBORDER);
}

// Loads what the user interface needs from resources and preferences before any window class is
// registered. Only the showCommand parameter is used, and any value other than SW_SHOWNORMAL
// starts without a splash.
BOOL MaiLoadInterface(HINSTANCE, LPSTR, int showCommand) {
  if (showCommand == SW_SHOWNORMAL) MaiSplash(TRUE);
  MaiLoadToolAccelerators();
  MaiAcceleratorTables& a = MaiAccelerators;
  a.outline = LoadAccelerators(maiInstance, "outline");
  a.edito = LoadAccelerators(maiInstance, "edito");
  a.dlg = LoadAccelerators(maiInstance, "dlg");
  a.dlgoutl = LoadAccelerators(maiInstance, "dlgoutl");
  // These four tables are required. The tool and clip tables loaded earlier are not part of the
  // test.
  if (!a.outline || !a.edito || !a.dlg || !a.dlgoutl) return FALSE;
  maiOutlineMenu = LoadMenu(maiInstance, "outline");
  if (!maiOutlineMenu) return FALSE;
  // The result is not tested, so a missing draw menu does not stop the start-up.
  MaiInsertDrawMenu(maiOutlineMenu);
  // Icons are stored under their own resource number, so the number serves directly as the index.
  // A missing one leaves 0 in its slot.
  for (int i = kMaiFirstViewIcon; i <= kMaiLastViewIcon; ++i)
    maiViewIcons[i] = LoadIcon(maiInstance, MAKEINTRESOURCE(i));
  oedAnimationInterval = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefSlowAnimateInterval));
  oedRepaintModes[0] = 0;
  oedRepaintModes[1] = 32;
  maiOutlineClipFormat = RegisterClipboardFormat("Tarn:OutlFrame");
  designGridActive = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefGrid));
  designGridVisible = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefGridShow));
  designGridWidth = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefGridWidth));
  designGridHeight = static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefGridHeight));
  // These two settings go into the application record as 16-bit words at fixed offsets, whereas
  // the grid settings above are plain variables.
  tarn::put16(RunAppRecord + arDesignScrollBars, static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefDesignScrollBars)));
  tarn::put16(RunAppRecord + arShowDesignText, static_cast<WORD>(MaiNeighbours().prefGetInt(kPrefShowDesignText)));
  if (!OedAllocLineBuffer()) return FALSE;
  // Comes last, so the guard is switched on only when everything before it has succeeded.
  MaiFaultGuardOn();
  return TRUE;
}

// Runs the libraries' own start-up before the classes and tables built on them, and ends with
// MaiRegisterClasses. Must be called before MaiCreateMainWindows, whose windows use the classes
// registered here.
BOOL MaiInitLibraries(HINSTANCE previousInstance) {
  if (!RegisterOleClient()) return FALSE;
  RegisterControlsLibrary();
  if (!WndLibStartup(maiInstance, previousInstance, 0)) return FALSE;
  if (!RunWindowLayerStart(previousInstance)) return FALSE;
  if (!LoadCountryTable()) return FALSE;
  // One task runs the program here, so this is always the first instance.
  if (!LoadGrammar()) return FALSE;
  if (!RegisterClass926("Tarn:Hack", DefWindowProc, 0, 0, 0, 0, 0)) return FALSE;
  // Reserves two extra bytes for the class and two for each of its windows.
  if (!RegisterClass926("KVB", VbxHolderProc, 0, 2, 2, 0, 0)) return FALSE;
  VbxInitStdAtoms();
  WndRegisterStatusBarClass(maiInstance, "Tarn:StatusBar");
  // The open-outline table is the model's, made with the first outline.
  if (!MaiNeighbours().createBrushes()) return FALSE;
  if (!RunAllocEvalStack()) return FALSE;
  return MaiRegisterClasses(previousInstance);
}

BOOL MaiRegisterClasses(HINSTANCE previousInstance) {
  if (!DbCursorBlockReady()) return FALSE;
  HBRUSH window = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  if (!RegisterClass926("Tarn:OutlFrame", OEDFRAMEWNDPROC, 0, 0, 4, LoadIcon(maiInstance, MAKEINTRESOURCE(1)),
                        window))
    return FALSE;
  if (!OedRegisterViewClass(maiInstance)) return FALSE;
  if (!WndRegisterBarClass(maiInstance, "Tarn:OutlToolBar")) return FALSE;
  if (!RegisterClass926("Tarn:DialogMenu", OEDDIALOGMENUWNDPROC, 0, 0, 0, 0, window)) return FALSE;
  if (!RegisterClass926("Tarn:PopupHandler", OEDPOPUPHANDLERWNDPROC, 0, 0, 0, 0, window)) return FALSE;
  if (!RegisterClass926(kOedAttributeBoxClass, OEDEDITATTRIBUTEPROC, 0, 0, 0, 0, window)) return FALSE;
  if (!CmpLoadTables(previousInstance)) return FALSE;
  if (!CmpLoadLanguageTables(previousInstance)) return FALSE;
  if (!MaiSwitches.autoConvert && EditState)
    EditState->autoConvert = static_cast<WORD>(GetProfileInt(maiProductName, "AutoConvert", 0));
  else if (EditState)
    EditState->autoConvert = 1;
  FedRegisterPaletteClasses(maiInstance);
  if (!MaiNeighbours().createOutlineFonts(FALSE) || !MaiNeighbours().createCustomFonts()) return FALSE;
  MaiNeighbours().createEnhancementFonts(FALSE);
  MaiNeighbours().drawBitmaps(FALSE);
  maiPictures.outline = LoadCursor(maiInstance, MAKEINTRESOURCE(1));
  maiPictures.arrow = LoadCursor(0, IDC_ARROW);
  maiPictures.ibeam = LoadCursor(0, IDC_IBEAM);
  maiPictures.second = LoadCursor(maiInstance, MAKEINTRESOURCE(2));
  if (!maiPictures.outline || !maiPictures.second) return FALSE;
  static const WORD kBitmaps[] = {100, 104, 105, 106, 107, 108, 109, 110, 111, 122, 123, 124};
  int n = 0;
  for (WORD id : kBitmaps) {
    if (id == 122) {
      // The item icons stand between the two sets of bitmaps; a missing
      // icon leaves its lines without a picture, never the start-up.
      MaiNeighbours().loadItemIcons();
      if (!MaiNeighbours().toolBarChooseMetrics() || !MaiNeighbours().toolBarLoadSets()) return FALSE;
    }
    if (!(maiPictures.bitmaps[n++] = LoadBitmap(maiInstance, MAKEINTRESOURCE(id)))) return FALSE;
  }
  return TRUE;
}

// Creates the frame and two helper windows of zero size, all without WS_VISIBLE, so nothing
// appears yet. The outline menu must already be loaded, because the frame takes it at creation.
HWND MaiCreateMainWindows() {
  HWND frame = CreateWindow("Tarn:OutlFrame", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0,
                            maiOutlineMenu, maiInstance, nullptr);
  if (!frame) return 0;
  MaiSetOutlineFrame(frame);
  ErrSetProgram(maiInstance, frame);
  MaiNeighbours().setFrameTitle();
  hwndDialogMenu = CreateWindow("Tarn:DialogMenu", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, maiInstance, nullptr);
  hwndPopupHandler =
      CreateWindow("Tarn:PopupHandler", "", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0, 0, maiInstance, nullptr);
  if (!hwndDialogMenu || !hwndPopupHandler) return 0;
  // In run-only mode the frame exists but accepts no mouse or keyboard input.
  if (MaiRunOnlyFlag) EnableWindow(frame, FALSE);
  return frame;
}

BOOL MaiStartup(HINSTANCE previousInstance, LPSTR* cmdLine, int showCommand) {
  SetSwapAreaSize(kSwapParagraphs);
  maiDesktopWindow = GetDesktopWindow();
  if (!MaiLoadProductStrings()) return FALSE;
  maiToolsReinit = TRUE;
  NumlibStartup();
  MaiNeighbours().prefsLoad(nullptr);
  runEnterToTab = FALSE;
  maiMultiByte = TxtIsMultiByte();
  maiCompressSegments = static_cast<WORD>(GetProfileInt(maiProductName, "CompressSegments", 1));
  if (TqVersion() != TQ_VERSION) {
    ErrMessageBox(0, kVersionMismatch, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  TqSetBuiltinTable(TevBuiltinTable());
  MaiInstallBuiltinServices([] { return oedSlowAnimation; });
  MaiInstallWindowBuiltinServices();
  MaiInstallDesignSyncServices();
  MaiInstallEngineHandlerServices();
  OedInstallDesignWindowProc();
  MaiInstallTableOutlineServices();
  MaiInstallVbxConstantServices();
  MaiInstallOutlineBuiltinServices();
  LibInstallDdeHandler();
  MaiInstallClassEditorServices();
  MaiInstallDragBuiltinServices();
  LibInstallDispatchTable();
  RunInstallClassMessageBuiltins();
  OedInstallOptionsBox();
  OedSetToolsBoxMaker(FedCreateToolsBox);
  MaiScreenMetrics();
  // The running application's argument vector, split by the same
  // tokenizer as the switches, so that the parser drops exactly their words.
  char program[260] = "tarnwick";
  GetModuleFileName(maiInstance, program, sizeof program);
  maiArgVector = strArgArray = MaiBuildArgVector(program, *cmdLine, &nArgCount);
  if (!maiArgVector) return FALSE;
  BOOL runAtStart = FALSE;
  MaiParseSwitches(cmdLine, &runAtStart);
  RunState.executeOnly = MaiRunOnlyFlag != 0;
  appFileSwitches.imageOffset = static_cast<LONG>(MaiSwitches.imageOffset);
  appFileSwitches.executeOnly = MaiRunOnlyFlag != 0;
  appFileSwitches.runOnlyAllowed = MaiSwitches.runOnlyFiles != 0;
  if (!MaiLoadInterface(previousInstance, *cmdLine, showCommand)) return FALSE;
  if (!MaiAllocModelessList()) return FALSE;
  if (!MaiInitLibraries(previousInstance)) return FALSE;
  if (!MaiCreateMainWindows()) return FALSE;
  HstrInitSegments();
  if (!DbStartClient()) return FALSE;
  CmpPrepareBuffers();
  BOOL opened = MaiSwitches.dbLibrary ? MaiOpenDbLibrary(*cmdLine, showCommand) : MaiOpenStartFile(*cmdLine, showCommand);
  if (!opened) return FALSE;
  if (BYTE* hdr = OutlCurrentHeader()) hdr[ohdr::Flags] &= static_cast<BYTE>(~ohdr::fModified);
  if (runAtStart) MaiRunAtStart();
  return TRUE;
}
