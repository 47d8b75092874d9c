// --get prints the named settings' values alone, as --show prints them, for scripts that want
// one value (as "git config NAME" does); the executable is only read.
#include <gtest/gtest.h>

#include "tests/command_line/command_fixture.h"

namespace commandtest {
namespace {

struct GetCase {
  bool lister;
  std::vector<std::string> words;
  const char* out;
  const char* why;
};

TEST(Get, TheValuesAloneOneALine) {
  const GetCase cases[] = {
      {true, {"--get", "TagPath"}, "C:\\BBS\\TAG\n", "a text as --show prints it"},
      {true, {"--get", "AnsHelpFile"}, "\n", "an empty text is an empty line"},
      {true,
       {"--get", "BbsType", "ScrollNoClear", "HeadersLowColor"},
       "2 (Remote Access 0.xx)\nY\nYellow on Blue\n",
       "several in the order asked"},
      {true,
       {"--get", "TopRuler", "--get", "TopRuler"},
       "N\nN\n",
       "a name asked twice is said twice"},
      {true, {"--get", "TagPath", "--json"}, "\"C:\\\\BBS\\\\TAG\"\n", "one: its bare JSON value"},
      {true, {"--get", "TopRuler", "--json"}, "false\n", "Y/N as true or false"},
      {true, {"--get", "HeadersLowColor", "--json"}, "30\n", "a colour as its byte"},
      {true,
       {"--json", "--get", "BbsType", "ScrollNoClear"},
       "{\n  \"BbsType\": 2,\n  \"ScrollNoClear\": true\n}\n",
       "several: an object of them"},
      {false, {"--get", "ShortMoment", "AreaFile"}, "N\nC:\\BBS\\FILES.RA\n", "the compiler's"},
  };
  for (const GetCase& c : cases) {
    SCOPED_TRACE(c.why);
    Target target(c.lister);
    target.Place();
    const CommandResult result = target.Run(c.words);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, c.out);
    target.ExpectUntouched();
  }
}

TEST(Get, AnUnknownNameIsRefusedAsSetRefusesItBeforeTheTargetIsOpened) {
  Target target(false);
  // No executable at all: a name that is wrong is said first, whatever the target.
  const CommandResult get = target.Run({"--get", "ShortMoment", "TopRuler"});
  EXPECT_EQ(get.code, 16);
  EXPECT_EQ(get.out, "");
  target.Place();
  const CommandResult set = target.Run({"--set", "TopRuler=Y"});
  EXPECT_EQ(set.code, 16);
  EXPECT_EQ(get.err, set.err) << "--get and --set refuse an unknown name alike";
  EXPECT_NE(get.err.find("TopRuler: Unknown setting"), std::string::npos) << get.err;
  target.ExpectUntouched();
}

}  // namespace
}  // namespace commandtest
