// What went wrong, carried up as a value to the one place of each program that tells it.
//
// A message mixes our own words with texts from outside: an argument, a host path, a DOS name,
// a line of a file, a folder of the emulator's configuration. Those stay apart in a Line until
// it is told, and only then are they quoted (failure/quoting.h), so no text of a name reaches
// the terminal raw whichever code built the message. Our own words are passed through the
// same quoting with a long cut, so a text a lower layer built with a name inside is safe too.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "failure/exit_codes.h"
#include "failure/fault.h"
#include "failure/quoting.h"

namespace failure {

// A text from outside the program, shown as it is quoted and cut after limit characters, or
// in its middle (a path, whose end names the file).
struct Outside {
  std::string text;
  size_t limit = NameLength;
  bool cutInMiddle = false;
};

// One line of a message.
class Line {
 public:
  Line& Add(std::string_view own);
  Line& Add(Outside outside);
  Line& Add(const Line& line);
  bool Empty() const { return pieces_.empty(); }
  // The line as the terminal may get it.
  std::string Told() const;

 private:
  struct Piece {
    std::string text;
    size_t limit;  // OwnLength for our own words
    bool cutInMiddle = false;
  };
  std::vector<Piece> pieces_;
};

// A line made of the parts given: strings are our own words, Outside{...} texts from outside.
template <typename... Parts>
Line Say(Parts&&... parts) {
  Line line;
  (line.Add(std::forward<Parts>(parts)), ...);
  return line;
}

// "host file: cause", the line that goes below a message to say what the host said: the DOS
// name where the fault leads to no host file; empty when the fault names neither (a caller's
// slip, such as a bad id). The name is cut in its middle if it must be, never the cause.
Line HostLine(const Fault& fault);

// A failure of a run: the code the program ends with and the lines it tells on standard
// error, each after the program's name.
struct Failure {
  int exitCode = ExitFailure;
  std::vector<Line> lines;
};

// "zovcfg: the line", the one form of every line on standard error.
std::string Told(std::string_view program, const Line& line);
// Each line so, and a newline after each.
std::string Told(std::string_view program, const Failure& failure);

}  // namespace failure
