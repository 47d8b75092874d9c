// The program's standard input and output as C++ streams over the C library's, each made at
// its first use, and plain writes of text to standard output and error. Making any C++ stream
// starts the stream library (its locale and every facet of it): a tenth of a millisecond and
// more on a command that prints nothing, a --set, which is over in about two. The streams
// hold no buffer of their own, so their bytes and the C library's never pass each other.
#pragma once

#include <iosfwd>
#include <string_view>

namespace shell {

std::istream& StandardInput();
std::ostream& StandardOutput();
// Whether in is the program's standard input and a read of it failed: the stream shows a
// failed read as its end, the C stream beneath it keeps the error.
bool StandardInputFailed(const std::istream& in);

// Writes text to standard output and flushes it; false when it did not all arrive (a full
// disk, a closed output).
bool WriteStandardOutput(std::string_view text);
// Writes text to standard error, after what standard output holds; it has nobody to tell
// when it fails.
void WriteStandardError(std::string_view text);

// A stream a command may use: one given as itself (a string stream of a test), or the
// function that makes it, called when the command first needs it.
template <class Stream>
class StreamAtFirstUse {
 public:
  // Not explicit: wherever a stream is asked for, a stream given stands for itself.
  StreamAtFirstUse(Stream& stream) : stream_(&stream) {}
  explicit StreamAtFirstUse(Stream& (*make)()) : make_(make) {}
  Stream& operator*() const {
    if (stream_ == nullptr) stream_ = &make_();
    return *stream_;
  }

 private:
  mutable Stream* stream_ = nullptr;
  Stream& (*make_)() = nullptr;
};

}  // namespace shell
