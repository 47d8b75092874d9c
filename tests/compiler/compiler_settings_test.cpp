// The compiler's settings table: it covers the block, each value given for a setting is
// refused or stored as the dialog refuses or stores the same answer typed, and a set of values
// follows the BBS type as the dialog does.
#include "compiler/compiler_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/compiler_run.h"
#include "tests/support/setting_cases.h"

namespace compilertest {
namespace {

using testsupport::SettingCase;

TEST(CompilerSettings, DescribeEveryFieldOfTheBlockButTheIdOnceInTheDialogsOrder) {
  const settings::SettingsTable table = compiler::CompilerSettings();
  const auto& layout = testsupport::zok::Layout();
  // Layout's first entry is the id, which is no setting, hence the one fewer here and the i + 1
  // below. This has to be an ASSERT: with a longer table the loop would read past the end of the
  // layout.
  ASSERT_EQ(table.size(), layout.size() - 1);
  // The dialog asks them in the order of the block.
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& field = layout[i + 1];
    EXPECT_EQ(table[i].name, field.name);
    EXPECT_EQ(table[i].offset, field.offset) << field.name;
    // A path is stored as a length byte followed by its characters, so its field is one byte
    // larger than its capacity: 67 characters take 68 bytes. All other settings are a single byte.
    EXPECT_EQ(table[i].kind == settings::SettingKind::Path ? table[i].capacity + 1u : 1u,
              field.size)
        << field.name;
  }
}

void NoChange(Bytes&) {}
// Sets both fields, since a block of type 1 as the dialog leaves it also has this text as its
// alternate path. With the type alone changed, the cases would start from a block no dialog run
// produces.
void QuickBbs(Bytes& b) {
  b[BbsType] = 1;
  PutString(b, AlternateFilesPath, "$$$$$$$$.$$$");
}

class CompilerSettingCases : public ::testing::TestWithParam<SettingCase> {};

TEST_P(CompilerSettingCases, AgreeWithTheDialog) {
  // Gives the same value to the settings table and, typed, to the dialog, so a rule changed in one
  // of them but not in the other fails here.
  testsupport::ExpectSettingCase<CompilerRun>(compiler::CompilerSettings(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Values, CompilerSettingCases,
    ::testing::Values(
        SettingCase{"the default area file has no drive", "AreaFile", NoChange, "FILES.RA",
                    "No drive or path supplied", "No drive or path supplied"},
        SettingCase{"a missing area file", "AreaFile", NoChange, "C:\\BBS\\NONE.RA",
                    "File not found", "File not found"},
        SettingCase{"a directory is no area file", "AreaFile", NoChange, "C:\\BBS",
                    "File not found", "File not found"},
        SettingCase{"a missing alternate directory", "AlternateFilesPath", NoChange, "D:\\NONE",
                    "Path not found", "Path not found"},
        SettingCase{"an alternate path too long for its backslash", "AlternateFilesPath", NoChange,
                    "D:\\" + Dir64, "Path not found", "Path not found"},
        SettingCase{"the compiled file needs a drive", "CompiledFile", NoChange, "ZOK.CMP",
                    "No drive or path supplied", "No drive or path supplied"},
        SettingCase{"a switch takes Y or N only", "ShortMoment", NoChange, "J", "Answer Y or N",
                    ""},
        SettingCase{"an alternate path without BBS type 3", "AlternateFilesPath", QuickBbs,
                    "D:\\CDFILES\\", "Only for BBS type 3", ""},

        SettingCase{"the area file typed in small letters", "AreaFile", NoChange,
                    "c:\\bbs\\flsearch.ctl", "", "", "C:\\BBS\\FLSEARCH.CTL"},
        SettingCase{"the alternate path gets its backslash", "AlternateFilesPath", NoChange,
                    "D:\\CDFILES", "", "", "D:\\CDFILES\\"},
        SettingCase{"the longest DOS directory fits with its backslash", "AlternateFilesPath",
                    NoChange, "D:\\" + Dir63, "", "", "D:\\" + Dir63 + "\\"},
        SettingCase{"a root alternate path", "AlternateFilesPath", NoChange, "D:\\", "", "",
                    "D:\\"},
        SettingCase{"no alternate path is what a QuickBBS keeps", "AlternateFilesPath", QuickBbs,
                    "$$$$$$$$.$$$", "", "", "$$$$$$$$.$$$"},
        SettingCase{"a compiled file that does not exist", "CompiledAreaFile", NoChange, "?:X", "",
                    "", "?:X"},
        SettingCase{"a typed n", "ShortMoment", NoChange, "n", "", "", "N"}),
    testsupport::CaseName<SettingCase>);

// Several values at once, on the fixture's Remote Access 1.xx block.
using testsupport::ValueSet;

// A set names either the refused setting with its message and no expected change, or a null
// setting, an empty message and the change to the block.
class CompilerValueSets : public ::testing::TestWithParam<ValueSet> {};

TEST_P(CompilerValueSets, AreAppliedAllOrNothing) {
  testsupport::ExpectValueSet<CompilerRun>(compiler::CompilerSettings(), GetParam());
}

// A set is judged as a whole, by the values it ends with. D:\CDFILES would suit the block's type
// 3, but is refused because the same set later changes the type to 4. Going to type 3 alone is
// refused at AlternateFilesPath, although that was not given, because the $ text left in the block
// has no drive. An X followed by N for the same setting is not judged at all. In the last set the
// valid CompiledFile comes first and is still not stored.
INSTANTIATE_TEST_SUITE_P(
    Sets, CompilerValueSets,
    ::testing::Values(ValueSet{"leaving type 3 drops the alternate path",
                               NoChange,
                               {{"BbsType", "2"}},
                               nullptr,
                               "",
                               [](Bytes& b) {
                                 b[BbsType] = 2;
                                 // Not among the given values: the change of type alone replaces
                                 // D:\CDFILES\, just as the dialog does.
                                 PutString(b, AlternateFilesPath, "$$$$$$$$.$$$");
                               }},
                      ValueSet{"a path with a type other than 3 is refused",
                               NoChange,
                               {{"AlternateFilesPath", "D:\\CDFILES"}, {"BbsType", "4"}},
                               "AlternateFilesPath",
                               "Only for BBS type 3",
                               nullptr},
                      ValueSet{"type 3 needs an alternate path",
                               QuickBbs,
                               {{"BbsType", "3"}},
                               "AlternateFilesPath",
                               "No drive or path supplied",
                               nullptr},
                      ValueSet{"type 3 with its alternate path",
                               QuickBbs,
                               {{"BbsType", "3"}, {"AlternateFilesPath", "d:\\cdfiles"}},
                               nullptr,
                               "",
                               [](Bytes& b) {
                                 // Both fields are written, because the expectation starts from
                                 // the block QuickBbs prepared, not from the fixture's own.
                                 b[BbsType] = 3;
                                 // The given d:\cdfiles is stored in capitals and with its
                                 // backslash, as if typed.
                                 PutString(b, AlternateFilesPath, "D:\\CDFILES\\");
                               }},
                      ValueSet{"the last of a repeated value counts",
                               NoChange,
                               {{"ShortMoment", "X"}, {"ShortMoment", "N"}},
                               nullptr,
                               "",
                               [](Bytes& b) { b[ShortMoment] = 0; }},
                      ValueSet{"one refusal keeps every other value out",
                               NoChange,
                               {{"CompiledFile", "C:\\NEW.CMP"}, {"AreaFile", "C:\\NONE.RA"}},
                               "AreaFile",
                               "File not found",
                               nullptr}),
    testsupport::CaseName<ValueSet>);

// What the dialog leaves reads back as the same block, for Remote Access 1.xx with its
// alternate path and for QuickBBS without one.
TEST(CompilerSettings, ReadBackAsTheBlockTheDialogLeft) {
  using testsupport::Keys;
  // Six ENTERs keep the type 3 block as it is, with a real alternate path to read back.
  testsupport::ExpectRoundTrip<CompilerRun>(
      compiler::CompilerSettings(), [](CompilerRun&) {}, Keys("\r\r\r\r\r\r"));
  // Five answers, as type 1 skips the alternate path. Its $ text must then be accepted when read
  // back, although it has no drive and would be refused for type 3.
  testsupport::ExpectRoundTrip<CompilerRun>(
      compiler::CompilerSettings(), [](CompilerRun&) {},
      Keys("1\rc:\\bbs\\flsearch.ctl\r?:X\r\rn\r"));
}

}  // namespace
}  // namespace compilertest
