#include "cli/text_io.h"

namespace cli {

TextOutput TextOutput::Of(std::FILE* file) {
  return TextOutput(
      [file](std::string_view text) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
      },
      [file] { return std::fflush(file) == 0; });
}

TextOutput& TextOutput::operator<<(std::string_view text) {
  if (!failed_ && !text.empty()) failed_ = !write_(text);
  return *this;
}

bool TextOutput::Flush() {
  if (!failed_) failed_ = !flush_();
  return !failed_;
}

TextInput TextInput::Of(std::FILE* file) {
  return TextInput([file](char* bytes, size_t count, bool& failed) {
    const size_t got = std::fread(bytes, 1, count, file);
    // The C stream keeps the error that a short count alone does not tell from the end.
    failed = got < count && std::ferror(file) != 0;
    return got;
  });
}

void WriteStandardError(std::string_view text) {
  // What was printed before stands before the message when both go to one file, as the
  // standard error stream, tied to the output, has it.
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace cli
