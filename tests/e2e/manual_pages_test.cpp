// Both manual pages as man shows them: every word of the rendered page is a word of its source.
// A font request such as .RB joins its arguments without blanks, so text after it on the same
// line runs together ("...UPLOAD~1)).Ofasettinggiventwice..."), a word that no source holds;
// hyphenation is switched off so that a word broken at a line's end does not look like one.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/shell_command.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

using testsupport::ShellQuote;

// The runs of letters and digits of a text.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The page's source with its escapes taken out: a font change (\fB), a named glyph (\(dq), a
// one-character escape (\e, \-) each stand between words, not inside one.
std::string WithoutEscapes(const std::string& source) {
  std::string text;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '\\' || i + 1 == source.size()) {
      text += source[i];
      continue;
    }
    const char kind = source[++i];
    if (kind == 'f' && i + 1 < source.size()) {
      ++i;
    } else if (kind == '(' && i + 2 < source.size()) {
      i += 2;
    }
    text += ' ';
  }
  return text;
}

TEST(ManualPages, EveryRenderedWordStandsInTheSource) {
  if (Shell("command -v man >/dev/null 2>&1 && command -v col >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no man";
  for (const char* program : {"zovcfg", "zokcfg"}) {
    SCOPED_TRACE(program);
    const std::string page = std::string(ZCFG_BUILD_DIR "/man/") + program + ".1";
    const std::vector<std::string> source = Words(WithoutEscapes(testsupport::ReadText(page)));
    const std::set<std::string> known(source.begin(), source.end());
    testsupport::TempDir dir;
    const std::string out = dir / "page.txt";
    const std::string err = dir / "warnings.txt";
    ASSERT_EQ(Shell("LC_ALL=C.UTF-8 MANROFFOPT=-rHY=0 MANWIDTH=100 man -l " + ShellQuote(page) +
                    " 2>" + ShellQuote(err) + " | col -b >" + ShellQuote(out)),
              0);
    EXPECT_EQ(testsupport::ReadText(err), "");
    const std::vector<std::string> rendered = Words(testsupport::ReadText(out));
    ASSERT_GT(rendered.size(), 500u) << testsupport::ReadText(out);
    for (const std::string& word : rendered) {
      EXPECT_TRUE(known.contains(word)) << "\"" << word << "\" is in no line of the source";
    }
  }
}

}  // namespace
}  // namespace e2e
