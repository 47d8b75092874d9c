#include "cli/settings_command.h"

#include <cstdio>
#include <memory>

#include "platform/cp437/codepage.h"
#include "settings/setting_forms.h"
#include "settings/settings_input.h"
#include "settings/settings_json.h"
#include "settings/target_block.h"
#include "settings/target_failure.h"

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

using failure::Failure;
using failure::Outside;
using failure::Say;

Failure Refusal(failure::Line line) { return {failure::ExitFailure, {std::move(line)}}; }

// A fault of the target's load or store: one line, the detail or else the dialog's message,
// and the code its kind ends the program with (17, 18: the new settings are in the file).
Failure TargetTold(const settings::InstallerTable& table, const failure::Fault& fault) {
  const failure::Line detail = TargetDetail(table, fault);
  return {failure::ExitCodeOf(fault.kind),
          {detail.Empty() ? Say(TargetMessage(table, fault)) : detail}};
}

// Every value the command line gives, in its order; the refusal of the first that is wrong.
std::optional<Failure> GatherValues(const settings::InstallerTable& table, const CommandLine& line,
                                    const SettingsStreams& io,
                                    std::vector<settings::SettingValue>& values) {
  for (const ChangeSource& source : line.changes) {
    std::string error;
    if (source.kind == ChangeSource::Assignment) {
      if (!ReadAssignment(table.settings, source.text, values, error)) return Refusal(Say(error));
      continue;
    }
    std::string content;
    if (const std::string wrong = ReadSource(source.text, io.in, content); !wrong.empty()) {
      if (source.text == "-") return Refusal(Say("standard input: ", wrong));
      return Refusal(Say(Outside{source.text}, ": ", wrong));
    }
    if (!ReadSettingsFile(table.settings, source.text == "-" ? "<stdin>" : source.text, content,
                          values, error)) {
      return Refusal(Say(error));
    }
  }
  return std::nullopt;
}

std::optional<Failure> Show(const settings::InstallerTable& table, const CommandLine& line,
                            dos::Dos& dos, const SettingsStreams& io) {
  // --get: the named settings, checked before the target is opened; --show: all of them.
  std::vector<const settings::Setting*> chosen;
  for (const std::string& name : line.names) {
    const settings::Setting* setting = FindSetting(table.settings, name);
    if (!setting) return Refusal(Say(UnknownSettingMessage(table.settings, name)));
    chosen.push_back(setting);
  }
  patch::PatchFile file(dos);
  settings::TargetBlock block;
  if (failure::Status loaded = LoadTargetBlock(
          table, dos, {.named = line.target, .access = dos::Access::ReadOnly}, file, block);
      !loaded) {
    return TargetTold(table, loaded.fault());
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
  if (!out.Flush()) return Refusal(Say("cannot write the settings"));
  return std::nullopt;
}

// "TagPath: Path does not exist", and where the name that is not there has a component the
// host holds under a long name, the short name DOS gives it: the sysop typed what the host
// shows, not what DOS sees. A folder the host could not read is no missing one: the host's
// word, not the question's.
failure::Line RefusalLine(const failure::Fault& refused, const dos::Dos& dos) {
  if (!settings::RefusedByRule(refused)) {
    return Say(refused.subject, ": ", refused.cause, " (reading ", Outside{refused.hostPath}, ")");
  }
  failure::Line line = Say(refused.subject, ": ", refused.cause);
  if (refused.kind != failure::Kind::NotFound) return line;
  const auto seen = dos.ShortNameHint(refused.dosName);
  if (!seen) return line;
  return line.Add(Say(" (DOS sees \"", Outside{seen->hostName}, "\" in ",
                      Outside{cp437::ToUtf8(seen->folder)}, " as ",
                      Outside{cp437::ToUtf8(seen->dosName)}, ")"));
}

std::optional<Failure> Change(const settings::InstallerTable& table, const CommandLine& line,
                              dos::Dos& dos, const SettingsStreams& io) {
  std::vector<settings::SettingValue> given;
  if (auto refused = GatherValues(table, line, io, given)) return refused;

  patch::PatchFile file(dos);
  settings::TargetBlock block;
  if (failure::Status loaded = LoadTargetBlock(table, dos, {.named = line.target}, file, block);
      !loaded) {
    return TargetTold(table, loaded.fault());
  }

  // Each value as the DOS text its check takes; of a setting given twice, the apply takes
  // the last.
  std::vector<settings::SettingValue> values;
  for (const settings::SettingValue& value : given) {
    const auto text = SettingFromShown(*value.setting, block.record, value.text);
    if (!text) return Refusal(Say(value.setting->name, ": A character that code page 437 lacks"));
    values.push_back({value.setting, *text});
  }

  std::vector<uint8_t> record = block.record;
  if (const failure::Status applied = ApplySettings(table.settings, dos, record, values);
      !applied) {
    return Refusal(RefusalLine(applied.fault(), dos));
  }
  // Nothing to change: the executable is left as it was, its stamp too.
  if (record == block.record) {
    (void)file.ClosePatchFile();  // only read: nothing to lose when closing fails
    return std::nullopt;
  }
  if (failure::Status stored = StoreTargetBlock(table, file, block.offset, record, io.holdSignals);
      !stored) {
    return TargetTold(table, stored.fault());
  }
  return std::nullopt;
}

}  // namespace

std::optional<failure::Failure> RunSettingsCommand(const settings::InstallerTable& table,
                                                   const CommandLine& line, dos::Dos& dos,
                                                   const SettingsStreams& streams) {
  if (line.action == CommandLine::Show || line.action == CommandLine::Get) {
    return Show(table, line, dos, streams);
  }
  return Change(table, line, dos, streams);
}

}  // namespace cli
