// Where picture readers take their bytes from: an open file or a file image
// in memory, read only within its block.
#pragma once

#include "platform/kernel/wintypes.h"

class PicSource {
 public:
  virtual ~PicSource() = default;
  // All n bytes, or false (and nothing promised about the position).
  virtual bool Read(void* out, DWORD n) = 0;
  // Positions count from where the picture starts.
  virtual bool Seek(DWORD pos) = 0;
  virtual DWORD Tell() = 0;
};

class PicFileSource : public PicSource {
 public:
  explicit PicFileSource(HFILE file);
  bool Read(void* out, DWORD n) override;
  bool Seek(DWORD pos) override;
  DWORD Tell() override;
  bool Ok() const { return start_ >= 0; }

 private:
  HFILE file_;
  LONG start_;
};

class PicMemorySource : public PicSource {
 public:
  // The bytes from image to the end of its block; none for a bad address.
  explicit PicMemorySource(FARADDR image);
  bool Read(void* out, DWORD n) override;
  bool Seek(DWORD pos) override;
  DWORD Tell() override { return pos_; }
  DWORD Size() const { return size_; }
  const BYTE* Bytes() const { return bytes_; }

 private:
  const BYTE* bytes_ = nullptr;
  DWORD size_ = 0, pos_ = 0;
};

// Reads a bitmap's headers and colour table from the source (see
// PicDibReadInfo), leaving it at the bits.
HGLOBAL PicReadDibInfo(PicSource& src, DWORD* imageSize, DWORD* infoSize, BOOL* coreHeader);
// Reads the whole packed image: info header, colour table and bits.
HGLOBAL PicReadPackedDib(PicSource& src, DWORD* size, DWORD* infoSize, BOOL* coreHeader);
// Colours in the table of a packed image's info header.
DWORD PicDibColours(const BYTE* info);
