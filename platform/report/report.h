// The report engine library PGN21: the display window class
// "Vostrel:Report:Design21", which runs a report template over the records
// its owner feeds through callbacks and shows or prints the pages, and the
// template writer class "Vostrel21:Report:Engine".
#pragma once

#include "platform/kernel/wintypes.h"

// Messages of the display window (the engine handle is the window itself).
#define RPT_MSG_ENGINE 1031       // answer: MAKELONG(engine handle, 0)
#define RPT_MSG_INFO 1042         // lParam: 32-byte block, +16 the input count
#define RPT_MSG_COMMAND 1050      // wParam: command code
#define RPT_MSG_ENUMFIELDS 1036   // lParam: {kind 16, procedure 8 bytes, engine handle 16}
#define RPT_MSG_READOBJECT 1040   // wParam object id; lParam: object record
#define RPT_MSG_OPENPRINT 1053    // lParam: 44-byte block; 0 = no template
#define RPT_MSG_SETFETCH 1058     // wParam 1 record, 2 input; lParam the procedure
#define RPT_MSG_PRINT 1060        // lParam: 20-byte print block
#define RPT_MSG_MARGINS 1061      // lParam: left, top, right, bottom in thousandths of an inch
#define RPT_MSG_WRITEOBJECT 1079  // wParam object id; lParam: object record (font only)
#define RPT_MSG_INPUTBYNAME 1083  // lParam: name; answer the input id
#define RPT_MSG_TEXT 1086
#define RPT_MSG_CAPTION 1087
#define RPT_MSG_DLGTEXT 1173
#define RPT_MSG_INPUTINFO 1180    // wParam id; lParam 75-byte block: +4 type, +6 number
#define RPT_MSG_VARTYPE 1196
#define RPT_MSG_VARSET 1197
#define RPT_MSG_VARSIZE 1198
#define RPT_MSG_VARGET 1199
#define RPT_MSG_VARBYNAME 1200
#define RPT_MSG_PRINTFILE 1237    // lParam: print-to-file block
#define RPT_MSG_INPUTAT 1332      // wParam position from 1; answer the input id

// Messages of the template writer window.
#define RPT_MSG_PAGE 1033
#define RPT_MSG_NEWREPORT 1034
#define RPT_MSG_SELECT 1035
#define RPT_MSG_ENUMOBJECTS 1036  // lParam: {kind 16, procedure 8 bytes, found-id pointer 8 bytes}
#define RPT_MSG_DEFAULTLAYOUT 1065
#define RPT_MSG_WRITE 1093        // lParam: file name; answer nonzero when written
#define RPT_MSG_NEWINPUT 1181     // lParam: {previous id, type, 0, name}; answer the id
#define RPT_MSG_TABLELAYOUT 1244

// Engine value types.
#define RPT_TYPE_DATE 1
#define RPT_TYPE_NUMBER 3
#define RPT_TYPE_STRING 4
#define RPT_TYPE_OBJECT 5

// Template objects of this kind are the detail line's fields.
#define RPT_KIND_FIELD 64

// Command codes.
#define RPT_CODE_START 21
#define RPT_CODE_FIRST 23
#define RPT_CODE_LAST 24
#define RPT_CODE_NEXT 26
#define RPT_CODE_PRINT 29
#define RPT_CODE_PREV 98

// Notifications to the notify procedure.
#define RPT_NOTE_START 1024
#define RPT_NOTE_END 1792
#define RPT_NOTE_PAGEHEADER 2306
#define RPT_NOTE_PAGEFOOTER 2307
#define RPT_NOTE_REPORTHEADER 2308
#define RPT_NOTE_REPORTFOOTER 2309
#define RPT_NOTE_DETAIL 2310

// Creation parameters of the display window (588 bytes): +2 the template
// name, +146 its OFSTRUCT, +282 its open file handle (the engine reads and
// closes it), +284 flags, +288 the notify procedure (8 bytes).
#define RPT_CREATE_BYTES 588
#define RPT_CREATE_NAME 2
#define RPT_CREATE_OFSTRUCT 146
#define RPT_CREATE_FILE 282
#define RPT_CREATE_FLAGS 284
#define RPT_CREATE_NOTIFY 288

// Object record of 1040 and 1079 (156 bytes): +24 the far address of a
// buffer for the name, +28 its size, +94 the font size in hundredths of a
// point, +112 the face (32 bytes, zero-padded).
#define RPT_OBJECT_BYTES 156
#define RPT_OBJECT_NAME 24
#define RPT_OBJECT_NAMESIZE 28
#define RPT_OBJECT_FONTSIZE 94
#define RPT_OBJECT_FACE 112
#define RPT_OBJECT_FACE_BYTES 32

typedef LRESULT (*RPTNOTIFYPROC)(HWND window, UINT code);
typedef BOOL (*RPTFETCHRECORDPROC)(HWND engine, WORD unused, WORD code);
// The value record: 16-bit type, then a Date/Time's digit count and digits,
// a 13-byte Number, a String's 16-bit global block or a 32-bit object.
typedef BOOL (*RPTFETCHINPUTPROC)(HWND engine, WORD unused1, WORD unused2, BYTE* value, WORD input);
typedef BOOL (*RPTENUMOBJECTSPROC)(WORD unused, WORD id, WORD kind, WORD* found);
// The display window's enumeration hands each object to the engine handle.
typedef BOOL (*RPTENUMFIELDSPROC)(WORD unused, WORD id, WORD kind, HWND engine);

namespace tarn::report {

inline constexpr const char* kModule = "PGN21";
inline constexpr const char* kDisplayClass = "Vostrel:Report:Design21";
inline constexpr const char* kEngineClass = "Vostrel21:Report:Engine";

// Registers the library as the platform module PGN21 ("pgn21.dll"). Safe
// to call more than once.
void RegisterEngine();
// The module's start and end (exports ENGINESTART and ENGINEEND): its
// window classes.
BOOL EngineStart();
void EngineEnd();

}  // namespace tarn::report
