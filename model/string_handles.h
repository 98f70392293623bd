// String handles: reference-counted strings of the application language in
// 32 string segments (local heaps). Segments 0..11 are the application's:
// sub-heaps of their own while detached, the outline's twelve string heap
// segments (saved with it) while attached, when their strings are
// constants. Segments 12..31 are the program's own.
#pragma once

#include "platform/kernel/wintypes.h"

// Bits 16-31 the segment number, bits 0-15 the (even) local handle of the
// string's block; 0 is the empty string.
typedef DWORD HSTRING;

constexpr int kHstrSegments = 32;
constexpr int kHstrAppSegments = 12;
constexpr DWORD kHstrApartFrom = 10240;  // blocks this big keep their bytes in a global block

// Block layout: dword length (terminator counted), word reference count,
// word handle of a global block holding the bytes (0: they follow). A long
// string's block goes on with where its bytes start in the global block and
// how many come before the first zero, when that is known.
namespace hstr {
constexpr int Length = 0;
constexpr int RefCount = 4;
constexpr int Apart = 6;
constexpr int kHeaderBytes = 8;
}  // namespace hstr

// A handle with room for n bytes (0: 10), length field n, count 0; 0 when
// no segment could hold it. HstrCreateFailed tells that 0 from a request
// that simply asked for nothing: callers must not take it as "".
HSTRING HstrCreate(DWORD n);
BOOL HstrCreateFailed();
void HstrAddRef(HSTRING h);
HSTRING HstrRelease(HSTRING h);
LONG HSGetRef(HSTRING h);
DWORD HstrGetLength(HSTRING h);
LPSTR HstrLock(HSTRING h, DWORD* length);
void HstrUnlock(HSTRING h);
// 1, or 0 when the handle is invalid, a constant, or cannot be resized
// (the block and its length then stay as they were).
BOOL HstrSetLength(HSTRING h, DWORD n);
// Appends n bytes to the text of a string that nothing else sees grow
// (the caller knows its holders); a block that must grow takes room for
// half as much again, so a run of appends costs linear time. FALSE,
// changing nothing, for a constant or a string that cannot grow.
BOOL HstrAppendText(HSTRING h, LPCVOID tail, DWORD n);
BOOL HstrAssign(HSTRING h, LPCVOID source, DWORD n);

// What is known of a text's length before its first zero: the count, or
// this when it is not known.
constexpr DWORD kHstrUnknownText = 0xFFFFFFFF;
// HstrLock for a reader that writes nothing, ended by HstrUnlockRead: a
// long string sharing its bytes with others keeps sharing them. *known gets
// the count of bytes before the first zero when the string keeps it (long
// strings do, from when it was learnt until they are written).
LPCSTR HstrLockRead(HSTRING h, DWORD* length, DWORD* known);
void HstrUnlockRead(HSTRING h);
// HstrLockRead with a reference of the reader's own (none for a constant
// or the empty string), taken in the same look at the block; HstrEndLend
// gives back both.
LPCSTR HstrLend(HSTRING h, DWORD* length, DWORD* known);
void HstrEndLend(HSTRING h);
// Records a reader's count of the bytes before the first zero (kept by a
// long string until it is written).
void HstrKeepKnown(HSTRING h, DWORD known);
// A new string (no reference yet) of n bytes and a zero: one write of the
// bytes, no zeroing before. `known` is the count of bytes before their
// first zero when the caller knows it (kHstrUnknownText when not).
HSTRING HstrCreateText(LPCVOID bytes, DWORD n, DWORD known);
// A new string (no reference yet) of the n bytes of h's text from byte
// `from`, and a zero. A long part that ends where h's bytes have a zero,
// as the tail of a text does, shares h's bytes: nothing is copied until
// one of the strings is written (the writer then takes a copy of its own).
// Any other part is a copy. 0 when no string could be made.
HSTRING HstrCreatePart(HSTRING h, DWORD from, DWORD n);
// The least length (terminator counted) of a part that may share.
constexpr DWORD kHstrPartShared = kHstrApartFrom - hstr::kHeaderBytes;
BOOL HstrIsConstant(HSTRING h);
// Writes n bytes and a zero as the text of a string that one reference
// holds and that is no constant (a variable's own string, rewritten row by
// row); FALSE, changing nothing, when it is shared, constant or cannot grow.
BOOL HstrWriteUnshared(HSTRING h, LPCVOID bytes, DWORD n);

void HstrInitSegments();
void HstrFreeSegments();
void HstrFlush();
// Copies the twelve detached segments into string heap segments of the
// current outline, lists them in its header and attaches them: the end of
// a successful compilation. FALSE, changing nothing, when a segment cannot
// be made.
BOOL HstrAttachSegments();
// The segment (handle or selector) that entry i resolves to, loading an
// attached segment; 0 when none.
UINT HstrSegment(int i);

// The most a built-in reads into a buffer for a receive String: a larger
// maximum from the application asks for nothing more.
constexpr LONG kLibTextMax = 32767;
inline LONG LibCapTextMax(LONG max) { return max > kLibTextMax ? kLibTextMax : max; }
