// The command line: which forms are taken, and which are usage errors.
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::ChangeSource;
using cli::CommandLine;

std::optional<CommandLine> Parse(const std::vector<std::string>& words) {
  const std::vector<std::string_view> views(words.begin(), words.end());
  std::string error;
  auto line = cli::ParseCommandLine(views, error);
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
      {{"--get"}, "--get without a name"},
      {{"--get", "--json"}, "--get followed by an option"},
      {{"--get", "TopRuler", "--set", "TopRuler=Y"}, "--get with --set"},
      {{"--get", "TopRuler", "--show"}, "--get with --show"},
      {{"--s"}, "a prefix of both --show and --set"},
      {{"--", "--show"}, "--show after -- is a plain argument, and no list takes it"},
      {{"--show", "--", "x"}, "a plain argument after -- with no --set or --get before it"},
      {{"--set", "--", "-x"}, "an assignment after -- still needs '='"},
      {{"--show=yes"}, "an option without value given one"},
      {{"--showx"}, "a longer word than the option is no prefix"},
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

  EXPECT_EQ(Parse({"--"})->action, CommandLine::Dialog);
  // Prefixes that only one option begins with, as getopt_long takes them.
  EXPECT_EQ(Parse({"--sh"})->action, CommandLine::Show);
  EXPECT_EQ(Parse({"--vers"})->action, CommandLine::Version);
  EXPECT_EQ(Parse({"--tar", "X.EXE"})->target, "X.EXE");
  EXPECT_EQ(Parse({"--ta=X.EXE"})->target, "X.EXE");
  // After --, a value that looks like an option is still the list's.
  const auto dashed = Parse({"--set", "A=1", "--", "-B=2", "--show=3"});
  ASSERT_TRUE(dashed);
  EXPECT_EQ(dashed->action, CommandLine::Change);
  ASSERT_EQ(dashed->changes.size(), 3u);
  EXPECT_EQ(dashed->changes[2].text, "--show=3");

  const auto get = Parse({"--get", "TopRuler", "TagPath", "--json", "--get=BbsType", "--", "-X"});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->action, CommandLine::Get);
  EXPECT_TRUE(get->json);
  EXPECT_EQ(get->names, (std::vector<std::string>{"TopRuler", "TagPath", "BbsType", "-X"}));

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
