// Arrays of the application language: run-time objects named by a 16-bit
// id (a variable declared as an array holds only its id). One table of
// descriptors, one locked global block of element slots per array. A slot
// is a word (the bytes stored) followed by the element's bytes and one
// spare byte; slots never cross a 64 KB boundary.
#pragma once

#include "model/item.h"
#include "model/string_handles.h"

// Element types.
enum ArrayElementType : BYTE {
  ARR_NUMBER = 1,
  ARR_STRING = 2,
  ARR_HANDLE = 3,
  ARR_DATE = 4,
  ARR_LONG = 5,    // a 4-byte value
  ARR_OBJECT = 7,  // an object of a functional class: its instance variables
};

// The upper bound that makes a dynamic array (and ArrSetBounds' "empty").
constexpr LONG kArrDynamic = static_cast<LONG>(0x80000000u);
constexpr LONG kArrEmpty = -1;
// A dynamic array grows on demand up to this many elements; an index past
// it is a run-time error, not an attempt to allocate whatever it asks.
constexpr DWORD kArrMaxElements = 1000000;

constexpr UINT kErrArrayBounds = 3204;    // "Array reference out of bounds." OK continues, Cancel stops
constexpr UINT kErrArrayTooLarge = 3655;  // an index past the growth limit of a dynamic array

// A new array; 0 when it cannot be made. extra: for objects the far
// address of the class name, else kept as given.
WORD ArrCreate(WORD elementSize, LONG lower, LONG upper, BYTE type, DWORD extra);
// An array of objects of a class already found: each element's instance
// variables are set up as it comes to be (the class item 0: left zero).
WORD ArrCreateObjects(WORD elementSize, LONG lower, LONG upper, HITEM cls);
// Releases string and object elements and frees the array; TRUE also for
// an id not in use.
BOOL ArrFree(WORD id);
// Frees every array still in use (the end of a run).
void ArrFreeAll();
// Copies min(*length, stored length) bytes of the element and answers that
// length. A dynamic array grows to the index first.
BOOL ArrGetElement(WORD* length, LPVOID destination, LONG index, WORD id);
// Stores min(length, element size) bytes and records that length.
BOOL ArrPutElement(WORD length, LPCVOID source, LONG index, WORD id);
// Resizes: upper kArrEmpty empties a dynamic array, kArrDynamic makes the
// array dynamic. Elements keep their slots when the lower bound changes.
BOOL ArrSetBounds(WORD id, LONG lower, LONG upper);
// The far address of the element's bytes (growing a dynamic array); 0 when
// out of bounds.
FARADDR ArrElementAddress(WORD id, LONG index);
// The element count (upper - lower + 1); 0 for an empty dynamic array or an
// id not in use. Any out argument may be null.
LONG ArrGetInfo(WORD id, BYTE* type, WORD* elementSize, LONG* lower, LONG* upper);
BYTE ArrGetType(WORD id);
// Releases the strings or frees the objects of elements from .. to.
void ArrReleaseRange(WORD id, LONG from, LONG to);
// Arrays in use.
int ArrCountInUse();

// Stores a string into element index of the String array whose id is the
// global at offset; with create set an absent array (id 0) is made first,
// dynamic from 0.
void RunSetGlobalStringElement(BOOL create, HSTRING handle, LONG index, WORD offset);
