// Every rule refuses a value with its message on standard error, exit 16, and nothing is
// written: not even the valid value given before the refused one.
#include <gtest/gtest.h>

#include "tests/command_line/command_fixture.h"

namespace commandtest {
namespace {

// One command line that must be refused, and the line it must give. The flag picks the lister
// (true) or the compiler (false), whose settings differ: TagPath belongs to the lister,
// ShortMoment to the compiler. The words carry their own --set, so a row can also give two
// settings that are refused only together. The message leaves out the command name, which the test
// adds from the target's table.
struct Refusal {
  bool lister;
  std::vector<std::string> words;
  std::string message;  // the line on standard error, after "zovcfg: "
};

// Three characters of drive and root and 65 more make 68. Both strings have to stay above the
// table, which reads Long69 while it is initialised: objects of one file are initialised in the
// order they are defined.
const std::string Long68 = "C:\\" + std::string(65, 'X');  // fits the field
// One character over the limit. It still begins with a drive and a root, so its length is the only
// rule it breaks.
const std::string Long69 = Long68 + "Y";

// The test puts BbsType=4 before each row, and some messages depend on that. AlternateFilesPath
// alone is refused because the type is then 4, not 3. A row that gives BbsType=3 overrides the 4,
// as the later value counts; given alone, it is refused for the AlternateFilesPath already stored,
// $$$$$$$$.$$$, which has neither drive nor path.
const Refusal Refusals[] = {
    // both installers
    {true, {"--set", "BbsType=5"}, "BbsType: Type 1 to 4"},
    {true, {"--set", "BbsType=0"}, "BbsType: Type 1 to 4"},
    {false, {"--set", "BbsType=Remote Access"}, "BbsType: Type 1 to 4"},
    {true, {"--set", "CompiledFile=C:"}, "CompiledFile: No drive or path supplied"},
    {true,
     {"--set", "CompiledAreaFile=\\BBS\\LIST.ARE"},
     "CompiledAreaFile: No drive or path supplied"},
    {false, {"--set", "CompiledFile=ZOK.CMP"}, "CompiledFile: No drive or path supplied"},
    {true, {"--set", "CompiledFile=" + Long69}, "CompiledFile: Longer than 68 characters"},
    {true,
     {"--set", "Nonsense=1"},
     "Nonsense: Unknown setting; the settings are BbsType, CompiledFile, CompiledAreaFile, "
     "AscHelpFile, AnsHelpFile, TagPath, ScrollNoClear, TopRuler, BottomRuler, OnlySpecifiedA, "
     "DateFormat, HeadersLowColor, HeadersHighColor, Header1Color, Header2Color, Header3Color, "
     "Header4Color, Header5Color, TopRulerColor, BottomRulerColor, ArtWorkColor, FileNameColor, "
     "FileSizeColor, FileDateColor, FileCommentColor, NewFilesColor, ErrorMessageColor, "
     "AreaSeparatorColor, HelpLineLowColor, HelpLineHighColor, TagOptionLetterColor, "
     "TaggedFileCharColor"},
    {false,
     {"--set", "tagpath=C:\\"},
     "tagpath: Unknown setting; the settings are BbsType, AreaFile, AlternateFilesPath, "
     "CompiledFile, CompiledAreaFile, ShortMoment"},
    // the lister's own
    {true, {"--set", "AscHelpFile=C:\\BBS\\NONE.ASC"}, "AscHelpFile: File does not exist"},
    {true, {"--set", "AnsHelpFile=C:\\BBS\\TAG"}, "AnsHelpFile: File does not exist"},
    {true, {"--set", "TagPath=C:\\NOPE"}, "TagPath: Path does not exist"},
    // A component typed as the host holds it is named as DOS sees it.
    {true,
     {"--set", "TagPath=C:\\BBS\\Uploads_2024"},
     "TagPath: Path does not exist (DOS sees \"Uploads_2024\" in C:\\BBS as UPLOAD~1)"},
    {true,
     {"--set", "TagPath=c:\\bbs\\uploads_2024\\tag"},
     "TagPath: Path does not exist (DOS sees \"Uploads_2024\" in C:\\BBS as UPLOAD~1)"},
    {true,
     {"--set", "AscHelpFile=C:\\BBS\\Help File.asc"},
     "AscHelpFile: File does not exist (DOS sees \"Help File.asc\" in C:\\BBS as HELPFI~1.ASC)"},
    {true, {"--set", "TagPath=C:\\BBS\\UPLOADS"}, "TagPath: Path does not exist"},
    {true, {"--set", "TagPath=Q:\\"}, "TagPath: Path does not exist"},
    {true, {"--set", "TagPath=C:\\BBS\\HELP.ASC"}, "TagPath: Path does not exist"},
    {true, {"--set", "TagPath=C:\\BBS\\TAG\\☃"}, "TagPath: A character that code page 437 lacks"},
    {true, {"--set", "ScrollNoClear=X"}, "ScrollNoClear: Answer Y or N"},
    {true, {"--set", "TopRuler="}, "TopRuler: Answer Y or N"},
    {true, {"--set", "BottomRuler=yes"}, "BottomRuler: Answer Y or N"},
    {true, {"--set", "DateFormat="}, "DateFormat: Date format is empty"},
    {true, {"--set", "DateFormat=   "}, "DateFormat: Date format is empty"},
    {true, {"--set", "DateFormat=dd-mm-yyyy"}, "DateFormat: Longer than 8 characters"},
    {true, {"--set", "FileNameColor=Purple"}, "FileNameColor: Colour 0 to 255 or a name"},
    {true, {"--set", "FileNameColor=256"}, "FileNameColor: Colour 0 to 255 or a name"},
    {true,
     {"--set", "FileNameColor=Yellow on White"},
     "FileNameColor: Colour 0 to 255 or a name; a background is one of the first eight: Black, "
     "Blue, Green, Cyan, Red, Magenta, Brown, LightGray"},
    {true,
     {"--set", "FileNameColor=yellow on yellow, blink"},
     "FileNameColor: Colour 0 to 255 or a name; a background is one of the first eight: Black, "
     "Blue, Green, Cyan, Red, Magenta, Brown, LightGray"},
    {true, {"--set", "FileNameColor=Purple on Yellow"}, "FileNameColor: Colour 0 to 255 or a name"},
    {true,
     {"--set", "FileNameColor=Yellow on Blue, bright"},
     "FileNameColor: Colour 0 to 255 or a name"},
    {true,
     {"--set", "TagPath=", "TaggedFileCharColor=Yellow"},
     "TaggedFileCharColor: Only with a tag path"},
    // the compiler's own
    {false, {"--set", "AreaFile=C:\\BBS\\NONE.RA"}, "AreaFile: File not found"},
    {false, {"--set", "AreaFile=C:\\BBS"}, "AreaFile: File not found"},
    {false, {"--set", "AreaFile=FILES.RA"}, "AreaFile: No drive or path supplied"},
    // The compiler's questions say "not found" where the lister's say "does not exist": the
    // short name is told for both.
    {false,
     {"--set", "AreaFile=C:\\Long Areas\\FILES.RA"},
     "AreaFile: File not found (DOS sees \"Long Areas\" in C:\\ as LONGAR~1)"},
    {false,
     {"--set", "BbsType=3", "AlternateFilesPath=C:\\Long Areas"},
     "AlternateFilesPath: Path not found (DOS sees \"Long Areas\" in C:\\ as LONGAR~1)"},
    {false,
     {"--set", "AlternateFilesPath=C:\\CDROM\\FILES"},
     "AlternateFilesPath: Only for BBS type 3"},
    {false, {"--set", "BbsType=3"}, "AlternateFilesPath: No drive or path supplied"},
    {false,
     {"--set", "BbsType=3", "AlternateFilesPath=C:\\CDROM\\NONE"},
     "AlternateFilesPath: Path not found"},
    {false, {"--set", "ShortMoment=maybe"}, "ShortMoment: Answer Y or N"},
};

// Holds no state of its own; it only lets the test below run once for each row, so one failing
// rule does not hide the next.
class SettingRefusals : public testing::TestWithParam<Refusal> {};

// Each row gets a fresh target, so no row can see what another left behind. The checks are all
// EXPECT: a wrong exit code still lets the message and the file be compared.
TEST_P(SettingRefusals, SaySoAndWriteNothing) {
  const Refusal& c = GetParam();
  Target target(c.lister);
  target.Place();
  // A valid change first: all or nothing.
  std::vector<std::string> words = {"--set", "BbsType=4"};
  // The first row becomes --set BbsType=4 --set BbsType=5, and a further --set continues the same
  // list of changes.
  words.insert(words.end(), c.words.begin(), c.words.end());
  const CommandResult result = target.Run(words);
  EXPECT_EQ(result.code, 16);
  // The whole of standard error is compared, so a second message or a word about the valid
  // BbsType=4 fails as well.
  EXPECT_EQ(result.err, std::string(target.table.commandName) + ": " + c.message + "\n");
  EXPECT_EQ(result.out, "");
  // The fixture stores type 2 for the lister and 1 for the compiler, so a BbsType=4 written too
  // early would change the file and be caught here.
  target.ExpectUntouched();
}

// Tests are numbered by their row, from EveryRule/SettingRefusals.SaySoAndWriteNothing/0 for
// BbsType=5. A row inserted in the middle renumbers those after it, so add rows with that in mind
// where a filter names a number.
INSTANTIATE_TEST_SUITE_P(EveryRule, SettingRefusals, testing::ValuesIn(Refusals));

}  // namespace
}  // namespace commandtest
