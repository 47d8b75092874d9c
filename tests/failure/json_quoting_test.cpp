// JSON for a terminal: DEL and the C1 controls escaped as JSON escapes C0, every other byte
// as the serializer wrote it.
#include <gtest/gtest.h>

#include <string>

#include "failure/quoting.h"

namespace {

TEST(JsonQuoted, EscapesDelAndC1AndNothingElse) {
  const struct {
    const char* why;
    std::string json;
    std::string quoted;
  } cases[] = {
      {"DEL in a string",
       "\"a\x7F"
       "b\"",
       "\"a\\u007fb\""},
      {"CSI as UTF-8",
       "\"/srv/\xC2\x9B"
       "41m\"",
       "\"/srv/\\u009b41m\""},
      {"the first and last C1", "[\"\xC2\x80\",\"\xC2\x9F\"]", "[\"\\u0080\",\"\\u009f\"]"},
      {"the first letter after C1 stays", "\"\xC2\xA0\xC2\xA9\"", "\"\xC2\xA0\xC2\xA9\""},
      {"C0 escapes of the serializer stay", "\"\\u001b[31m\"", "\"\\u001b[31m\""},
      {"other letters stay", "\"ÇÜÉ ☺ ⌂\"", "\"ÇÜÉ ☺ ⌂\""},
      {"a C2 at the very end", "\"\xC2", "\"\xC2"},
      {"DEL twice beside CSI", "\x7F\xC2\x9B\x7F", "\\u007f\\u009b\\u007f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failure::JsonQuoted(c.json), c.quoted) << c.why;
  }
}

}  // namespace
