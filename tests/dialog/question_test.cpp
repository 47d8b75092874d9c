// The question frame on the scripted kit: each question takes letters its own way, whatever
// the question before it took, and ESC ends the run with the abort text.
#include "dialog/question.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog/run.h"
#include "tests/support/bare_installers.h"
#include "tests/support/dos_machine.h"
#include "tests/support/scripted_session.h"

namespace {

using settings::QuestionInput;

struct Asked {
  QuestionInput input;
  std::string typed;   // then Enter
  std::string answer;  // what the frame gives back
};

struct QuestionCase {
  const char* what;
  std::vector<Asked> questions;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.what; }

// A run of the bare lister table with its screen drawn, as the questions find it.
struct DrawnRun {
  DrawnRun() {
    run.screen.InitScreen();
    run.entry.InitEntryField();
    run.screen.DrawScreen();
  }
  testsupport::ScriptedSession session;
  std::unique_ptr<dos::Dos> dos = testsupport::StartDos(session.MakeSetup());
  dialog::Run run{testsupport::BareZov, session.kit, *dos};
};

// Every answer is taken: what is looked at is how the entry typed it.
failure::Status TakeAll(const std::string&) { return {}; }

class QuestionInputTest : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(QuestionInputTest, EachQuestionTakesLettersItsOwnWay) {
  const QuestionCase& c = GetParam();
  DrawnRun drawn;
  testsupport::ScriptedSession& session = drawn.session;
  dialog::Run& run = drawn.run;
  for (const Asked& asked : c.questions) {
    session.kit.Type(asked.typed + "\r");
    const settings::QuestionRow row{.prompt = "Q: ",
                                    .firstAdvance = 1,
                                    .maxLength = 8,
                                    .width = 8,
                                    .low = 1,
                                    .high = 4,
                                    .input = asked.input};
    auto answer = dialog::AskQuestion(run, row, {}, nullptr, TakeAll);
    ASSERT_FALSE(answer.Ended()) << c.what;
    EXPECT_EQ(*answer, asked.answer) << c.what;
  }
  EXPECT_EQ(session.kit.KeysLeft(), 0u) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, QuestionInputTest,
    ::testing::Values(
        // The date format keeps its letters; the question after it must not inherit that.
        QuestionCase{
            "as typed, then upper case",
            {{QuestionInput::AsTyped, "dd-mm", "dd-mm"}, {QuestionInput::UpperCase, "y", "Y"}}},
        QuestionCase{
            "upper case, then as typed",
            {{QuestionInput::UpperCase, "c:\\x", "C:\\X"}, {QuestionInput::AsTyped, "Dm", "Dm"}}},
        QuestionCase{"as typed, then a number, then upper case",
                     {{QuestionInput::AsTyped, "d", "d"},
                      {QuestionInput::Number, "x3", "3"},
                      {QuestionInput::UpperCase, "n", "N"}}}));

TEST(QuestionQuitTest, EscEndsTheRunWithTheAbortText) {
  DrawnRun drawn;
  testsupport::ScriptedSession& session = drawn.session;
  dialog::Run& run = drawn.run;
  bool told = false;  // the message is shown while the run ends, then cleared
  session.kit.onTime = [&told](const testsupport::ScriptedKit& kit) {
    told = told || kit.TextAt(23, 21, 33) == "ZOVCFG aborted, no changes made !";
  };
  session.kit.Type("AB\x1b");
  const settings::QuestionRow row{"Q: ", 1, 8, 8};
  auto answer = dialog::AskQuestion(run, row, {}, nullptr, TakeAll);
  ASSERT_TRUE(answer.Ended());
  EXPECT_EQ(answer.TakeEnd().exitCode, 16);
  EXPECT_TRUE(told);
}

}  // namespace
