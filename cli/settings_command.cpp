#include "cli/settings_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>

#include "dialog/screen.h"  // the exit codes
#include "settings/setting_forms.h"
#include "settings/settings_input.h"
#include "settings/settings_json.h"
#include "settings/target_block.h"

namespace shell {
namespace {

// Far more than any file of settings holds (a few kilobytes): a device or a wrong file given
// by mistake (/dev/zero, an archive) is refused instead of filling the memory.
constexpr size_t MaxSettingsFile = size_t{1} << 20;

// Reads the stream to its end; says what is wrong, or nothing.
std::string ReadAll(std::istream& stream, std::string& content) {
  char buffer[16384];
  for (;;) {
    // A read that fails inside the stream (a directory, a failing disk) sets its bad bit.
    stream.read(buffer, sizeof buffer);
    content.append(buffer, static_cast<size_t>(stream.gcount()));
    if (content.size() > MaxSettingsFile) return "larger than any file of settings (1 MiB)";
    if (!stream) return stream.bad() ? "cannot be read" : "";
  }
}

// The whole of a file to apply; "-" is standard input. A file that cannot be read to its end
// or a standard input that is closed (<&-) is no empty list of changes: it is refused, or a
// script would take a read that failed for a success. Says what is wrong, or nothing.
std::string ReadSource(const std::string& name, std::istream& in, std::string& content) {
  if (name == "-") {
    const std::string wrong = ReadAll(in, content);
    // The standard input stream hides a failed read as its end; the C stream beneath it
    // keeps the error.
    if (wrong.empty() && &in == &std::cin && std::ferror(stdin)) return "cannot be read";
    return wrong;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) return "cannot be read";
  return ReadAll(file, content);
}

// Every value the command line gives, in its order; false after saying why on err.
bool GatherValues(const InstallerTable& table, const CommandLine& line, const SettingsStreams& io,
                  std::vector<SettingValue>& values) {
  std::string error;
  for (const ChangeSource& source : line.changes) {
    bool read = false;
    if (source.kind == ChangeSource::Assignment) {
      read = ReadAssignment(table.settings, source.text, values, error);
    } else {
      std::string content;
      if (const std::string wrong = ReadSource(source.text, io.in, content); !wrong.empty()) {
        error = (source.text == "-" ? std::string("standard input") : source.text) + ": " + wrong;
      } else {
        read = ReadSettingsFile(table.settings, source.text == "-" ? "<stdin>" : source.text,
                                content, values, error);
      }
    }
    if (!read) {
      io.err << table.commandName << ": " << error << '\n';
      return false;
    }
  }
  return true;
}

int Refuse(const InstallerTable& table, std::ostream& err, std::string_view message) {
  err << table.commandName << ": " << message << '\n';
  return ExitFailure;
}

// A failure of the target, as the dialog reports it: its message, then the host file and the
// cause on a line of their own.
int RefuseTarget(const InstallerTable& table, std::ostream& err, const patch::PatchFile& file,
                 std::string_view message) {
  Refuse(table, err, message);
  if (!file.FailureDetail().empty()) Refuse(table, err, file.FailureDetail());
  return ExitFailure;
}

int Show(const InstallerTable& table, const CommandLine& line, dos::Dos& dos,
         const SettingsStreams& io) {
  // --get: the named settings, checked before the target is opened; --show: all of them.
  std::vector<const Setting*> chosen;
  for (const std::string& name : line.names) {
    const Setting* setting = FindSetting(table.settings, name);
    if (!setting) return Refuse(table, io.err, UnknownSettingMessage(table.settings, name));
    chosen.push_back(setting);
  }
  patch::PatchFile file(dos);
  TargetBlock block;
  const std::string failure = LoadTargetBlock(
      table, dos, {.named = line.target, .access = dos::Access::ReadOnly}, file, block);
  if (!failure.empty()) return RefuseTarget(table, io.err, file, failure);
  file.ClosePatchFile();

  if (line.action == CommandLine::Get) {
    if (line.json) {
      io.out << ChosenSettingsJson(chosen, block.record);
    } else {
      for (const Setting* setting : chosen) io.out << SettingShown(*setting, block.record) << '\n';
    }
  } else if (line.json) {
    io.out << SettingsJson(table.settings, block.record);
  } else {
    for (const Setting& setting : table.settings) {
      io.out << setting.name << " = " << SettingShown(setting, block.record) << '\n';
    }
  }
  if (!io.out.flush()) return Refuse(table, io.err, "cannot write the settings");
  return ExitSuccess;
}

int Change(const InstallerTable& table, const CommandLine& line, dos::Dos& dos,
           const SettingsStreams& io) {
  std::vector<SettingValue> given;
  if (!GatherValues(table, line, io, given)) return ExitFailure;

  patch::PatchFile file(dos);
  TargetBlock block;
  const std::string failure = LoadTargetBlock(table, dos, {.named = line.target}, file, block);
  if (!failure.empty()) return RefuseTarget(table, io.err, file, failure);

  // Each value as the DOS text its check takes; of a setting given twice, the apply takes
  // the last.
  std::vector<SettingValue> values;
  for (const SettingValue& value : given) {
    const auto text = SettingFromShown(*value.setting, block.record, value.text);
    if (!text) {
      return Refuse(table, io.err,
                    std::string(value.setting->name) + ": A character that code page 437 lacks");
    }
    values.push_back({value.setting, *text});
  }

  std::vector<uint8_t> record = block.record;
  if (const auto refusal = ApplySettings(table.settings, dos, record, values)) {
    return Refuse(table, io.err, std::string(refusal->name) + ": " + refusal->message);
  }
  // Nothing to change: the executable is left as it was, its stamp too.
  if (record == block.record) {
    file.ClosePatchFile();
    return ExitSuccess;
  }
  const std::string storeFailure =
      StoreTargetBlock(table, file, block.offset, record, io.holdSignals);
  if (!storeFailure.empty()) return RefuseTarget(table, io.err, file, storeFailure);
  return ExitSuccess;
}

}  // namespace

int RunSettingsCommand(const InstallerTable& table, const CommandLine& line, dos::Dos& dos,
                       const SettingsStreams& streams) {
  if (line.action == CommandLine::Show || line.action == CommandLine::Get) {
    return Show(table, line, dos, streams);
  }
  return Change(table, line, dos, streams);
}

}  // namespace shell
