// --show prints every setting in the dialog's order, reads the executable only, and shows
// stored bytes that no answer could give as they are, safely.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/dos/host_path.h"
#include "tests/command_line/command_fixture.h"

namespace commandtest {
namespace {

namespace zov = testsupport::zov;
namespace zok = testsupport::zok;

// Compares the whole output as one text, so a missing, added or moved setting fails, and so does a
// change of spacing. An empty text keeps the space after its equals sign, as AnsHelpFile shows.
TEST(Show, TheListersSettingsInTheDialogsOrder) {
  Target target(true);
  // 9Eh is the blink bit 80h, background 1 (Blue) and foreground 14 (Yellow). The other colours
  // count up from 30 in stored order: ErrorMessageColor, 14 places after the first, is 44,
  // LightRed on Green. Printing in stored order would therefore put this one after
  // AreaSeparatorColor. The record has to be changed before Place puts it into the executable.
  target.record[zov::FirstColor + 16] = 0x9E;  // NewFilesColor, at 359 but asked 15th
  target.Place();
  const CommandResult result = target.Run({"--show"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out,
            "BbsType = 2 (Remote Access 0.xx)\n"
            "CompiledFile = C:\\BBS\\LIST.CMP\n"
            "CompiledAreaFile = C:\\BBS\\LIST.ARE\n"
            "AscHelpFile = C:\\BBS\\HELP.ASC\n"
            "AnsHelpFile = \n"
            "TagPath = C:\\BBS\\TAG\n"
            "ScrollNoClear = Y\n"
            "TopRuler = N\n"
            "BottomRuler = Y\n"
            "OnlySpecifiedA = N\n"
            "DateFormat = dd-mm-yy\n"
            "HeadersLowColor = Yellow on Blue\n"
            "HeadersHighColor = White on Blue\n"
            "Header1Color = Black on Green\n"
            "Header2Color = Blue on Green\n"
            "Header3Color = Green on Green\n"
            "Header4Color = Cyan on Green\n"
            "Header5Color = Red on Green\n"
            "TopRulerColor = Magenta on Green\n"
            "BottomRulerColor = Brown on Green\n"
            "ArtWorkColor = LightGray on Green\n"
            "FileNameColor = DarkGray on Green\n"
            "FileSizeColor = LightBlue on Green\n"
            "FileDateColor = LightGreen on Green\n"
            "FileCommentColor = LightCyan on Green\n"
            "NewFilesColor = Yellow on Blue, blink\n"
            "ErrorMessageColor = LightRed on Green\n"
            "AreaSeparatorColor = LightMagenta on Green\n"
            "HelpLineLowColor = White on Green\n"
            "HelpLineHighColor = Black on Cyan\n"
            "TagOptionLetterColor = Blue on Cyan\n"
            "TaggedFileCharColor = Green on Cyan\n");
  target.ExpectUntouched();
}

// The values keep their JSON types: the BBS type is a number without the name that the text form
// adds, and a Y/N setting is true or false.
TEST(Show, JsonKeysAreTheNamesWithTypedValues) {
  Target target(false);
  target.Place();
  const CommandResult result = target.Run({"--show", "--json"});
  ASSERT_EQ(result.code, 0) << result.err;
  // The ordered type keeps the keys as they were printed; nlohmann's plain json sorts them, which
  // would put AlternateFilesPath first.
  const auto json = nlohmann::ordered_json::parse(result.out);
  EXPECT_EQ(json, nlohmann::ordered_json::parse(R"({
      "BbsType": 1, "AreaFile": "C:\\BBS\\FILES.RA", "AlternateFilesPath": "$$$$$$$$.$$$",
      "CompiledFile": "C:\\BBS\\ZOK.CMP", "CompiledAreaFile": "C:\\BBS\\ZOK.ARE",
      "ShortMoment": false})"));
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"BbsType", "AreaFile", "AlternateFilesPath",
                                            "CompiledFile", "CompiledAreaFile", "ShortMoment"}));
  target.ExpectUntouched();
}

// Both forms of the show have to work without write permission, while a change that is valid in
// itself (TopRuler is N in the fixture) is refused for the file alone.
TEST(Show, AReadOnlyTargetIsShownAndLeftAsItWas) {
  Target target(true);
  target.Place();
  // Only after Place, which needs to create the file first.
  testsupport::SetMode(target.ExePath(), 0444);
  for (const auto& words : {std::vector<std::string>{"--show"}, {"--show", "--json"}}) {
    const CommandResult result = target.Run(words);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_NE(result.out.find("TagPath"), std::string::npos);
  }
  target.ExpectUntouched();
  // Changing it is refused as the dialog refuses it.
  const CommandResult set = target.Run({"--set", "TopRuler=Y"});
  EXPECT_EQ(set.code, 16);
  EXPECT_EQ(set.err, "zovcfg: " + dos::ShownHostPath(target.ExePath()) +
                         ": read-only (its owner has no write permission)\n");
  target.ExpectUntouched();
}

// Each value here is one that --set refuses or that a terminal would act on. The text form has to
// print it harmlessly, the JSON form has to stay parseable, and reading the text back must not
// store it.
TEST(Show, HostileStoredBytesAsTheyAreAndSafely) {
  Target target(true);
  target.record[zov::BbsType] = 0;
  target.record[zov::ScrollNoClear] = 7;
  target.record[zov::TopRuler] = 255;
  // A length byte past the capacity: cut at the capacity, nothing read beyond the field.
  target.record[zov::DateFormat] = 200;
  // The eight characters fill the field exactly. ESC [2J clears the screen on an ANSI terminal, so
  // the escape byte has to come out as its glyph, ←.
  for (size_t i = 0; i < 8; ++i)
    target.record[zov::DateFormat + 1 + i] = static_cast<uint8_t>("dd\x1B[2Jyy"[i]);
  target.record[zov::FirstColor] = 255;  // the colour byte right behind: not part of the text
  // The length 10 is given because the text holds a zero byte, where a plain C string would end
  // after C:\.
  PutString(target.record, zov::CompiledFile, std::string("C:\\\x00\x07\x0A\x0D\x1B\x7F\xFF", 10));
  PutString(target.record, zov::AscHelpFile, "C:\\\"QUOTE\"\\");
  target.Place();

  const CommandResult text = target.Run({"--show"});
  ASSERT_EQ(text.code, 0) << text.err;
  // Each expected line includes its line end, so DateFormat has to stop right after yy: a ninth
  // character, taken from the colour behind it, would fail.
  for (const char* line :
       {"BbsType = 0\n", "ScrollNoClear = 7\n", "TopRuler = 255\n", "DateFormat = dd←[2Jyy\n",
        "HeadersLowColor = White on LightGray, blink\n", "CompiledFile = C:\\ •◙♪←⌂\u00A0\n",
        "AscHelpFile = C:\\\"QUOTE\"\\\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << "\n" << text.out;
  }
  for (char c : text.out) {
    // Where char is signed, the UTF-8 bytes of the glyphs are negative and would fail the
    // comparison with 0x20 without this cast.
    const auto byte = static_cast<uint8_t>(c);
    EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "control byte " << int(byte) << " printed";
  }

  const CommandResult json = target.Run({"--show", "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // Parsing is a check too: JSON allows no raw control characters in a string, and an unescaped
  // quote in AscHelpFile would end it early.
  const auto object = nlohmann::json::parse(json.out);
  EXPECT_EQ(object["BbsType"], 0);
  EXPECT_EQ(object["ScrollNoClear"], 7);
  EXPECT_EQ(object["TopRuler"], 255);
  EXPECT_EQ(object["DateFormat"], "dd←[2Jyy");
  EXPECT_EQ(object["AscHelpFile"], "C:\\\"QUOTE\"\\");
  EXPECT_EQ(object["HeadersLowColor"], 255);
  target.ExpectUntouched();

  // Read back, the values no answer could give are refused, and nothing is written.
  const CommandResult back = target.Run({"--apply", "-"}, text.out);
  EXPECT_EQ(back.code, 16);
  // ScrollNoClear = 7 could not be given either, but only the first refusal in the order of the
  // lines is reported.
  EXPECT_EQ(back.err, "zovcfg: BbsType: Type 1 to 4\n");
  target.ExpectUntouched();
}

// A way to spoil a placed executable, and what both commands must then say.
struct StartFailure {
  const char* what;
  std::function<void(Target&)> prepare;
  std::string message;
  std::string cause;  // of the line that names the host file; empty: no such line
};

TEST(Show, TheDialogsStartUpRefusalsWithTheHostFileAndTheCause) {
  const StartFailure cases[] = {
      {"no executable", [](Target& t) { std::remove(t.ExePath().c_str()); },
       "zovcfg: ZOV.EXE not found on DOS path\n", ""},
      {"no patch id",
       [](Target& t) { testsupport::WriteFile(t.ExePath(), testsupport::MakeFiller(5000)); },
       "zovcfg: I/O error on ZOV.EXE or trashed EXE file\n",
       "holds no settings block of ZOV (this is no ZOV.EXE, or another version)"},
      {"the id at offset 0",
       [](Target& t) {
         // The record itself is valid, so only its place at the very start of the file is wrong.
         testsupport::WriteFile(t.ExePath(), testsupport::MakeExe(5000, 0, t.record));
       },
       "zovcfg: Object error on ZOV.EXE\n", ""},
      {"a block past the end",
       [](Target& t) {
         // Only the id is put at 4800. The block it announces would end at 4800 + 432 = 5232,
         // which is 232 bytes past the end of a file of 5000.
         testsupport::WriteFile(
             t.ExePath(),
             testsupport::MakeExe(5000, 4800, testsupport::IdBytes(testsupport::ZovId)));
       },
       "zovcfg: I/O error while reading ZOV.EXE\n",
       "the 432 bytes at offset 4800 run past its end"},
  };
  for (const StartFailure& c : cases) {
    Target target(true);
    target.Place();
    // After Place, since it removes or overwrites the file that Place made.
    c.prepare(target);
    for (const auto& words : {std::vector<std::string>{"--show"}, {"--set", "TopRuler=Y"}}) {
      const CommandResult result = target.Run(words);
      // With an empty cause, as for the missing executable, the dialog's message is expected;
      // otherwise the line is built from this target's path, which differs from run to run.
      EXPECT_EQ(result.code, 16) << c.what;
      // One line: the file and the cause where the dialog's message is the same for many.
      const std::string line = c.cause.empty() ? c.message
                                               : "zovcfg: " + dos::ShownHostPath(target.ExePath()) +
                                                     ": " + c.cause + "\n";
      EXPECT_EQ(result.err, line) << c.what;
      EXPECT_EQ(result.out, "") << c.what;
    }
  }
}

}  // namespace
}  // namespace commandtest
