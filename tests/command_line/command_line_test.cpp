// The command line: which forms are taken, and which are usage errors.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::ChangeSource;
using cli::CommandLine;

// The views point into the caller's words and die with this call. Some tests keep the result after
// their temporary words are gone and then read its target, names and changes, so a CommandLine has
// to own its text. A view kept in it would dangle.
failure::Result<CommandLine> Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  return cli::ParseCommandLine(views);
}

// One refused command line. The why field only labels a failing assertion, while told is compared
// whole with the fault's cause, so rewording a message in the parser means changing its row here.
struct Refused {
  std::vector<std::string> words;
  const char* why;
  const char* told;  // the reason, as the line on standard error gives it
};

TEST(CommandLine, UsageErrors) {
  // Each row is parsed on its own, so rows can be added in whatever order. Some rows pin less
  // obvious rules: --help does not stop the parse, so a later --bogus is still refused; -h=1 is
  // reported as '-h', without its value; and control bytes in an unknown option come back escaped,
  // ESC as the four characters \x1B, so that the message cannot drive the terminal.
  const Refused cases[] = {
      {{"--frobnicate"}, "an unknown option", "unknown option '--frobnicate'"},
      {{"-x"}, "an unknown short option", "unknown option '-x'"},
      {{"ZOV.EXE"}, "a stray argument", "unexpected argument 'ZOV.EXE'"},
      {{"--show", "extra"}, "a stray argument after --show", "unexpected argument 'extra'"},
      {{"--target"}, "--target without its value", "--target wants a path"},
      {{"--show", "--target="}, "--target with an empty value", "--target wants a path"},
      {{"--apply"}, "--apply without its value", "--apply wants a file, or - for standard input"},
      {{"--set"}, "--set without an assignment", "--set wants NAME=VALUE"},
      {{"--set", "--show"}, "--set followed by an option", "--set wants NAME=VALUE"},
      {{"--set", "TagPath"}, "an assignment without '='", "--set wants NAME=VALUE, not 'TagPath'"},
      {{"--set", "TagPath=C:\\", "stray"},
       "a word without '=' after the assignments",
       "--set wants NAME=VALUE, not 'stray'"},
      {{"--json"}, "--json without --show", "--json goes with --show, --get, --drives or --dir"},
      {{"--get"}, "--get without a name", "--get wants the name of a setting"},
      {{"--get", "--json"}, "--get followed by an option", "--get wants the name of a setting"},
      {{"--get", "TopRuler", "--set", "TopRuler=Y"},
       "--get with --set",
       "--get does not go with --set or --apply"},
      {{"--get", "TopRuler", "--show"}, "--get with --show", "--show does not go with --get"},
      {{"--s"}, "a prefix of both --show and --set", "ambiguous option '--s'"},
      {{"--", "--show"},
       "--show after -- is a plain argument, and no list takes it",
       "unexpected argument '--show'"},
      {{"--show", "--", "x"},
       "a plain argument after -- with no --set or --get before it",
       "unexpected argument 'x'"},
      {{"--set", "--", "-x"},
       "an assignment after -- still needs '='",
       "--set wants NAME=VALUE, not '-x'"},
      {{"--show=yes"}, "an option without value given one", "--show takes no value"},
      {{"--showx"}, "a longer word than the option is no prefix", "unknown option '--showx'"},
      {{"--set", "BbsType=1", "--json"},
       "--json with --set",
       "--json goes with --show, --get, --drives or --dir"},
      {{"--show", "--set", "BbsType=1"},
       "--show with --set",
       "--show does not go with --set or --apply"},
      {{"--apply", "-", "--show"},
       "--show with --apply",
       "--show does not go with --set or --apply"},
      {{"--show", "--help", "--bogus"},
       "an unknown option beside --help",
       "unknown option '--bogus'"},
      {{"--set=X"}, "--set= without '='", "--set wants NAME=VALUE"},
      {{"--help=1"}, "--help given a value", "--help takes no value"},
      {{"-h=1"}, "only -h itself is short for --help", "unknown option '-h'"},
      {{"---show"}, "three dashes", "unknown option '---show'"},
      {{"-"}, "standard input alone", "unexpected argument '-'"},
      {{"--set", "A=1", "-"}, "- in a --set list", "--set wants NAME=VALUE, not '-'"},
      {{"--set", "--apply", "f"},
       "--set with nothing before the next option",
       "--set wants NAME=VALUE"},
      {{"--dir", "C:", "--dir", "D:", "--drives"},
       "--dir with --drives",
       "--drives does not go with --dir"},
      {{"--x\x1b]0;T\x07"},
       "a control sequence in an unknown option",
       "unknown option '--x\\x1B]0;T\\x07'"},
  };
  for (const Refused& c : cases) {
    const auto line = Parse(c.words);
    // This has to stop the test on an accepted line, because the checks below read the fault,
    // which only a refused parse has.
    ASSERT_FALSE(line.ok()) << c.why;
    // The kind is checked apart from the text, so a message that reads right but is filed under
    // another kind of failure still fails the row.
    EXPECT_EQ(line.fault().kind, failure::Kind::Usage) << c.why;
    EXPECT_EQ(line.fault().cause, c.told) << c.why;
  }
}

TEST(CommandLine, TheFormsTaken) {
  // No words at all is a valid line and means the dialog. The one-line checks here go straight
  // through the result without testing it first, so they suit only forms that must parse.
  EXPECT_EQ(Parse({})->action, CommandLine::Dialog);
  EXPECT_EQ(Parse({"--help"})->action, CommandLine::Help);
  EXPECT_EQ(Parse({"-h"})->action, CommandLine::Help);
  EXPECT_EQ(Parse({"--version"})->action, CommandLine::Version);
  // Help wins over --show rather than clashing with it, unlike --show beside --set, which is
  // refused.
  EXPECT_EQ(Parse({"--show", "--help"})->action, CommandLine::Help);

  // --json stands before the --show it depends on, so the parser can judge that pairing only once
  // it has seen all the words.
  const auto show = Parse({"--json", "--show", "--target", "C:\\BBS\\ZOV.EXE"});
  ASSERT_TRUE(show);
  EXPECT_EQ(show->action, CommandLine::Show);
  EXPECT_TRUE(show->json);
  EXPECT_EQ(show->target, "C:\\BBS\\ZOV.EXE");

  // A bare -- with nothing after it counts as no arguments, so the action stays the dialog.
  EXPECT_EQ(Parse({"--"})->action, CommandLine::Dialog);
  // Prefixes that only one option begins with, as getopt_long takes them.
  EXPECT_EQ(Parse({"--sh"})->action, CommandLine::Show);
  // A prefix has to fit exactly one option: --sh can only be --show, but --s fits --set as well
  // and is refused as ambiguous in the table above.
  EXPECT_EQ(Parse({"--vers"})->action, CommandLine::Version);
  EXPECT_EQ(Parse({"--tar", "X.EXE"})->target, "X.EXE");
  // The prefix is matched on the part before '=', so a shortened option can carry its value in the
  // same word.
  EXPECT_EQ(Parse({"--ta=X.EXE"})->target, "X.EXE");
  // After --, a value that looks like an option is still the list's.
  const auto dashed = Parse({"--set", "A=1", "--", "-B=2", "--show=3"});
  ASSERT_TRUE(dashed);
  EXPECT_EQ(dashed->action, CommandLine::Change);
  // The -- itself is not stored: A=1, -B=2 and --show=3 make three changes. The size is asserted
  // first because the next line indexes the last of them.
  ASSERT_EQ(dashed->changes.size(), 3u);
  EXPECT_EQ(dashed->changes[2].text, "--show=3");

  // The list of names is broken off by --json, taken up again by --get=BbsType, and carried on
  // past --, where -X is a name despite its dash. Repeated --get options add to one list instead
  // of replacing it.
  const auto get = Parse({"--get", "TopRuler", "TagPath", "--json", "--get=BbsType", "--", "-X"});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->action, CommandLine::Get);
  EXPECT_TRUE(get->json);
  EXPECT_EQ(get->names, (std::vector<std::string>{"TopRuler", "TagPath", "BbsType", "-X"}));

  // A target alone chooses no action: the dialog still runs, on that executable.
  const auto target = Parse({"--target=/srv/bbs/ZOV.EXE"});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->action, CommandLine::Dialog);
  EXPECT_EQ(target->target, "/srv/bbs/ZOV.EXE");
}

TEST(CommandLine, ChangesKeepTheirOrder) {
  // Assignments and files may be mixed, and the order on the line has to survive. The space in "B=
  // 2" is kept, and --set=C=x=y is cut only at its first '=', which leaves C=x=y as the
  // assignment. A lone - is a file name here because it follows --apply.
  const auto line = Parse({"--set", "A=1", "B= 2", "--apply", "-", "--set=C=x=y", "--apply=f.json",
                           "--target", "ZOV.EXE"});
  ASSERT_TRUE(line);
  EXPECT_EQ(line->action, CommandLine::Change);
  const std::vector<std::pair<ChangeSource::Kind, std::string>> expected = {
      {ChangeSource::Assignment, "A=1"},
      {ChangeSource::Assignment, "B= 2"},
      {ChangeSource::File, "-"},
      {ChangeSource::Assignment, "C=x=y"},
      {ChangeSource::File, "f.json"}};
  // A wrong count stops the test here, before the loop indexes past the end of the changes.
  ASSERT_EQ(line->changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(line->changes[i].kind, expected[i].first) << i;
    EXPECT_EQ(line->changes[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(line->target, "ZOV.EXE");
}

}  // namespace
