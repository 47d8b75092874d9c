#include "cli/standard_streams.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <streambuf>

namespace shell {
namespace {

// A stream buffer that passes every byte straight to a C stream and back, as the standard
// streams do while they are synchronised with the C library.
class CStreamBuffer : public std::streambuf {
 public:
  explicit CStreamBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    return static_cast<std::streamsize>(std::fwrite(bytes, 1, static_cast<size_t>(count), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }
  int_type underflow() override {
    const int c = std::getc(file_);
    if (c == EOF) return traits_type::eof();
    std::ungetc(c, file_);
    return c;
  }
  int_type uflow() override {
    const int c = std::getc(file_);
    return c == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsgetn(char* bytes, std::streamsize count) override {
    return static_cast<std::streamsize>(std::fread(bytes, 1, static_cast<size_t>(count), file_));
  }

 private:
  std::FILE* file_;
};

const std::istream* madeInput = nullptr;

}  // namespace

std::istream& StandardInput() {
  static CStreamBuffer buffer(stdin);
  static std::istream stream(&buffer);
  madeInput = &stream;
  return stream;
}

std::ostream& StandardOutput() {
  static CStreamBuffer buffer(stdout);
  static std::ostream stream(&buffer);
  return stream;
}

bool StandardInputFailed(const std::istream& in) {
  return &in == madeInput && std::ferror(stdin) != 0;
}

bool WriteStandardOutput(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}

void WriteStandardError(std::string_view text) {
  // What was printed before stands before the message when both go to one file, as the
  // standard error stream, tied to the output, has it.
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace shell
