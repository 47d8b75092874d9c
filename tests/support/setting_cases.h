// One value given for one setting, judged twice: without a screen by the settings table (as
// the command line does), and by the dialog, typed at that setting's question of a whole run
// with ENTER everywhere else. Both must agree: the same refusal (the dialog's message where
// it shows one), or the same bytes stored.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/setting.h"
#include "tests/support/case_name.h"
#include "tests/support/dos_machine.h"
#include "tests/support/installer_run.h"

namespace testsupport {

struct SettingCase {
  const char* what;
  const char* name;                     // the setting
  std::function<void(Bytes&)> prepare;  // the block before, beyond the run's own answers
  std::string value;                    // as given, and as typed at the question
  // Refused: the message the command line gives. Accepted: empty.
  std::string refusal;
  // What the dialog shows for the refusal; empty when it refuses silently.
  std::string shown;
  // The field's text afterwards, as SettingText gives it (accepted cases).
  std::optional<std::string> stored{};
  bool typeable = true;  // false: the entry could not take these keys (too long, control)
};

inline void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.what; }

// The keys that take a setting's question: ENTER at each one asked before (two at a colour:
// its pick and its Blink answer), the value typed (Ctrl-Y clears for an empty one), ENTER;
// after a refusal Ctrl-R and ENTER take the stored value again; ENTER on every one asked
// after, as the record then stands. The stored value itself is ENTER on the offered one.
inline Script KeysForSetting(settings::SettingsTable table, const Bytes& before, const Bytes& after,
                             const settings::Setting& target, const std::string& value,
                             bool refused) {
  const auto keep = [](const settings::Setting& s) {
    return Keys(s.kind == settings::SettingKind::Color ? "\r\r" : "\r");
  };
  Script keys;
  bool reached = false;
  for (const settings::Setting& setting : table) {
    if (&setting == &target) {
      reached = true;
      if (value == settings::SettingText(target, before)) {
        keys = keys + Keys("\r");  // the offered value, confirmed
      } else {
        keys = keys + (value.empty() ? Script{textkit::Char(0x19)} : Keys(value)) + Keys("\r");
      }
      if (refused) keys = keys + Script{textkit::Char(0x12)} + Keys("\r");
      continue;
    }
    if (settings::SettingAsked(setting, reached ? after : before)) keys = keys + keep(setting);
  }
  return keys;
}

template <typename RunType>
void ExpectSettingCase(settings::SettingsTable table, const SettingCase& c) {
  const settings::Setting* setting = settings::FindSetting(table, c.name);
  ASSERT_NE(setting, nullptr) << c.name;

  // Without a screen.
  RunType cli;
  c.prepare(cli.record);
  const Bytes before = cli.record;
  auto dos = StartDos(cli.session.MakeSetup());
  const failure::Status verdict = settings::CheckSetting(*setting, *dos, before, c.value);
  EXPECT_EQ(verdict.ok(), c.refusal.empty());
  EXPECT_EQ(verdict ? std::string() : verdict.fault().cause, c.refusal);
  Bytes after = before;
  const std::vector<settings::SettingValue> values{{setting, c.value}};
  const failure::Status refusal = settings::ApplySettings(table, *dos, after, values);
  EXPECT_EQ(!refusal, !c.refusal.empty());
  if (!refusal) {
    EXPECT_EQ(refusal.fault().subject, c.name);
    EXPECT_EQ(refusal.fault().cause, c.refusal);
    EXPECT_TRUE(after == before) << "a refused value changed the record";
    settings::DeriveSkipped(table, after);  // what the dialog leaves with ENTER everywhere
  } else if (c.stored) {
    EXPECT_EQ(settings::SettingText(*setting, after), *c.stored);
  }
  // A colour is picked, not typed; a setting the record does not ask for is not asked.
  if (!c.typeable || setting->kind == settings::SettingKind::Color ||
      !settings::SettingAsked(*setting, before)) {
    return;
  }

  // The dialog, typed.
  const std::vector<std::string> messages =
      c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown};
  ExpectAnswersStored<RunType>(
      [&c](RunType& run) { c.prepare(run.record); },
      KeysForSetting(table, before, after, *setting, c.value, !c.refusal.empty()),
      [&after](Bytes& expected) { expected = after; }, messages);
}

// Every setting of a block that a dialog run left, given back as the text it reads as, leaves
// that block as it was.
template <typename RunType>
void ExpectRoundTrip(settings::SettingsTable table, const std::function<void(RunType&)>& prepare,
                     const Script& keys) {
  RunType run;
  prepare(run);
  run.Type(keys);
  ASSERT_EQ(run.Run(), 0);
  ASSERT_EQ(run.session.kit.KeysLeft(), 0u);
  const Bytes left = run.StoredRecord();
  std::vector<settings::SettingValue> values;
  for (const settings::Setting& setting : table) {
    values.push_back({&setting, settings::SettingText(setting, left)});
  }
  Bytes record = left;
  const failure::Status refusal = settings::ApplySettings(table, *run.session.dos, record, values);
  ASSERT_TRUE(refusal.ok()) << refusal.fault().subject << ": " << refusal.fault().cause;
  EXPECT_TRUE(record == left) << "the block changed on its way back";
}

// Several values given at once, by name, on the block the run starts with.
struct ValueSet {
  const char* what;
  std::function<void(Bytes&)> prepare;
  std::vector<std::pair<const char*, std::string>> values;
  const char* refusedName;  // null: accepted
  std::string message;
  std::function<void(Bytes&)> expect;  // the block afterwards, when accepted
};
inline void PrintTo(const ValueSet& c, std::ostream* os) { *os << c.what; }

// Accepted, the block becomes what expect makes of it; refused, it stays as it was.
template <typename RunType>
void ExpectValueSet(settings::SettingsTable table, const ValueSet& c) {
  RunType run;
  c.prepare(run.record);
  auto dos = StartDos(run.session.MakeSetup());
  std::vector<settings::SettingValue> values;
  for (const auto& [name, text] : c.values) {
    values.push_back({settings::FindSetting(table, name), text});
  }
  Bytes record = run.record;
  const failure::Status refusal = settings::ApplySettings(table, *dos, record, values);
  if (c.refusedName != nullptr) {
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.fault().subject, c.refusedName);
    EXPECT_EQ(refusal.fault().cause, c.message);
    EXPECT_TRUE(record == run.record) << "a refused set changed the block";
    return;
  }
  ASSERT_TRUE(refusal.ok()) << refusal.fault().subject << ": " << refusal.fault().cause;
  Bytes expected = run.record;
  c.expect(expected);
  EXPECT_TRUE(record == expected);
}

}  // namespace testsupport
