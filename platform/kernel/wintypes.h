// Base types of the Windows 3.x programming interface as this platform
// defines them. Sizes follow the 16-bit originals where values are stored or
// passed in messages (WORD, UINT, WPARAM, handles); LPARAM and LRESULT are
// wide enough to carry a native pointer.
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define NEAR
#define PASCAL
#define CDECL
#define WINAPI
#define CALLBACK
#define EXPORT
#define _far
#define _near
#define __far
#define __near

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;      // 16 bits, as in Windows 3.x
typedef int BOOL;           // native int; stored as 16 bits where saved
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef UINT* LPUINT;
typedef BOOL* LPBOOL;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef char* NPSTR;

typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef DWORD COLORREF;

// 32-bit far address: selector in the high word, offset in the low word.
typedef uint32_t FARADDR;

// Every handle is a 16-bit value out of a table of its kind.
typedef uint16_t HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HRSRC;
typedef HANDLE HWND;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HPEN;
typedef HANDLE HBRUSH;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HHOOK;
typedef HANDLE HDWP;
typedef HANDLE HMETAFILE;
typedef HANDLE HDRVR;
typedef uint16_t ATOM;
typedef int16_t HFILE;       // file handles are small numbers; -1 is HFILE_ERROR
typedef HANDLE* LPHANDLE;

typedef DWORD SEGPTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL 0
#endif

#define HFILE_ERROR ((HFILE)-1)

constexpr WORD LOWORD(DWORD l) { return static_cast<WORD>(l & 0xFFFF); }
constexpr WORD HIWORD(DWORD l) { return static_cast<WORD>((l >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD w) { return static_cast<BYTE>(w & 0xFF); }
constexpr BYTE HIBYTE(WORD w) { return static_cast<BYTE>((w >> 8) & 0xFF); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16)); }
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG((WORD)(lo), (WORD)(hi)))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG((WORD)(lo), (WORD)(hi)))

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000u | RGB(r, g, b); }
constexpr COLORREF PALETTEINDEX(WORD i) { return 0x01000000u | i; }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

constexpr FARADDR MAKEFARADDR(WORD sel, WORD off) { return (static_cast<DWORD>(sel) << 16) | off; }
constexpr WORD SELECTOROF(FARADDR a) { return HIWORD(a); }
constexpr WORD OFFSETOF(FARADDR a) { return LOWORD(a); }

struct POINT { int x; int y; };
struct SIZE { int cx; int cy; };
struct RECT { int left; int top; int right; int bottom; };
typedef POINT* LPPOINT;
typedef SIZE* LPSIZE;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

typedef int (*FARPROC)();
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
