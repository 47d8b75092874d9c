/*
 * Lays out at compile time the table from which the lister's record is asked, checked and stored.
 * Apart from the ready-made BBS type entry, each one ties a name to an offset and a size taken
 * from ListerConfig, with a prompt and, for paths, a rule. The functions in a path rule run later,
 * on the operator's answer, while the colour entries share one helper that can make an entry
 * depend on the tag path. The order of the entries matters, since the tag colours look at a path
 * that an earlier entry sets.
 */
#include "lister/lister_settings.h"

#include <cstddef>

#include "lister/lister_config.h"
#include "settings/bbs_type.h"
#include "settings/dos_path.h"

namespace lister {
namespace {

using settings::Setting;
using settings::SettingKind;

// Takes the size from the field's own type, so it is written once, in ListerConfig. It counts
// characters without the length byte: TagPath gives 67 but fills 68 bytes of the record, 364 to
// 431.
template <class Field>
constexpr uint8_t CapacityOf = static_cast<uint8_t>(Field::capacity);

// The compiled files need a drive and nothing more: the lister makes them itself.
constexpr settings::PathRule CompiledFileRule{
    .driveRequired = true, .accepts = nullptr, .refusal = {}, .stored = nullptr};

// A help file is optional; one that is named must be there (a directory is no file).
constexpr settings::PathRule HelpFileRule{.driveRequired = false,
                                          .accepts = settings::FileExists,
                                          .refusal = "File does not exist",
                                          .stored = nullptr};

// 67 characters, used both by the check below and by the TagPath entry, so the two limits cannot
// drift apart.
constexpr uint8_t TagPathCapacity = CapacityOf<decltype(ListerConfig::TagPath)>;

// The tag path is kept without its trailing backslash. One that would not fit the field is
// refused like a missing one: cut short it would name some other directory.
failure::Result<bool> TagDirectoryExists(dos::Dos& dos, std::string_view answer) {
  // Stripped before it is measured, because the stripped form is what gets stored: 68 characters
  // ending in a backslash come down to 67 and fit, while 68 without one are refused.
  const std::string path = settings::StripTrailingBackslash(answer);
  // An answer of false, not a failure, so the operator sees the rule's ordinary refusal; the disk
  // is not asked about a path that could not be stored.
  if (path.size() > TagPathCapacity) return false;
  return settings::DirectoryExists(dos, path);
}

// Gives the form of an accepted answer that goes into the record.
std::string TagPathStored(std::string_view answer) {
  // Must stay the same stripping as in TagDirectoryExists. If the two differed, the stored path
  // could be longer than the one measured, or name a directory that was not checked.
  return settings::StripTrailingBackslash(answer);
}

// The drive may be left out here, unlike in the rule for the compiled files.
constexpr settings::PathRule TagPathRule{.driveRequired = false,
                                         .accepts = TagDirectoryExists,
                                         .refusal = "Path does not exist",
                                         .stored = TagPathStored};

// 79, read from CompiledFile but used for all four file names. The other three fields have the
// same type; one given another size would need a constant of its own.
constexpr uint8_t StringCapacity = CapacityOf<decltype(ListerConfig::CompiledFile)>;
// 8, which serves as the field's capacity and as the length and width of its entry, so no more can
// be typed than the record holds.
constexpr uint8_t DateFormatCapacity = CapacityOf<decltype(ListerConfig::DateFormat)>;

// The tag colours mean nothing without tagging: without a tag path they are 0.
bool Tagging(settings::ConstRecord record) { return record[offsetof(ListerConfig, TagPath)] != 0; }

// A colour is asked by the picker under its 27-character name; the picker lays out its own
// lines, so the row holds the name only.
constexpr Setting ColorSetting(std::string_view name, size_t offset, std::string_view asked,
                               bool needsTagPath = false) {
  // The offset needs 16 bits, as the colours lie at 343 to 363. The capacity is the one attribute
  // byte, blink bit included. AskColorSetting passes the prompt to PickColor, which pads it to 49
  // columns and cuts anything longer.
  Setting setting{.name = name,
                  .kind = SettingKind::Color,
                  .offset = static_cast<uint16_t>(offset),
                  .capacity = 1,
                  .question = {asked, 0, 0, 0}};
  // Set for the two tag colours only; the other 19 keep the defaults of these members. Tagging
  // tests the length byte of TagPath at offset 364, so a path of any length but 0 counts. This is
  // why the TagPath entry has to stand before these colours in the table. The skipped value 0
  // keeps the record's rule that TagOptionLetterColor is 0 when there is no tag path.
  if (needsTagPath) {
    setting.asked = Tagging;
    setting.skippedValue = "0";
    setting.notAskedMessage = "Only with a tag path";
  }
  // For NewFilesColor, for example, the result has offset 359, capacity 1 and no condition.
  return setting;
}

// In the dialog's order. The colours follow their asking order: the lister shows new files
// before error messages and area separators, so they are asked in that order, not in the
// order of the record.
constexpr Setting Settings[] = {
    settings::BbsTypeSetting,
    settings::PathSetting("CompiledFile", offsetof(ListerConfig, CompiledFile), StringCapacity,
                          "Drive, path and name for compiled file      (CMP): ", 2,
                          CompiledFileRule),
    settings::PathSetting("CompiledAreaFile", offsetof(ListerConfig, CompiledAreaFile),
                          StringCapacity, "Drive, path and name for compiled area-file (ARE): ", 1,
                          CompiledFileRule),
    settings::PathSetting("AscHelpFile", offsetof(ListerConfig, AscHelpFile), StringCapacity,
                          "Drive, path and name for ASC help-file or EMPTY  : ", 2, HelpFileRule),
    settings::PathSetting("AnsHelpFile", offsetof(ListerConfig, AnsHelpFile), StringCapacity,
                          "Drive, path and name for ANS help-file or EMPTY  : ", 1, HelpFileRule),
    settings::PathSetting("TagPath", offsetof(ListerConfig, TagPath), TagPathCapacity,
                          "Drive and path to location of tag-file or EMPTY  : ", 2, TagPathRule),
    settings::YesNoSetting("ScrollNoClear", offsetof(ListerConfig, ScrollNoClear),
                           "Do you want scrolling and no clear-screen [Y/N]  : ", 2),
    settings::YesNoSetting("TopRuler", offsetof(ListerConfig, TopRuler),
                           "Do you want a top-ruler (start of list)   [Y/N]  : ", 2),
    settings::YesNoSetting("BottomRuler", offsetof(ListerConfig, BottomRuler),
                           "Do you want a bottom-ruler (end of list)  [Y/N]  : ", 1),
    settings::YesNoSetting("OnlySpecifiedA", offsetof(ListerConfig, OnlySpecifiedA),
                           "Only use specified /A for search and new  [Y/N]  : ", 1),
    Setting{.name = "DateFormat",
            .kind = SettingKind::DateFormat,
            .offset = offsetof(ListerConfig, DateFormat),
            .capacity = DateFormatCapacity,
            .question = {.prompt = "Date format to use (use d/D/m/M/y/Y and sep.char): ",
                         .firstAdvance = 2,
                         .maxLength = DateFormatCapacity,
                         .width = DateFormatCapacity,
                         .input = settings::QuestionInput::AsTyped}},
    ColorSetting("HeadersLowColor", offsetof(ListerConfig, HeadersLowColor),
                 "Color for headers    ( low)"),
    ColorSetting("HeadersHighColor", offsetof(ListerConfig, HeadersHighColor),
                 "Color for headers    (high)"),
    ColorSetting("Header1Color", offsetof(ListerConfig, Header1Color),
                 "Color for header-1         "),
    ColorSetting("Header2Color", offsetof(ListerConfig, Header2Color),
                 "Color for header-2         "),
    ColorSetting("Header3Color", offsetof(ListerConfig, Header3Color),
                 "Color for header-3         "),
    ColorSetting("Header4Color", offsetof(ListerConfig, Header4Color),
                 "Color for header-4         "),
    ColorSetting("Header5Color", offsetof(ListerConfig, Header5Color),
                 "Color for header-5         "),
    ColorSetting("TopRulerColor", offsetof(ListerConfig, TopRulerColor),
                 "Color for top-ruler        "),
    ColorSetting("BottomRulerColor", offsetof(ListerConfig, BottomRulerColor),
                 "Color for bottom-ruler     "),
    ColorSetting("ArtWorkColor", offsetof(ListerConfig, ArtWorkColor),
                 "Color for art-work/comments"),
    ColorSetting("FileNameColor", offsetof(ListerConfig, FileNameColor),
                 "Color for filename         "),
    ColorSetting("FileSizeColor", offsetof(ListerConfig, FileSizeColor),
                 "Color for filesize         "),
    ColorSetting("FileDateColor", offsetof(ListerConfig, FileDateColor),
                 "Color for filedate         "),
    ColorSetting("FileCommentColor", offsetof(ListerConfig, FileCommentColor),
                 "Color for file-comment     "),
    ColorSetting("NewFilesColor", offsetof(ListerConfig, NewFilesColor),
                 "Color for new files        "),
    ColorSetting("ErrorMessageColor", offsetof(ListerConfig, ErrorMessageColor),
                 "Color for error messages   "),
    ColorSetting("AreaSeparatorColor", offsetof(ListerConfig, AreaSeparatorColor),
                 "Color for area-separators  "),
    ColorSetting("HelpLineLowColor", offsetof(ListerConfig, HelpLineLowColor),
                 "Color for help-line  ( low)"),
    ColorSetting("HelpLineHighColor", offsetof(ListerConfig, HelpLineHighColor),
                 "Color for help-line  (high)"),
    ColorSetting("TagOptionLetterColor", offsetof(ListerConfig, TagOptionLetterColor),
                 "Color for tag-option letter", true),
    ColorSetting("TaggedFileCharColor", offsetof(ListerConfig, TaggedFileCharColor),
                 "Color for tagged file char ", true),
};

}  // namespace

// Hands out 32 entries: the BBS type, the ten questions and 21 colours. Position in the table says
// nothing about place in the record: TagPath comes sixth but lies last, at 364, and NewFilesColor
// at 359 precedes ErrorMessageColor at 357. Code that reads or stores a value must go by the
// entry's offset. The Id field has no entry, so it cannot be changed through this table.
settings::SettingsTable ListerSettings() { return Settings; }

}  // namespace lister
