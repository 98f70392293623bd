// The Outline Text settings dialog (69): the outline font's face and size,
// and how breakpoint, included and comment lines stand out (an
// enhancement or a colour).
#include <cstdlib>
#include <cstring>

#include "model/error_box.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/bytes.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module.h"
#include "platform/kernel/resource.h"
#include "platform/kernel/strings.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "shell/display/display_resources.h"
#include "shell/loop/services.h"
#include "shell/prefs/dialogs/pref_dialogs.h"
#include "shell/prefs/prefs.h"
#include "windows/font_lists.h"
#include "windows/fonts.h"

namespace {

constexpr int kHelpContext = 69;
constexpr UINT kFaceSystemFixed = 2501;
constexpr UINT kFaceSystem = 2502;
constexpr int kFaceBytes = 40;

// The face whose sizes the size list holds; -1 when the dialog opens.
int rememberedFace = -1;

// Emptied first, so a string that cannot be loaded reads as empty.
void LoadText(UINT id, LPSTR out, int size) {
  out[0] = 0;
  LoadString(tarn::ProgramInstance(), id, out, size);
}

bool IsFace(LPCSTR face, UINT id) {
  char name[kFaceBytes];
  LoadText(id, name, sizeof name);
  // The test for an empty name keeps a missing string from matching an empty face.
  return name[0] && !lstrcmp(face, name);
}

// The frame's device context, where the outline is drawn.
class FrameDc {
 public:
  // window_ must stay declared before dc_, since members are initialised in declaration order and
  // GetDC needs the window.
  FrameDc() : window_(MaiOutlineFrame()), dc_(GetDC(window_)) {}
  ~FrameDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// The point size of a font as the outline shows it.
int PointsOf(HDC dc, HFONT font) {
  // The former font is selected back before returning, because callers delete the font they passed
  // and it must not still be in the context.
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  // Character height is the cell height without internal leading: a cell of 16 with 3 of leading
  // converts 13 pixels.
  return WndPixelsToPoints(0, tm.tmHeight - tm.tmInternalLeading);
}

void SelectSize(HWND sizes, int points) {
  char text[12];
  wsprintf(text, "%d", points);
  // The match is exact, so 1 does not find 10; a size not in the list falls back to the first
  // entry.
  LRESULT at = SendMessage(sizes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  SendMessage(sizes, CB_SETCURSEL, static_cast<WPARAM>(at >= 0 ? at : 0), 0);
}

void AddSize(HWND sizes, int points) {
  char text[12];
  // The text must have the same form as in SelectSize, which finds sizes by their text.
  wsprintf(text, "%d", points);
  SendMessage(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void FillFaces(HWND faces) {
  char system[kFaceBytes], fixed[kFaceBytes];
  LoadText(kFaceSystem, system, sizeof system);
  LoadText(kFaceSystemFixed, fixed, sizeof fixed);
  // The block is a 16-bit count followed by fixed-size names, name i starting at 2 + i *
  // WND_FACE_BYTES. It is unlocked and freed here.
  HGLOBAL block = FrmEnumFontNames(FONT_GetScreen);
  if (!block) return;
  const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
  int count = p ? tarn::get16(p) : 0;
  for (int i = 0; i < count; ++i) {
    // The extra zero byte ends a name that fills its whole record.
    char face[WND_FACE_BYTES + 1] = {};
    std::memcpy(face, p + 2 + i * WND_FACE_BYTES, WND_FACE_BYTES);
    // The system face is offered twice, its fixed-pitch name just before its own.
    if (!lstrcmp(face, system)) SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fixed));
    SendMessage(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
  }
  GlobalUnlock(block);
  GlobalFree(block);
}

// The sizes of the face just chosen, and its default size selected.
void FaceChanged(HWND dlg) {
  HWND faces = GetDlgItem(dlg, kOtsFaceList), sizes = GetDlgItem(dlg, kOtsSizeList);
  int sel = static_cast<int>(SendMessage(faces, CB_GETCURSEL, 0, 0));
  // Choosing the same face again keeps the sizes and the selected one. Going from face 3 to face 5
  // empties the list, remembers 5 and refills it.
  if (sel < 0 || sel != rememberedFace) SendMessage(sizes, CB_RESETCONTENT, 0, 0);
  if (sel < 0 || sel == rememberedFace) return;
  rememberedFace = sel;
  char face[kFaceBytes] = "";
  if (SendMessage(faces, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) >= kFaceBytes) return;
  SendMessage(faces, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(face));
  FrameDc dc;
  bool fixed = IsFace(face, kFaceSystemFixed);
  if (!fixed && !IsFace(face, kFaceSystem)) {
    if (HGLOBAL block = FrmEnumFontSizes(FONT_GetScreen, face)) {
      const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
      int count = p ? tarn::get16(p) : 0;
      // The point size is the first 16-bit word of each entry, read as signed.
      for (int i = 0; i < count; ++i) AddSize(sizes, static_cast<SHORT>(tarn::get16(p + 2 + i * WND_SIZE_ENTRY_BYTES)));
      GlobalUnlock(block);
      GlobalFree(block);
    }
  } else {
    // The system font comes in one size, the one start-up measured.
    LOGFONT lf{};
    lstrcpyn(lf.lfFaceName, "System", LF_FACESIZE);
    // A negative lfHeight asks for character height rather than cell height, which is also what
    // PointsOf measures.
    lf.lfHeight = -MaiSystemFontHeight();
    lf.lfWeight = 400;
    lf.lfCharSet = ANSI_CHARSET;
    // Both system names create the face "System"; only the pitch tells them apart.
    lf.lfPitchAndFamily = fixed ? FIXED_PITCH : VARIABLE_PITCH;
    if (HFONT f = CreateFontIndirect(&lf)) {
      AddSize(sizes, PointsOf(dc.get(), f));
      DeleteObject(f);
    }
  }
  // Size 0 asks for no particular size; the size measured from the resulting font becomes the
  // default selection.
  HFONT f = MaiCreateFont(dc.get(), face, 0);
  if (!f) {
    SendMessage(sizes, CB_SETCURSEL, 0, 0);
    return;
  }
  SelectSize(sizes, PointsOf(dc.get(), f));
  DeleteObject(f);
}

void Init(HWND dlg) {
  int rows = 0;
  OedLineStyle* styles = OedLineStyles(&rows);
  // The handles must be set before the loop at the end, which fills and selects through them.
  for (int i = 0; i < rows; ++i) styles[i].list = GetDlgItem(dlg, styles[i].listId);
  HWND faces = GetDlgItem(dlg, kOtsFaceList);
  FillFaces(faces);
  LOGFONT lf{};
  if (maiDisplay.hfontOutline) GetObject(maiDisplay.hfontOutline, sizeof lf, &lf);
  char face[kFaceBytes] = "";
  lstrcpyn(face, lf.lfFaceName, sizeof face);
  // The font reports the same face name for both system variants, so the low two pitch bits decide
  // which name is selected.
  if (IsFace(face, kFaceSystem) && (lf.lfPitchAndFamily & 3) == FIXED_PITCH) LoadText(kFaceSystemFixed, face, sizeof face);
  // Without this reset, a face at the same index as in the previous dialog would look unchanged
  // and the new size list would stay empty.
  rememberedFace = -1;
  SendMessage(faces, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
  // Selecting by message sends no CBN_SELCHANGE, so the sizes are filled by a direct call.
  FaceChanged(dlg);
  // Comes after FaceChanged, which selects the face's default size; the size in use now replaces
  // it.
  if (maiDisplay.hfontOutline) {
    FrameDc dc;
    SelectSize(GetDlgItem(dlg, kOtsSizeList), PointsOf(dc.get(), maiDisplay.hfontOutline));
  }
  for (int i = 0; i < rows; ++i) {
    OedFillLineStyleList(styles[i].list);
    OedSelectLineStyle(styles[i]);
  }
}

// The font is tried before anything is written, so a refusal returns FALSE with every preference
// unchanged and the dialog stays open.
BOOL Accept(HWND dlg) {
  HWND faces = GetDlgItem(dlg, kOtsFaceList), sizes = GetDlgItem(dlg, kOtsSizeList);
  char face[kFaceBytes] = "", size[12] = "", fontText[kFaceBytes + 16] = "";
  HFONT font = 0;
  LRESULT sel = SendMessage(faces, CB_GETCURSEL, 0, 0);
  // Without a usable face the font stays 0: the outline font preference is not touched, but the
  // line styles are still stored.
  if (sel >= 0 && SendMessage(faces, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < kFaceBytes) {
    SendMessage(faces, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(face));
    lstrcpy(fontText, face);
    int points = 0;
    LRESULT at = SendMessage(sizes, CB_GETCURSEL, 0, 0);
    if (at >= 0 && SendMessage(sizes, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) < static_cast<LRESULT>(sizeof size)) {
      SendMessage(sizes, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(size));
      // Builds a text such as "Courier, 10". At most 39 + 2 + 11 characters and the terminator fit
      // in the 56 bytes. Without a size, the face stands alone and points stays 0.
      lstrcat(fontText, ", ");
      lstrcat(fontText, size);
      points = std::atoi(size);
    }
    FrameDc dc;
    font = MaiCreateFont(dc.get(), face, points);
    if (!font) {
      ErrMessageBox(dlg, kErrFontNotMade, MB_OK | MB_ICONEXCLAMATION, static_cast<LPCSTR>(face));
      SetFocus(faces);
      return FALSE;
    }
  }
  HCURSOR previous = MaiSetWaitCursor();
  if (font) {
    EdcWriteProfileString(kPrefOutlineFont, fontText);
    // The font only proved that the choice can be made; what is kept is its text.
    DeleteObject(font);
  }
  int rows = 0;
  OedLineStyle* styles = OedLineStyles(&rows);
  for (int i = 0; i < rows; ++i) OedStoreLineStyle(styles[i]);
  // Sent after all the writes, so a window that rereads the section on this message finds the new
  // values.
  SendMessage(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(MaiPrefsSection()));
  SetCursor(previous);
  return TRUE;
}

}  // namespace

BOOL OEDDLGFNOUTLINETEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(dialog); return TRUE;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Owner-drawn entries take the face list's height, so the lists line up.
      m->itemHeight = static_cast<UINT>(SendDlgItemMessage(dialog, kOtsFaceList, CB_GETITEMHEIGHT, 0, 0));
      return TRUE;
    }
    case WM_DRAWITEM: OedDrawColorEntry(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND:
      // Only a new face is handled here; other commands, OK and Cancel among them, go to the
      // shared answers.
      if (wParam == kOtsFaceList && HIWORD(lParam) == CBN_SELCHANGE) {
        FaceChanged(dialog);
        return TRUE;
      }
      return PrefDialogAnswer(dialog, message, wParam, Accept, kHelpContext);
    default: return PrefDialogAnswer(dialog, message, wParam, Accept, kHelpContext);
  }
}
