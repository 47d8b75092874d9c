// What a test types into a pane, step by step: keys as tmux names them, literal text, raw
// bytes as a particular terminal sends them, and the one wait a test may take (after a lone
// ESC, which the program tells from the start of a sequence only by time).
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/installer_pane.h"

namespace e2e {

struct Press {
  enum Kind { Key, Text, Bytes, EscapeWait } kind;
  std::string what;
};
inline Press K(std::string name) { return {Press::Key, std::move(name)}; }
inline Press T(std::string text) { return {Press::Text, std::move(text)}; }
inline Press B(std::string bytes) { return {Press::Bytes, std::move(bytes)}; }
inline Press EscWait() { return {Press::EscapeWait, ""}; }

inline void Apply(InstallerPane& pane, const std::vector<Press>& presses) {
  for (const Press& press : presses) {
    switch (press.kind) {
      case Press::Key: pane.Keys({press.what}); break;
      case Press::Text: pane.Text(press.what); break;
      case Press::Bytes: pane.Pane().SendBytes(press.what); break;
      case Press::EscapeWait:
        // Several times the program's own wait for the rest of a sequence.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        break;
    }
  }
}

}  // namespace e2e
