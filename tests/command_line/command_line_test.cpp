// The command line: which forms are taken, and which are usage errors.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::ChangeSource;
using shell::CommandLine;

std::optional<CommandLine> Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  std::string error;
  auto line = shell::ParseCommandLine(views, error);
  EXPECT_EQ(line.has_value(), error.empty()) << "a refusal says why, and only a refusal";
  return line;
}

struct Refused {
  std::vector<std::string> words;
  const char* why;
};

TEST(CommandLine, UsageErrors) {
  const Refused cases[] = {
      {{"--frobnicate"}, "an unknown option"},
      {{"-x"}, "an unknown short option"},
      {{"ZOV.EXE"}, "a stray argument"},
      {{"--show", "extra"}, "a stray argument after --show"},
      {{"--target"}, "--target without its value"},
      {{"--show", "--target="}, "--target with an empty value"},
      {{"--apply"}, "--apply without its value"},
      {{"--set"}, "--set without an assignment"},
      {{"--set", "--show"}, "--set followed by an option"},
      {{"--set", "TagPath"}, "an assignment without '='"},
      {{"--set", "TagPath=C:\\", "stray"}, "a word without '=' after the assignments"},
      {{"--json"}, "--json without --show"},
      {{"--set", "BbsType=1", "--json"}, "--json with --set"},
      {{"--show", "--set", "BbsType=1"}, "--show with --set"},
      {{"--apply", "-", "--show"}, "--show with --apply"},
      {{"--show", "--help", "--bogus"}, "an unknown option beside --help"},
  };
  for (const Refused& c : cases) {
    EXPECT_FALSE(Parse(c.words).has_value()) << c.why;
  }
}

TEST(CommandLine, TheFormsTaken) {
  EXPECT_EQ(Parse({})->action, CommandLine::Dialog);
  EXPECT_EQ(Parse({"--help"})->action, CommandLine::Help);
  EXPECT_EQ(Parse({"-h"})->action, CommandLine::Help);
  EXPECT_EQ(Parse({"--version"})->action, CommandLine::Version);
  EXPECT_EQ(Parse({"--show", "--help"})->action, CommandLine::Help);

  const auto show = Parse({"--json", "--show", "--target", "C:\\BBS\\ZOV.EXE"});
  ASSERT_TRUE(show);
  EXPECT_EQ(show->action, CommandLine::Show);
  EXPECT_TRUE(show->json);
  EXPECT_EQ(show->target, "C:\\BBS\\ZOV.EXE");

  const auto target = Parse({"--target=/srv/bbs/ZOV.EXE"});
  ASSERT_TRUE(target);
  EXPECT_EQ(target->action, CommandLine::Dialog);
  EXPECT_EQ(target->target, "/srv/bbs/ZOV.EXE");
}

TEST(CommandLine, ChangesKeepTheirOrder) {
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
  ASSERT_EQ(line->changes.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(line->changes[i].kind, expected[i].first) << i;
    EXPECT_EQ(line->changes[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(line->target, "ZOV.EXE");
}

}  // namespace
