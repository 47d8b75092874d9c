// How a run of the dialog ends, as a value that every step hands up to the programs' main:
// the end (a finished run, ESC, a fatal message, Ctrl-Break) stops the steps after it, as a
// DOS program's exit would, but the destructors still run and the terminal is given back
// on the way out before main returns the exit code.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "failure/exit_codes.h"

namespace dialog {

struct RunEnd {
  int exitCode = failure::ExitSuccess;
  // The line standard error gets once the terminal is given back, the program's name first
  // (empty: none).
  std::string note;
};

// A step that gives nothing back: the run goes on, or it ended and this says how.
class [[nodiscard]] Going {
 public:
  Going() = default;
  Going(RunEnd end) : end_(std::move(end)) {}

  bool Ended() const { return end_.has_value(); }
  RunEnd TakeEnd() { return std::move(*end_); }

 private:
  std::optional<RunEnd> end_;
};

// A step that gives a value (a key, an answer) unless the run ended in it.
template <typename T>
class [[nodiscard]] OrEnd {
 public:
  OrEnd(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  OrEnd(RunEnd end) : state_(std::in_place_index<1>, std::move(end)) {}

  bool Ended() const { return state_.index() == 1; }
  T& operator*() { return std::get<0>(state_); }
  const T& operator*() const { return std::get<0>(state_); }
  RunEnd TakeEnd() { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, RunEnd> state_;
};

}  // namespace dialog
