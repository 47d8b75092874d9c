// --set and --apply change the named settings as the dialog would store the answers, keep the
// rest, write only the block, and write nothing when no byte changes.
#include <gtest/gtest.h>

#include "tests/command_line/command_fixture.h"

namespace commandtest {
namespace {

namespace zov = testsupport::zov;
namespace zok = testsupport::zok;

// Feeds --set and --apply with good and bad input and compares the executable's record with an
// expected one. The table cases copy the target's starting record, let the case edit the copy, run
// the command and expect exactly that result. The plain tests cover input that changes nothing,
// malformed files, an unreadable file and several files in one call. In each of them the target is
// placed before the command runs, and a refused command must leave it untouched.
struct Change {
  const char* what;
  bool lister;
  std::vector<std::string> words;
  std::string input;  // standard input
  // Edits a copy of the starting record. Bytes it leaves alone are thereby asserted to be kept, so
  // a side effect on another setting has to be written out here.
  std::function<void(Bytes&)> expect;
};

// Uses at(), so an offset outside the record throws instead of writing past it.
void PutAt(Bytes& r, size_t offset, uint8_t value) { r.at(offset) = value; }

const Change Changes[] = {
    {"letters upper-cased as typed, the tag path without its backslash",
     true,
     {"--set", "TagPath=c:\\bbs\\tag\\", "ScrollNoClear=n", "TopRuler=y"},
     "",
     [](Bytes& r) {
       // Typed in lower case with a closing backslash; both are normalised before the text is
       // stored.
       PutString(r, zov::TagPath, "C:\\BBS\\TAG");
       PutAt(r, zov::ScrollNoClear, 0);
       PutAt(r, zov::TopRuler, 1);
     }},
    {"the date format keeps its case and is padded to 8",
     true,
     {"--set", "DateFormat= d/M/Y "},
     "",
     [](Bytes& r) { PutString(r, zov::DateFormat, "d/M/Y   "); }},
    {"colours by name, by number, blinking",
     true,
     {"--set", "FileNameColor=lightcyan on blue, blink", "FileSizeColor=30", "Header1Color=White"},
     "",
     [](Bytes& r) {
       // Light cyan is 11 and blue 1, so 1 * 16 + 11 = 1Bh, and blink adds 80h: 9Bh. Case and the
       // space after the comma do not matter.
       PutAt(r, zov::FirstColor + 10, 0x9B);
       // A plain number is the whole attribute byte in decimal, here yellow on blue.
       PutAt(r, zov::FirstColor + 11, 30);
       // A name without "on" gets a black background, so only the low four bits are set.
       PutAt(r, zov::FirstColor + 2, 0x0F);
     }},
    {"the tag path emptied: the tag colours become 0",
     true,
     {"--set", "TagPath="},
     "",
     [](Bytes& r) {
       // Only the length byte becomes 0; the old characters behind it stay and are compared too.
       r[zov::TagPath] = 0;
       // Neither colour is named on the command line: emptying the tag path clears both as a
       // consequence.
       PutAt(r, zov::TagOptionLetterColor, 0);
       PutAt(r, zov::TaggedFileCharColor, 0);
     }},
    {"a help file emptied, the bytes behind its length kept",
     true,
     {"--set", "AscHelpFile="},
     "",
     [](Bytes& r) { r[zov::AscHelpFile] = 0; }},
    {"the BBS type by number, by name, the last of two counting",
     true,
     {"--set", "BbsType=1", "--set", "BbsType=sbbs"},
     "",
     [](Bytes& r) { PutAt(r, zov::BbsType, 4); }},
    {"a file in the text form",
     true,
     {"--apply", "-"},
     "# node 2\n\nBbsType = 3 (Remote Access 1.xx)\r\nBottomRuler=N\n  CompiledFile =  C:\\N2.CMP  "
     "\n",
     [](Bytes& r) {
       // The number may carry the type's name in brackets, as --show prints it. The comment, the
       // blank line, the carriage return and the spaces around names and values have no effect.
       PutAt(r, zov::BbsType, 3);
       PutAt(r, zov::BottomRuler, 0);
       PutString(r, zov::CompiledFile, "C:\\N2.CMP");
     }},
    {"a file in JSON, with --set after it counting",
     true,
     {"--apply", "-", "--set", "TopRuler=N"},
     R"({"TopRuler": true, "OnlySpecifiedA": true, "HeadersLowColor": "Red on Cyan",
         "HeadersHighColor": 200, "AnsHelpFile": "c:\\bbs\\help.asc", "BottomRuler": "n"})",
     [](Bytes& r) {
       // TopRuler has no line here: the file turns it on, but the --set after it turns it off
       // again, which is the value it started with.
       PutAt(r, zov::OnlySpecifiedA, 1);
       PutAt(r, zov::BottomRuler, 0);
       // Red is 4 and cyan 3: 3 * 16 + 4 = 34h.
       PutAt(r, zov::FirstColor, 0x34);
       PutAt(r, zov::FirstColor + 1, 200);
       // JSON escaping is undone first, then the path is upper-cased like one given to --set.
       PutString(r, zov::AnsHelpFile, "C:\\BBS\\HELP.ASC");
     }},
    {"zokcfg: a type other than 3 stores no alternate path",
     false,
     {"--set", "BbsType=2", "ShortMoment=y"},
     "",
     [](Bytes& r) {
       // The alternate path keeps its stored bytes, since nothing in this case edits them.
       PutAt(r, zok::BbsType, 2);
       PutAt(r, zok::ShortMoment, 1);
     }},
    {"zokcfg: type 3 with its alternate path, stored with a backslash",
     false,
     {"--set", "AlternateFilesPath=c:\\cdrom\\files", "BbsType=3"},
     "",
     [](Bytes& r) {
       PutAt(r, zok::BbsType, 3);
       // The path comes before BbsType=3 on the command line and is still accepted, so the rule
       // that ties them looks at the settings together and not in the order given. Unlike the
       // lister's tag path, this one gains a closing backslash.
       PutString(r, zok::AlternateFilesPath, "C:\\CDROM\\FILES\\");
     }},
    {"a text file beginning with a byte-order mark",
     true,
     {"--apply", "-"},
     "\xEF\xBB\xBFTopRuler = Y\n",
     [](Bytes& r) { PutAt(r, zov::TopRuler, 1); }},
    {"a JSON file beginning with a byte-order mark",
     true,
     {"--apply", "-"},
     "\xEF\xBB\xBF{\"TopRuler\": true}",
     [](Bytes& r) { PutAt(r, zov::TopRuler, 1); }},
    {"zokcfg: the area file by JSON",
     false,
     {"--apply", "-"},
     R"({"AreaFile": "C:\\BBS\\FILES.RA", "CompiledFile": "D:\\ZOK.CMP"})",
     [](Bytes& r) { PutString(r, zok::CompiledFile, "D:\\ZOK.CMP"); }},
};

// Only the TEST_P below uses this class; the plain TESTs share its name but not its parameter.
class SettingChanges : public testing::TestWithParam<Change> {};

TEST_P(SettingChanges, StoreWhatTheDialogWouldStore) {
  const Change& c = GetParam();
  Target target(c.lister);
  target.Place();
  // Must be a copy: the target's own record remains the starting point.
  Bytes expected = target.record;
  c.expect(expected);
  const CommandResult result = target.Run(c.words, c.input);
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Success is silent on both streams.
  EXPECT_EQ(result.out, "");
  target.ExpectStored(expected);
}

INSTANTIATE_TEST_SUITE_P(Both, SettingChanges, testing::ValuesIn(Changes));

TEST(SettingChanges, NoByteChangedWritesNothing) {
  for (bool lister : {true, false}) {
    Target target(lister);
    target.Place();
    // Each value equals the stored one once normalised: case, a closing backslash or a colour's
    // name makes no difference. The compiler's alternate path is accepted beside type 1 here
    // because it repeats what is stored, whereas a new path would be refused for that type.
    const std::vector<std::string> same =
        lister ? std::vector<std::string>{"--set", "TagPath=C:\\BBS\\TAG\\", "TopRuler=n",
                                          "HeadersLowColor=Yellow on Blue", "BbsType=2"}
               : std::vector<std::string>{"--set", "AreaFile=c:\\bbs\\files.ra", "BbsType=1",
                                          "AlternateFilesPath=$$$$$$$$.$$$"};
    const CommandResult result = target.Run(same);
    EXPECT_EQ(result.code, 0) << result.err;
    // Stricter than comparing the record: the file must not have been written at all.
    target.ExpectUntouched();
  }
}

struct BadInput {
  const char* what;
  std::string input;
  // Compared as a prefix, so a long message may be cut short in the table, as with the list of
  // known settings.
  std::string message;  // after "zovcfg: <stdin>: "
};

TEST(SettingChanges, FilesThatAreNoSettingsAreRefusedWithTheirPlace) {
  std::string cutExecutable = "MZ";  // 60 characters shown, each byte that is no UTF-8 as \xNN
  // MZ and 58 escaped bytes make the 60 characters shown. The input holds 100 such bytes, which is
  // why the expected message goes on with an ellipsis.
  for (int i = 0; i < 58; ++i) cutExecutable += "\\x90";
  // Columns count from 1 and give the place the parser had reached. In {"TagPath": null} the value
  // ends at column 16, which is reported. With 12 in its place the digits end at column 14 but 15
  // is reported, as a number is known to be over only at the character after it. Texts with a NUL
  // inside pass their length, or the C string would end there.
  const BadInput cases[] = {
      {"not JSON", "{\n  \"TopRuler\": tru}",
       "parse error at line 2, column 18: syntax error while parsing value - invalid literal; "
       "last read: '\"TopRuler\": tru}'"},
      {"cut short", "{\"TopRuler\": true,",
       "parse error at line 1, column 19: syntax error while "
       "parsing object key - unexpected end of input; expected string literal"},
      {"an array", "[1, 2]", "line 1, column 1: a JSON object of settings is wanted, not an array"},
      {"an object in the object", "{\n\"TopRuler\": {\"a\": 1}}",
       "line 2, column 13: TopRuler: an object is not a value it takes"},
      {"null", "{\"TagPath\": null}", "line 1, column 16: TagPath: null is not a value it takes"},
      {"a boolean for a path", "{\"TagPath\": true}",
       "line 1, column 16: TagPath: true or false is not a value it takes"},
      {"a number for a path", "{\"TagPath\": 12}",
       "line 1, column 15: TagPath: a number is not a value it takes"},
      {"a boolean for a colour", "{\"FileNameColor\": false}",
       "line 1, column 23: FileNameColor: true or false is not a value it takes"},
      {"an unknown name", "{\"TopRuler\": true, \"Colour\": 1}",
       "line 1, column 27: Colour: Unknown setting; the settings are BbsType"},
      {"a text line without '='", "TopRuler = Y\nBottomRuler Y\n",
       "line 2: 'Name = value' is wanted, not 'BottomRuler Y'"},
      {"an unknown name in the text form", "TopRuler = Y\n\nColour = 1\n",
       "line 3: Colour: Unknown setting; the settings are BbsType"},
      // What is quoted of the file reaches the terminal: no byte of it may be a command there.
      {"a line of control bytes", "TopRuler = Y\n\x1b]0;x\x07 \x0e\x9b\xc2\x9b \xc3\xa9\n",
       "line 2: 'Name = value' is wanted, not '\\x1B]0;x\\x07 \\x0E\\x9B\\xC2\\x9B \xc3\xa9'"},
      {"a name of control bytes", "\x1b[2J = 1\n", "line 1: \\x1B[2J: Unknown setting"},
      {"a name of control bytes in JSON", "{\"\\u001b[2J\": 1}",
       "line 1, column 12: \\x1B[2J: Unknown setting"},
      {"an executable given by mistake", "MZ" + std::string(100, '\x90') + "\n",
       "line 1: 'Name = value' is wanted, not '" + cutExecutable + "...'"},
      // The parser would stop at a NUL and apply what stood before it.
      {"a NUL after the object", std::string("{\"TopRuler\": true}\0{\"BbsType\": 9}", 33),
       "line 1, column 19: a NUL byte, which no JSON text holds; nothing is applied"},
      {"a NUL on a line after the object", std::string("{\"TopRuler\": true}\n \0", 21),
       "line 2, column 2: a NUL byte, which no JSON text holds; nothing is applied"},
      {"a NUL inside a string", std::string("{\"DateFormat\": \"dd\0mm\"}", 23),
       "line 1, column 19: a NUL byte"},
      {"a second object after the first", "{\"TopRuler\": true} {\"BbsType\": 4}",
       "parse error at line 1, column 20: syntax error while parsing value - unexpected '{'; "
       "expected end of input"},
  };
  for (const BadInput& c : cases) {
    Target target(true);
    target.Place();
    const CommandResult result = target.Run({"--apply", "-"}, c.input);
    EXPECT_EQ(result.code, 16) << c.what;
    const std::string prefix = "zovcfg: <stdin>: " + c.message;
    EXPECT_EQ(result.err.substr(0, prefix.size()), prefix) << c.what;
    // The first line feed must also be the last character, so input with line breaks cannot spread
    // the message over several lines.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.what << ": one line";
    target.ExpectUntouched();
  }
}

TEST(SettingChanges, AFileThatCannotBeReadIsRefused) {
  Target target(true);
  target.Place();
  const std::string missing = target.session.dir / "none.json";
  // The valid --set comes first, to show that it is not stored when a later file fails.
  const CommandResult result = target.Run({"--set", "TopRuler=Y", "--apply", missing});
  EXPECT_EQ(result.code, 16);
  EXPECT_EQ(result.err, "zovcfg: " + missing + ": cannot be read\n");
  target.ExpectUntouched();
}

TEST(SettingChanges, ANamedFileInEitherForm) {
  Target target(true);
  target.Place();
  const std::string text = target.session.dir / "node.txt", json = target.session.dir / "node.json";
  testsupport::WriteText(text, "TopRuler = Y\n");
  testsupport::WriteText(json, "{\"BottomRuler\": false}");
  // Both files count in one call, and each is read in its own form. The settings differ from the
  // stored N and Y, so both bytes have to change.
  const CommandResult result = target.Run({"--apply", text, "--apply", json});
  ASSERT_EQ(result.code, 0) << result.err;
  Bytes expected = target.record;
  expected[zov::TopRuler] = 1;
  expected[zov::BottomRuler] = 0;
  target.ExpectStored(expected);
}

}  // namespace
}  // namespace commandtest
