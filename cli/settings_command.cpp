#include "cli/settings_command.h"

#include <cstdio>
#include <memory>

#include "cli/command_failure.h"
#include "settings/setting_forms.h"
#include "settings/settings_input.h"
#include "settings/settings_json.h"
#include "settings/target_block.h"

namespace cli {
namespace {

// Far more than any file of settings holds (a few kilobytes): a device or a wrong file given
// by mistake (/dev/zero, an archive) is refused instead of filling the memory.
constexpr size_t MaxSettingsFile = size_t{1} << 20;

// Reads the input to its end; says what is wrong, or nothing.
std::string ReadAll(const TextInput& in, std::string& content) {
  char buffer[16384];
  for (;;) {
    bool failed = false;
    const size_t got = in.Read(buffer, sizeof buffer, failed);
    content.append(buffer, got);
    if (content.size() > MaxSettingsFile) return "larger than any file of settings (1 MiB)";
    if (failed) return "cannot be read";
    if (got < sizeof buffer) return "";
  }
}

// The whole of a file to apply; "-" is standard input. A file that cannot be read to its end
// or a standard input that is closed (<&-) is no empty list of changes: it is refused, or a
// script would take a read that failed for a success. Says what is wrong, or nothing.
std::string ReadSource(const std::string& name, const TextInput& in, std::string& content) {
  if (name == "-") return ReadAll(in, content);
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) return "cannot be read";
  return ReadAll(TextInput::Of(file.get()), content);
}

// A value or a file of values the command refuses, in its own words.
failure::Fault Refusal(std::string words, std::string subject = {}) {
  failure::Fault fault;
  fault.kind = failure::Kind::Refused;
  fault.cause = std::move(words);
  fault.subject = std::move(subject);
  return fault;
}

// A file of values that could not be read to its end: the file, then what is wrong.
failure::Fault NotRead(const std::string& name, std::string wrong) {
  failure::Fault fault;
  fault.call = failure::HostCall::Read;
  if (name == "-") {
    fault.cause = "standard input: " + wrong;
  } else {
    fault.hostPath = name;
    fault.cause = std::move(wrong);
  }
  return fault;
}

// Every value the command line gives, in its order; the refusal of the first that is wrong.
failure::Status GatherValues(const settings::InstallerTable& table, const CommandLine& line,
                             const SettingsStreams& io,
                             std::vector<settings::SettingValue>& values) {
  for (const ChangeSource& source : line.changes) {
    std::string error;
    if (source.kind == ChangeSource::Assignment) {
      if (!ReadAssignment(table.settings, source.text, values, error)) return Refusal(error);
      continue;
    }
    std::string content;
    if (const std::string wrong = ReadSource(source.text, io.in, content); !wrong.empty()) {
      return NotRead(source.text, wrong);
    }
    if (!ReadSettingsFile(table.settings, source.text == "-" ? "<stdin>" : source.text, content,
                          values, error)) {
      return Refusal(error);
    }
  }
  return {};
}

failure::Status Show(const settings::InstallerTable& table, const CommandLine& line, dos::Dos& dos,
                     const SettingsStreams& io) {
  // --get: the named settings, checked before the target is opened; --show: all of them.
  std::vector<const settings::Setting*> chosen;
  for (const std::string& name : line.names) {
    const settings::Setting* setting = FindSetting(table.settings, name);
    if (!setting) return Refusal(UnknownSettingMessage(table.settings, name));
    chosen.push_back(setting);
  }
  patch::PatchFile file(dos);
  settings::TargetBlock block;
  if (failure::Status loaded = LoadTargetBlock(
          table, dos, {.named = line.target, .access = dos::Access::ReadOnly}, file, block);
      !loaded) {
    return loaded;
  }
  (void)file.ClosePatchFile();  // only read: nothing to lose when closing fails

  TextOutput out = io.out;
  if (line.action == CommandLine::Get) {
    if (line.json) {
      out << ChosenSettingsJson(chosen, block.record);
    } else {
      for (const settings::Setting* setting : chosen)
        out << SettingShown(*setting, block.record) << '\n';
    }
  } else if (line.json) {
    out << SettingsJson(table.settings, block.record);
  } else {
    for (const settings::Setting& setting : table.settings) {
      out << setting.name << " = " << SettingShown(setting, block.record) << '\n';
    }
  }
  if (!out.Flush()) return NotWritten("cannot write the settings");
  return {};
}

failure::Status Change(const settings::InstallerTable& table, const CommandLine& line,
                       dos::Dos& dos, const SettingsStreams& io) {
  std::vector<settings::SettingValue> given;
  if (failure::Status gathered = GatherValues(table, line, io, given); !gathered) return gathered;

  patch::PatchFile file(dos);
  settings::TargetBlock block;
  if (failure::Status loaded = LoadTargetBlock(table, dos, {.named = line.target}, file, block);
      !loaded) {
    return loaded;
  }

  // Each value as the DOS text its check takes; of a setting given twice, the apply takes
  // the last.
  std::vector<settings::SettingValue> values;
  for (const settings::SettingValue& value : given) {
    const auto text = SettingFromShown(*value.setting, block.record, value.text);
    if (!text) {
      return Refusal("A character that code page 437 lacks", std::string(value.setting->name));
    }
    values.push_back({value.setting, *text});
  }

  std::vector<uint8_t> record = block.record;
  if (const failure::Status applied = ApplySettings(table.settings, dos, record, values);
      !applied) {
    return applied;
  }
  // Nothing to change: the executable is left as it was, its stamp too.
  if (record == block.record) {
    (void)file.ClosePatchFile();  // only read: nothing to lose when closing fails
    return {};
  }
  return StoreTargetBlock(table, file, block.offset, record, io.holdSignals);
}

}  // namespace

failure::Status RunSettingsCommand(const settings::InstallerTable& table, const CommandLine& line,
                                   dos::Dos& dos, const SettingsStreams& streams) {
  if (line.action == CommandLine::Show || line.action == CommandLine::Get) {
    return Show(table, line, dos, streams);
  }
  return Change(table, line, dos, streams);
}

}  // namespace cli
