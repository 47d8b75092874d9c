// Where the commands' text goes and where "--apply" reads it from: C streams (the program's
// standard input and output, a file), or the C++ streams a test gives. The commands write and
// read through these alone, so that the programs carry none of the C++ stream library: its
// locale with every facet, their tables and the C library's locale functions bound at the
// start are two fifths of the code, and relocating and binding them cost every run some tens
// of microseconds, a --set of under 2 ms included.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <istream>
#include <ostream>
#include <string_view>

namespace cli {

class TextOutput {
 public:
  // A C stream the caller keeps open.
  static TextOutput Of(std::FILE* file);
  static TextOutput StandardOutput() { return Of(stdout); }
  // A C++ output stream; this code is made only where one is given (a test's string stream).
  template <class Stream>
  requires std::derived_from<Stream, std::ostream> TextOutput(
      Stream& stream)  // not explicit: wherever an output is asked for, a stream will do
      : write_([&stream](std::string_view text) {
          stream.write(text.data(), static_cast<std::streamsize>(text.size()));
          return !stream.bad();
        }),
        flush_([&stream] { return !stream.flush().bad(); }) {}

  TextOutput& operator<<(std::string_view text);
  TextOutput& operator<<(char c) { return *this << std::string_view(&c, 1); }
  // Flushes what was written; false when any of it did not arrive (a full disk, a closed
  // output).
  bool Flush();

 private:
  TextOutput(std::function<bool(std::string_view)> write, std::function<bool()> flush)
      : write_(std::move(write)), flush_(std::move(flush)) {}

  std::function<bool(std::string_view)> write_;
  std::function<bool()> flush_;
  bool failed_ = false;  // a write did not arrive: nothing more is tried, as by a C++ stream
};

class TextInput {
 public:
  // A C stream the caller keeps open.
  static TextInput Of(std::FILE* file);
  static TextInput StandardInput() { return Of(stdin); }
  // A C++ input stream, as for TextOutput.
  template <class Stream>
  requires std::derived_from<Stream, std::istream> TextInput(
      Stream& stream)  // not explicit, as for TextOutput
      : read_([&stream](char* bytes, size_t count, bool& failed) {
          stream.read(bytes, static_cast<std::streamsize>(count));
          failed = stream.bad();
          return static_cast<size_t>(stream.gcount());
        }) {}

  // Reads up to count bytes; fewer only at the end or when the read failed, which failed then
  // says: a failed read (a directory, a failing disk) is no end.
  size_t Read(char* bytes, size_t count, bool& failed) const { return read_(bytes, count, failed); }

 private:
  explicit TextInput(std::function<size_t(char*, size_t, bool&)> read) : read_(std::move(read)) {}

  std::function<size_t(char*, size_t, bool&)> read_;
};

// Writes text to standard error, after what standard output holds; it has nobody to tell
// when it fails.
void WriteStandardError(std::string_view text);

}  // namespace cli
