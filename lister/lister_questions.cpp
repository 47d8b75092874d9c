#include "lister/lister_questions.h"

#include <string>

#include "shell/dos_path.h"
#include "shell/entry_field.h"
#include "shell/question.h"

namespace lister {
namespace {

using shell::PathMaxLength;
using shell::PathWidth;
using shell::YesNoLength;

// The compiled files need a drive and nothing more: the lister makes them itself.
constexpr shell::PathRule CompiledFileRule{
    .driveRequired = true, .accepts = nullptr, .refusal = {}, .stored = nullptr};

// A help file is optional; one that is named must be there (a directory is no file).
constexpr shell::PathRule HelpFileRule{.driveRequired = false,
                                       .accepts = shell::FileExists,
                                       .refusal = "File does not exist",
                                       .stored = nullptr};

// The tag path is kept without its trailing backslash. One that would not fit the field is
// refused like a missing one: cut short it would name some other directory.
bool TagDirectoryExists(dos::Dos& dos, std::string_view answer) {
  const std::string path = shell::StripTrailingBackslash(answer);
  return path.size() <= decltype(ListerConfig::TagPath)::capacity &&
         shell::DirectoryExists(dos, path);
}

std::string TagPathStored(std::string_view answer) {
  return shell::StripTrailingBackslash(answer);
}

constexpr shell::PathRule TagPathRule{.driveRequired = false,
                                      .accepts = TagDirectoryExists,
                                      .refusal = "Path does not exist",
                                      .stored = TagPathStored};

struct FileQuestion {
  shell::QuestionRow row;
  const shell::PathRule& rule;
  shell::ShortString<79> ListerConfig::*field;
};

const FileQuestion FileQuestions[] = {
    {{"Drive, path and name for compiled file      (CMP): ", 2, PathMaxLength, PathWidth},
     CompiledFileRule, &ListerConfig::CompiledFile},
    {{"Drive, path and name for compiled area-file (ARE): ", 1, PathMaxLength, PathWidth},
     CompiledFileRule, &ListerConfig::CompiledAreaFile},
    {{"Drive, path and name for ASC help-file or EMPTY  : ", 2, PathMaxLength, PathWidth},
     HelpFileRule, &ListerConfig::AscHelpFile},
    {{"Drive, path and name for ANS help-file or EMPTY  : ", 1, PathMaxLength, PathWidth},
     HelpFileRule, &ListerConfig::AnsHelpFile},
};

constexpr shell::QuestionRow TagPathQuestion{
    "Drive and path to location of tag-file or EMPTY  : ", 2, PathMaxLength, PathWidth};

struct SwitchQuestion {
  shell::QuestionRow row;
  uint8_t ListerConfig::*flag;
};

const SwitchQuestion SwitchQuestions[] = {
    {{"Do you want scrolling and no clear-screen [Y/N]  : ", 2, YesNoLength, YesNoLength},
     &ListerConfig::ScrollNoClear},
    {{"Do you want a top-ruler (start of list)   [Y/N]  : ", 2, YesNoLength, YesNoLength},
     &ListerConfig::TopRuler},
    {{"Do you want a bottom-ruler (end of list)  [Y/N]  : ", 1, YesNoLength, YesNoLength},
     &ListerConfig::BottomRuler},
    {{"Only use specified /A for search and new  [Y/N]  : ", 1, YesNoLength, YesNoLength},
     &ListerConfig::OnlySpecifiedA},
};

constexpr size_t DateFormatLength = decltype(ListerConfig::DateFormat)::capacity;
constexpr shell::QuestionRow DateFormatQuestion{
    "Date format to use (use d/D/m/M/y/Y and sep.char): ", 2, DateFormatLength,
    DateFormatLength};

// The letters of a date format differ by case (m is not M), so this one entry keeps what is
// typed; the colour picker switches upper case on again.
void AskDateFormat(shell::Run& run, ListerConfig& config) {
  run.entry.EntryOptionsOff(shell::UpperCaseInput);
  const std::string stored = config.DateFormat.Get();
  std::string format = shell::AskQuestion(
      run, DateFormatQuestion, [&stored](std::string& value) { value = stored; },
      [](const std::string& answer) -> shell::Verdict { return {!answer.empty(), {}}; });
  format.resize(DateFormatLength, ' ');
  config.DateFormat.Set(format);
}

}  // namespace

void AskListerQuestions(shell::Run& run, ListerConfig& config) {
  for (const FileQuestion& question : FileQuestions) {
    auto& field = config.*question.field;
    field.Set(shell::AskPath(run, question.row, question.rule, field.Get()));
  }
  config.TagPath.Set(shell::AskPath(run, TagPathQuestion, TagPathRule, config.TagPath.Get()));
  for (const SwitchQuestion& question : SwitchQuestions) {
    config.*question.flag = shell::AskYesNo(run, question.row, config.*question.flag);
  }
  AskDateFormat(run, config);
}

}  // namespace lister
