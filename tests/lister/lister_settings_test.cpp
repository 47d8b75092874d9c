// The lister's settings table: it covers the block, and each value given for a setting is
// refused or stored just as the dialog refuses or stores the same answer typed.
#include "lister/lister_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/lister_run.h"
#include "tests/support/setting_cases.h"

namespace listertest {
namespace {

using testsupport::SettingCase;

// Equal counts plus a lookup by name for each layout field pair the two tables off: with distinct
// names in the layout, a setting too many, one missing or one listed twice fails here. A new field
// in the block therefore needs its setting and its layout entry together.
TEST(ListerSettings, DescribeEveryFieldOfTheBlockButTheIdOnce) {
  const settings::SettingsTable table = lister::ListerSettings();
  const auto& layout = testsupport::zov::Layout();
  // The 1 taken off is the Id, which is a layout field but no setting.
  ASSERT_EQ(table.size(), layout.size() - 1);
  for (const auto& field : layout) {
    if (std::string(field.name) == "Id") continue;
    const settings::Setting* setting = settings::FindSetting(table, field.name);
    // ASSERT rather than EXPECT, because the checks below read through the pointer.
    ASSERT_NE(setting, nullptr) << field.name;
    EXPECT_EQ(setting->offset, field.offset) << field.name;
    // Only these two kinds are stored as strings; a setting of another kind is expected to fill
    // exactly one byte.
    const bool isString = setting->kind == settings::SettingKind::Path ||
                          setting->kind == settings::SettingKind::DateFormat;
    // A string's field is its length byte plus its capacity: 8 characters of date format make a
    // field of 9. This is the room in the block, which can exceed what the entry accepts: a field
    // of 80 has capacity 79, while a compiled file's path is refused above 68.
    EXPECT_EQ(isString ? setting->capacity + 1u : 1u, field.size) << field.name;
  }
}

// Positions count here, not names: 0 is the BBS type, 1 to 10 the questions and 11 to 31 the
// colours, 32 settings in all. Moving a setting within the table breaks this test even when its
// offset is right.
TEST(ListerSettings, FollowTheDialogsOrder) {
  const settings::SettingsTable table = lister::ListerSettings();
  EXPECT_EQ(table[0].name, "BbsType");
  // The order is that of the questions, not of the block: the tag path is asked fifth though its
  // bytes come last.
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(table[1 + i].question.prompt, testsupport::zov::Prompts[i]) << i;
  }
  // The offset is checked beside the prompt because the colours are not asked in block order
  // either. The dialog asks for offset 359 before 357 and 358, so i = 14 is not simply 343 + 14.
  for (size_t i = 0; i < 21; ++i) {
    EXPECT_EQ(table[11 + i].offset, testsupport::zov::AskedColors[i]) << i;
    EXPECT_EQ(table[11 + i].question.prompt, testsupport::zov::ColorNames[i]) << i;
  }
}

// Leaves the block as ListerRun fills it, with C:\BBS\TAG as tag path.
void NoChange(Bytes&) {}
// Starts a case from an empty tag path, the state in which a tag colour other than 0 is refused.
void NoTagPath(Bytes& b) { PutString(b, TagPath, ""); }

// 3 + 65 = 68 characters, the most the entry takes; the case that uses it adds one more to be
// refused.
const std::string Path68 = "C:\\" + std::string(65, 'P');

class ListerSettingCases : public ::testing::TestWithParam<SettingCase> {};

// Each case carries two messages, the table's and then the dialog's. They differ where the dialog
// just asks again without a message: "X" for a switch gives "Answer Y or N" from the table and an
// empty text for the dialog.
TEST_P(ListerSettingCases, AgreeWithTheDialog) {
  testsupport::ExpectSettingCase<ListerRun>(lister::ListerSettings(), GetParam());
}

// An accepted case has both messages empty and then the text expected back: " d/M/y" loses its
// blank and is padded to the 8 characters "d/M/y   ". Typed letters become capitals, but a value
// equal to the stored one stays as it is, small letters included. The three cases ending in false
// hold values too long for the entry or a tab. GoogleTest wants distinct parameter names, so keep
// the case names distinct.
INSTANTIATE_TEST_SUITE_P(
    Values, ListerSettingCases,
    ::testing::Values(
        // Refused, each by its own rule.
        SettingCase{"two characters have no path", "CompiledFile", NoChange,
                    "C:", "No drive or path supplied", "No drive or path supplied"},
        SettingCase{"no drive", "CompiledAreaFile", NoChange, "\\BBS\\LIST.ARE",
                    "No drive or path supplied", "No drive or path supplied"},
        SettingCase{"a missing help file", "AscHelpFile", NoChange, "C:\\BBS\\NONE.ASC",
                    "File does not exist", "File does not exist"},
        SettingCase{"a directory is no help file", "AnsHelpFile", NoChange, "C:\\BBS",
                    "File does not exist", "File does not exist"},
        SettingCase{"a missing tag directory", "TagPath", NoChange, "C:\\NOWHERE",
                    "Path does not exist", "Path does not exist"},
        SettingCase{"a file is no tag directory", "TagPath", NoChange, "C:\\BBS\\HELP.ASC",
                    "Path does not exist", "Path does not exist"},
        SettingCase{"a switch takes Y or N only", "ScrollNoClear", NoChange, "X", "Answer Y or N",
                    ""},
        SettingCase{"an empty switch", "OnlySpecifiedA", NoChange, "", "Answer Y or N", ""},
        SettingCase{"a BBS type above 4", "BbsType", NoChange, "5", "Type 1 to 4", ""},
        SettingCase{"a BBS type of 0", "BbsType", NoChange, "0", "Type 1 to 4", ""},
        SettingCase{"a lone minus is no BBS type", "BbsType", NoChange, "-", "Type 1 to 4", ""},
        SettingCase{"an empty date format", "DateFormat", NoChange, "   ", "Date format is empty",
                    ""},
        SettingCase{"a colour above 255", "HeadersLowColor", NoChange, "256",
                    "Colour 0 to 255 or a name", ""},
        SettingCase{"a colour that is no number", "FileNameColor", NoChange, "x",
                    "Colour 0 to 255 or a name", ""},
        SettingCase{"a tag colour without a tag path", "TaggedFileCharColor", NoTagPath, "5",
                    "Only with a tag path", ""},
        SettingCase{"a path longer than the entry",
                    "CompiledFile",
                    NoChange,
                    Path68 + "X",
                    "Longer than 68 characters",
                    "",
                    {},
                    false},
        SettingCase{"a date format longer than 8",
                    "DateFormat",
                    NoChange,
                    "dd-mm-yyyy",
                    "Longer than 8 characters",
                    "",
                    {},
                    false},
        SettingCase{"a control character",
                    "CompiledFile",
                    NoChange,
                    "C:\\A\tB",
                    "Holds a character that cannot be typed",
                    "",
                    {},
                    false},

        // Accepted, and stored as the dialog stores them.
        SettingCase{"typed letters upper-cased", "CompiledFile", NoChange, "d:\\out\\new.cmp", "",
                    "", "D:\\OUT\\NEW.CMP"},
        SettingCase{"a drive is all a compiled file needs", "CompiledAreaFile", NoChange, "x:y", "",
                    "", "X:Y"},
        SettingCase{"blanks around dropped", "AscHelpFile", NoChange, "  C:\\BBS\\HELP.ASC  ", "",
                    "", "C:\\BBS\\HELP.ASC"},
        SettingCase{"an empty help file clears it", "AscHelpFile", NoChange, "", "", "", ""},
        SettingCase{"the tag path loses its backslash", "TagPath", NoChange, "c:\\bbs\\tag\\", "",
                    "", "C:\\BBS\\TAG"},
        SettingCase{"a root keeps its backslash", "TagPath", NoChange, "C:\\", "", "", "C:\\"},
        SettingCase{"an empty tag path", "TagPath", NoChange, "", "", "", ""},
        SettingCase{"a typed y", "TopRuler", NoChange, "y", "", "", "Y"},
        SettingCase{"a typed n", "ScrollNoClear", NoChange, "n", "", "", "N"},
        SettingCase{"a BBS type", "BbsType", NoChange, "4", "", "", "4"},
        SettingCase{"the date format keeps its case and is padded", "DateFormat", NoChange,
                    " d/M/y", "", "", "d/M/y   "},
        SettingCase{"a blinking colour", "HeadersLowColor", NoChange, "158", "", "", "158"},
        SettingCase{"a tag colour of 0 without a tag path", "TagOptionLetterColor", NoTagPath, "0",
                    "", "", "0"},
        SettingCase{"the stored value kept as it stands", "CompiledFile",
                    [](Bytes& b) { PutString(b, CompiledFile, "c:\\bbs\\list.cmp"); },
                    "c:\\bbs\\list.cmp", "", "", "c:\\bbs\\list.cmp"}),
    testsupport::CaseName<SettingCase>);

// Several values at once: the tag colours follow the tag path given with them.
using testsupport::ValueSet;

// Both colours start other than 0, so that clearing them, or leaving them alone after a refusal,
// shows in the block.
void TagColors(Bytes& b) {
  b[TagOptionLetterColor] = 30;
  b[TaggedFileCharColor] = 158;
}

class ListerValueSets : public ::testing::TestWithParam<ValueSet> {};

// A refused set names the setting at fault and its message, and has nullptr in place of the edit
// to the expected block.
TEST_P(ListerValueSets, AreAppliedAllOrNothing) {
  testsupport::ExpectValueSet<ListerRun>(lister::ListerSettings(), GetParam());
}

// The tag colours stand before the tag path in two sets, yet are judged by the path given with
// them: 31 is refused because the path becomes blank, and 30 is accepted although the stored path
// was empty. The last set shows that a stored flag of 7, which could not be given as a value, does
// not stop another setting from being changed.
INSTANTIATE_TEST_SUITE_P(
    Sets, ListerValueSets,
    ::testing::Values(ValueSet{"an emptied tag path makes the tag colours 0",
                               TagColors,
                               {{"TagPath", ""}},
                               nullptr,
                               "",
                               [](Bytes& b) {
                                 // Only the length byte changes; the old path's characters stay
                                 // behind it.
                                 b[TagPath] = 0;
                                 // Neither colour was given: emptying the path alone brings both
                                 // to 0, as it does in the dialog.
                                 b[TagOptionLetterColor] = 0;
                                 b[TaggedFileCharColor] = 0;
                               }},
                      ValueSet{"a tag colour given with the tag path emptied",
                               TagColors,
                               {{"TagOptionLetterColor", "31"}, {"TagPath", "  "}},
                               "TagOptionLetterColor",
                               "Only with a tag path",
                               nullptr},
                      ValueSet{"a tag path and its colours given together",
                               NoTagPath,
                               {{"TaggedFileCharColor", "30"}, {"TagPath", "C:\\BBS\\TAG\\"}},
                               nullptr,
                               "",
                               [](Bytes& b) {
                                 // The value given ends in a backslash, which is dropped before
                                 // storing.
                                 PutString(b, TagPath, "C:\\BBS\\TAG");
                                 b[TaggedFileCharColor] = 30;
                               }},
                      ValueSet{"a stored flag of 7 not given stays",
                               [](Bytes& b) { b[TopRuler] = 7; },
                               {{"ScrollNoClear", "n"}},
                               nullptr,
                               "",
                               [](Bytes& b) { b[ScrollNoClear] = 0; }}),
    testsupport::CaseName<ValueSet>);

// What the dialog leaves reads back as the same block: the defaults kept (a path in small
// letters among them), and every kind of answer changed, the tag path emptied.
TEST(ListerSettings, ReadBackAsTheBlockTheDialogLeft) {
  // The keys are 11 ENTERs for the BBS type and the ten questions, then two for each of 21
  // colours. The path in small letters would come back changed if reading back put it through the
  // upper-casing of typed text.
  testsupport::ExpectRoundTrip<ListerRun>(
      lister::ListerSettings(),
      [](ListerRun& run) { PutString(run.record, CompiledFile, "c:\\bbs\\list.cmp"); },
      KeepQuestions(11) + KeepColors(21));
  // The byte 19h empties the entry, here for the first help file and the tag path; the second help
  // file is empty already. Without a tag path the dialog skips the two tag colours, hence 19 picks
  // instead of 21. Each pick steps back one colour and turns blinking on.
  testsupport::ExpectRoundTrip<ListerRun>(
      lister::ListerSettings(), [](ListerRun&) {},
      Keys("4\r") + Keys("D:\\OUT\\NEW.CMP\r") + Keys("x:y\r") + Keys("\x19\r") + Keys("\r") +
          Keys("\x19\r") + Keys("n\ry\rn\ry\r") + Keys("d/m/y\r") + Repeat(Keys("P\ry\r"), 19));
}

}  // namespace
}  // namespace listertest
