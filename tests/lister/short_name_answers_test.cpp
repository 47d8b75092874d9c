// The tag path typed as DOS programs in the emulator see the folders: long host names by their
// short names (~1), case twins by theirs; the long names themselves name nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/lister_run.h"

namespace listertest {
namespace {

using testsupport::MakeDirs;

struct ShortNameAnswer {
  const char* why;
  std::string typed;
  const char* stored;  // null: refused with "Path does not exist"
};

TEST(TagPathByShortName, TheEmulatorsNamesAreAcceptedAndStoredAsTyped) {
  const ShortNameAnswer cases[] = {
      {"a long folder by its short name", "c:\\bbs\\tagfil~1", "C:\\BBS\\TAGFIL~1"},
      {"short names on the whole way", "C:\\PROGRA~1\\ZOVTAG~1", "C:\\PROGRA~1\\ZOVTAG~1"},
#ifndef _WIN32  // case twins are a fixture only a POSIX host can make
      {"the twin in lower case", "C:\\BBS\\TAG~1", "C:\\BBS\\TAG~1"},
#endif
      {"typed too long, cut to 8.3 as DOS cuts it", "C:\\BBS\\TAGFIL~1XYZ", "C:\\BBS\\TAGFIL~1XYZ"},
      {"the long name itself", "C:\\BBS\\TAG FILES", nullptr},
      {"the long name cut to 8.3", "C:\\BBS\\TAGFILES", nullptr},
      {"a number no folder took", "C:\\BBS\\TAGFIL~2", nullptr},
  };
  for (const ShortNameAnswer& c : cases) {
    SCOPED_TRACE(c.why);
    ListerRun run;
    MakeDirs(run.session.Host('C', "BBS/Tag Files"));
#ifndef _WIN32
    MakeDirs(run.session.Host('C', "BBS/tag"));  // the fixture's BBS/TAG holds the name
#endif
    MakeDirs(run.session.Host('C', "Program Files/ZOV tag folder"));
    if (c.stored != nullptr) {
      Bytes expected = run.record;
      PutString(expected, TagPath, c.stored);
      run.Type(KeepQuestions(5) + Keys(c.typed + "\r") + KeepQuestions(5) + KeepColors(21));
      ASSERT_EQ(run.Run(), 0);
      EXPECT_TRUE(run.MessageTexts().empty());
      run.ExpectStored(expected);
    } else {
      run.Type(KeepQuestions(5) + Keys(c.typed + "\r") + Keys(Esc));
      ASSERT_EQ(run.Run(), 16);
      EXPECT_EQ(
          run.MessageTexts(),
          (std::vector<std::string>{"Path does not exist", "ZOVCFG aborted, no changes made !"}));
      run.ExpectFileUntouched();
    }
  }
}

}  // namespace
}  // namespace listertest
