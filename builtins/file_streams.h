// The running application's buffered file streams: at most 20 open at a
// time, each named by a 16-bit handle that carries its slot and a serial,
// so that a closed or made-up handle names no stream. Every stream is
// closed when the run ends.
#pragma once

#include <string>

#include "model/string_handles.h"
#include "platform/kernel/file.h"

// The open-mode bits of the language (OF_ constants) beside the OpenFile
// flags they share the low word with.
constexpr LONG kOfAccessMask = 0xF;
constexpr LONG kOfWrite = 1, kOfReadWrite = 2, kOfAppend = 3, kOfReadAppend = 4;
constexpr LONG kOfBinary = 0x10000;
constexpr int kFileStreams = 20;

class FileStream {
 public:
  FileStream(HFILE file, bool text, bool append) : file_(file), text_(text), append_(append) {}
  // The next byte (text mode: CR LF read as LF), -1 at the end or on an error.
  int Get();
  // Gives back the byte Get answered last.
  void Unget();
  // Writes a byte (text mode: LF written as CR LF); false on an error.
  bool Put(BYTE c);
  // Writes what is buffered and gives up read-ahead, so that the file's
  // handle stands at the stream's position.
  bool Flush();
  LONG Tell();
  bool Seek(LONG offset, int origin);
  // Straight from and to the file after a flush: the bytes moved, or
  // (UINT)-1 from the read when nothing could be read for an error.
  DWORD ReadRaw(std::string* into, DWORD count, bool* failed);
  DWORD WriteRaw(const char* bytes, DWORD count);
  bool Close();
  bool Error() const { return error_; }
  bool Text() const { return text_; }

 private:
  int RawGet();
  bool Fill();

  HFILE file_;
  bool text_, append_;
  bool error_ = false;
  std::string buf_;    // read-ahead or pending output
  size_t pos_ = 0;     // next byte of the read-ahead
  bool writing_ = false;
  int last_ = -1, lastWidth_ = 0;      // the byte Get answered last and its raw bytes
  int pushed_ = -1, pushedWidth_ = 0;  // a byte given back
};

// The stream a handle names, null for 0, a closed or a made-up handle.
FileStream* LibFileStream(WORD handle);
// Opens as the language's open mode asks: OF_Parse, OF_Delete and OF_Exist
// open no stream. The receive handle gets the new stream's handle (0 on
// failure; OF_Exist leaves it alone).
BOOL LibFileOpen(WORD* handle, LPCSTR name, LONG mode, OFSTRUCT* of);
BOOL LibFileCloseStream(WORD handle);
// Closes every stream still open (the run's end).
void LibFileCloseAll();
int LibFileOpenCount();

BOOL TevFileOpen(WORD* handle, LPCSTR name, LONG mode);
// The OFSTRUCT lives in the string, so that a later open with OF_Reopen
// opens the same file again.
BOOL TevFileOpenExt(WORD* handle, LPCSTR name, LONG mode, HSTRING* ofString);
BOOL TevFileClose(WORD* handle);
