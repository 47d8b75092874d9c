#include "compiler/compiler_questions.h"

#include <string>

#include "shell/dos_path.h"
#include "shell/question.h"

namespace compiler {
namespace {

using shell::PathMaxLength;
using shell::PathWidth;

constexpr uint8_t RemoteAccess1 = 3;
// What ZOK finds in the alternate path when the BBS has none: a name no directory can have.
constexpr std::string_view NoAlternatePath = "$$$$$$$$.$$$";
constexpr size_t AlternatePathCapacity = decltype(CompilerConfig::AlternateFilesPath)::capacity;

// The area file is read by ZOK, so it must be there (a directory is no file).
constexpr shell::PathRule AreaFileRule{.driveRequired = true,
                                       .accepts = shell::FileExists,
                                       .refusal = "File not found",
                                       .stored = nullptr};

// ZOK joins file names straight onto the alternate path, so it is kept with its backslash.
std::string WithBackslash(std::string_view answer) {
  std::string path(answer);
  if (path.back() != '\\' && path.back() != ':') path += '\\';
  return path;
}

// The directory is tested without its trailing backslash, as DOS wants it. One whose stored
// form would not fit the field is refused like a missing one: cut short it would lose the
// backslash ZOK relies on, or name some other directory. (DOS itself knows no directory name
// longer than 66 characters, so any real one fits with the backslash.)
bool AlternateDirectoryExists(dos::Dos& dos, std::string_view answer) {
  return WithBackslash(answer).size() <= AlternatePathCapacity &&
         shell::DirectoryExists(dos, shell::StripTrailingBackslash(answer));
}

constexpr shell::PathRule AlternatePathRule{.driveRequired = true,
                                            .accepts = AlternateDirectoryExists,
                                            .refusal = "Path not found",
                                            .stored = WithBackslash};

// ZOK writes the compiled files itself: a drive is all they need.
constexpr shell::PathRule CompiledFileRule{
    .driveRequired = true, .accepts = nullptr, .refusal = {}, .stored = nullptr};

struct PathQuestion {
  shell::QuestionRow row;
  const shell::PathRule& rule;
};

enum PathQuestionIndex { AreaFileQuestion, AlternatePathQuestion, CompiledFileQuestion,
                         CompiledAreaFileQuestion };

const PathQuestion PathQuestions[] = {
    {{"Drive, path and name for area-file to use        : ", 2, PathMaxLength, PathWidth},
     AreaFileRule},
    {{"Drive, path to alternate FILES.x files (CD-ROM)  : ", 1, PathMaxLength, PathWidth},
     AlternatePathRule},
    {{"Drive, path and name for compiled file      (CMP): ", 1, PathMaxLength, PathWidth},
     CompiledFileRule},
    {{"Drive, path and name for compiled area-file (ARE): ", 1, PathMaxLength, PathWidth},
     CompiledFileRule},
};

constexpr shell::QuestionRow ShortMomentQuestion{
    "Use original files only a short moment    [Y/N]  : ", 2, shell::YesNoLength,
    shell::YesNoLength};

template <size_t Capacity>
void AskPathField(shell::Run& run, PathQuestionIndex index, shell::ShortString<Capacity>& field,
                  std::string_view startValue) {
  const PathQuestion& question = PathQuestions[index];
  field.Set(shell::AskPath(run, question.row, question.rule, startValue));
}

// The file each BBS keeps its areas in, offered when none is stored.
std::string_view DefaultAreaFile(uint8_t bbsType) {
  switch (bbsType) {
    case 1:
    case 4:
      return "FLSEARCH.CTL";
    case 2:
    case 3:
      return "FILES.RA";
    default:
      return {};
  }
}

void AskAreaFile(shell::Run& run, CompilerConfig& config) {
  std::string start = config.AreaFile.Get();
  if (start.empty()) start = DefaultAreaFile(config.BbsType);
  AskPathField(run, AreaFileQuestion, config.AreaFile, start);
}

// Only Remote Access 1.xx keeps FILES.x files apart (on a CD-ROM); for the others nothing is
// asked and nothing shown.
void AskAlternateFilesPath(shell::Run& run, CompilerConfig& config) {
  if (config.BbsType != RemoteAccess1) {
    config.AlternateFilesPath.Set(NoAlternatePath);
    return;
  }
  AskPathField(run, AlternatePathQuestion, config.AlternateFilesPath,
               config.AlternateFilesPath.Get());
}

}  // namespace

void AskCompilerQuestions(shell::Run& run, CompilerConfig& config) {
  AskAreaFile(run, config);
  AskAlternateFilesPath(run, config);
  AskPathField(run, CompiledFileQuestion, config.CompiledFile, config.CompiledFile.Get());
  AskPathField(run, CompiledAreaFileQuestion, config.CompiledAreaFile,
               config.CompiledAreaFile.Get());
  config.ShortMoment = shell::AskYesNo(run, ShortMomentQuestion, config.ShortMoment);
}

}  // namespace compiler
