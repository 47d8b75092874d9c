// Floods in tmux: a paste of up to a megabyte (letters a field refuses, bytes that are no
// character, mouse reports, control strings) and then ESC. The program works through all of
// it without waiting on tones, honours the ESC soon after, and leaves the target and the
// terminal as they were. The bound is generous: it tells minutes from the hours the program
// once took, not milliseconds from milliseconds.
#include <chrono>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/installer_pane.h"
#include "tests/e2e/sample_targets.h"

namespace e2e {
namespace {

constexpr int kBoundMs = 60000;

struct Flood {
  std::string name;
  int enters;          // Enter presses that keep the answers before the question
  const char* prompt;  // the question then waiting
  std::string unit;    // pasted again and again
  size_t bytes;        // about this many in all
};
void PrintTo(const Flood& c, std::ostream* os) { *os << c.name; }

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string all;
  all.reserve(bytes + unit.size());
  while (all.size() < bytes) all += unit;
  return all;
}

const Flood kFloods[] = {
    {"MegabyteOfLettersAtTheOneDigitBbsType", 0, zov::BbsPrompt, "x", 1 << 20},
    {"MegabyteOfLettersAtAPathField", 1, zov::Prompts[0], "abc", 1 << 20},
    {"MegabyteOfBytesThatAreNoCharacter", 0, zov::BbsPrompt, "\xff", 1 << 20},
    {"MouseReports", 1, zov::Prompts[0], "\x1b[M !!\x1b[<0;10;5M\x1b[32;10;5M", 1 << 19},
    {"ControlStrings", 1, zov::Prompts[0], "\x1b]0;hello\x07\x1bP1$r0m\x1b\\", 1 << 19},
};

class FloodInTmux : public testing::TestWithParam<Flood> {};

TEST_P(FloodInTmux, EscapeAfterItIsHonouredSoonAndNothingIsWritten) {
  E2E_REQUIRE_TMUX();
  const Flood& flood = GetParam();
  InstallerPane pane(Lister());
  zov::PrepareSample(pane);
  pane.Start();
  for (int i = 0; i < flood.enters; ++i) pane.Keys({"Enter"});
  ASSERT_TRUE(pane.WaitFor(flood.prompt));

  const auto start = std::chrono::steady_clock::now();
  pane.Pane().Paste(Repeat(flood.unit, flood.bytes));
  pane.Keys({"Escape"});
  ASSERT_TRUE(pane.WaitForAt(23, 21, Lister().abortMessage, kBoundMs));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  EXPECT_LT(ms, kBoundMs);
  ASSERT_TRUE(pane.CutMessage(Lister().abortMessage, 12));
  pane.ExpectEndedUntouched(16);
}

INSTANTIATE_TEST_SUITE_P(Floods, FloodInTmux, testing::ValuesIn(kFloods),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace e2e
