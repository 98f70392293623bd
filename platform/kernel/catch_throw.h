// Catch and Throw: a frame, a 16-bit code, unwinding to the frame named by a
// CATCHBUF. Built on C++ exceptions so that destructors run on the way; no
// setjmp/longjmp.
//
// C++ cannot return twice from one call, so Catch takes the guarded work as a
// callable. The Windows pattern
//     if (Catch(buf) == 0) { guarded work } else { handler }
// becomes
//     if (int code = Catch(buf, [&] { guarded work })) { handler }
// Catch answers 0 when the work ended normally and the thrown code when a
// Throw to buf arrived. A handler passes a code on by throwing again (to
// another buffer) after Catch has returned.
//
// A Throw reaches the innermost running Catch on its buffer and unwinds
// every frame in between, inner Catch calls on other buffers included.
// Throw to a buffer with no running Catch is a fatal error: a message on
// standard error, then abort.
//
// A throw must never cross a C library's frames (callbacks from SQLite,
// libpq, FreeType, SDL, libffi): hold it at the callback boundary with
// tarn::HoldThrow, make the library call fail, and raise it again with
// tarn::RaiseHeld once the library has returned.
#pragma once

#include <cstdint>
#include <utility>

// The state of a catch buffer. Only Catch and Throw use its fields; it must
// outlive every Catch that runs on it. Copies name the same frame.
struct CATCHBUF {
  uint64_t frame = 0;   // the innermost running Catch on this buffer; 0 = none
  bool thrown = false;  // the last Catch on it ended by a Throw (even of code 0)
};
typedef CATCHBUF* LPCATCHBUF;

namespace tarn {

// What Throw raises. Not derived from std::exception, so that handlers for
// ordinary exceptions let it pass; never catch it with catch (...) without
// rethrowing.
struct CatchSignal {
  uint64_t frame;
  int code;
};

// Registers a running Catch on a buffer for its lifetime.
class CatchScope {
 public:
  explicit CatchScope(CATCHBUF& buf);
  ~CatchScope();
  CatchScope(const CatchScope&) = delete;
  CatchScope& operator=(const CatchScope&) = delete;
  uint64_t frame() const { return frame_; }

 private:
  CATCHBUF& buf_;
  uint64_t frame_;
  uint64_t saved_;
};

// The number of Catch calls running now.
int CatchDepth();

// A throw held at a C library boundary.
class HeldThrow {
 public:
  bool held() const { return held_; }
  int code() const { return signal_.code; }
  void clear() { held_ = false; }

 private:
  template <class F>
  friend bool HoldThrow(HeldThrow&, F&&);
  friend void RaiseHeld(HeldThrow&);
  CatchSignal signal_{0, 0};
  bool held_ = false;
};

// Runs fn; a Throw out of it is held instead of passing on. TRUE when one
// was held.
template <class F>
bool HoldThrow(HeldThrow& held, F&& fn) {
  try {
    std::forward<F>(fn)();
    return false;
  } catch (const CatchSignal& s) {
    held.signal_ = s;
    held.held_ = true;
    return true;
  }
}

// Raises a held throw again (nothing when none is held). Its Catch must
// still be running: otherwise this is the fatal error of Throw.
void RaiseHeld(HeldThrow& held);

}  // namespace tarn

// Runs guarded(); 0 when it returned, else the code of the Throw that ended
// it, as a signed 16-bit value.
template <class F>
int Catch(CATCHBUF& buf, F&& guarded) {
  tarn::CatchScope scope(buf);
  buf.thrown = false;
  try {
    std::forward<F>(guarded)();
  } catch (const tarn::CatchSignal& s) {
    if (s.frame != scope.frame()) throw;
    buf.thrown = true;
    return s.code;
  }
  return 0;
}
template <class F>
int Catch(LPCATCHBUF buf, F&& guarded) {
  return Catch(*buf, std::forward<F>(guarded));
}

// Unwinds to the innermost running Catch on buf, which answers code
// (truncated to 16 bits). Does not return.
[[noreturn]] void Throw(const CATCHBUF& buf, int code);
[[noreturn]] void Throw(const CATCHBUF* buf, int code);  // a null buffer is fatal too
