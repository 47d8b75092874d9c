// What a dialog run leaves, shown and applied back in either form, leaves the executable as
// it was: byte for byte, and in its stamp.
#include <gtest/gtest.h>

#include <functional>

#include "tests/command_line/command_fixture.h"
#include "tests/support/lister_run.h"

namespace commandtest {
namespace {

using testsupport::Keys;
using testsupport::Repeat;
using testsupport::Script;
using testsupport::operator+;

// A run of the compiler's installer with a complete set of stored answers, plus two values that
// its dialog has to put right. The answers go in first; written later, they could overwrite those
// two.
class CompilerRun : public testsupport::InstallerRun {
 public:
  CompilerRun() : InstallerRun(compiler::CompilerInstaller(), testsupport::ZokId) {
    PutCompilerAnswers(record);
    // What only the dialog's run makes sane: an old alternate path, a flag of neither 0 nor 1.
    PutString(record, testsupport::zok::AlternateFilesPath, "D:\\OLD\\");
    record[testsupport::zok::ShortMoment] = 7;
    testsupport::WriteText(session.Host('C', "BBS/FILES.RA"), "areas");
    testsupport::MakeDirs(session.Host('D', "CDROM/FILES"));
  }
};

// One dialog session: lister picks which installer runs, prepare adjusts its record or host
// folders before the start, and keys must answer exactly the questions asked.
struct DialogRun {
  const char* what;
  bool lister;
  std::function<void(testsupport::InstallerRun&)> prepare;
  Script keys;
};

// Defined ahead of the table because the rows copy it while the table is being initialised, and
// objects in one file are initialised in the order they are written.
const Script Enter = Keys("\r");

// The key counts follow the questions. Keeping everything takes 11 single answers and 21 pairs;
// with the tag path emptied there are still 11 single answers (5, the blank and 5), but only 19
// pairs.
const DialogRun DialogRuns[] = {
    {"every stored answer kept", true, [](testsupport::InstallerRun&) {},
     Repeat(Enter, 11) + Repeat(Keys("\r\r"), 21)},
    {"a new tag path, date format, flags and blinking colours", true,
     [](testsupport::InstallerRun& run) { testsupport::MakeDirs(run.session.Host('C', "TAGS")); },
     Keys("4\r\r\r\r\rc:\\tags\\\rn\ry\r\r\rd/m/y\r") + Keys("nn\ry\r") + Keys("p\r\r") +
         Repeat(Keys("\r\r"), 18) + Keys("t\ry\r")},
    {"the tag path emptied, so the tag colours are 0", true, [](testsupport::InstallerRun&) {},
     Repeat(Enter, 5) + Keys(" \r") + Repeat(Enter, 5) + Repeat(Keys("\r\r"), 19)},
    {"control bytes, 00h and characters above 7Fh kept in stored texts", true,
     [](testsupport::InstallerRun& run) {
       namespace f = testsupport::zov;
       // The length is passed because a string made from the bare literal would end at the 00h,
       // after six characters.
       PutString(run.record, f::CompiledFile, std::string("C:\\\x01\x7F\xE9\x00X.CMP", 10));
       PutString(run.record, f::CompiledAreaFile, "C:\\\xB0\xDB\xFF");
       // The trailing space is deliberate: it has to survive the text form as well as the leading
       // control byte does.
       PutString(run.record, f::DateFormat, "\x0F-mm-yy ");
     },
     Repeat(Enter, 11) + Repeat(Keys("\r\r"), 21)},
    {"zokcfg: an area file, no alternate path", false, [](testsupport::InstallerRun&) {},
     Keys("\r\r\r\rn\r")},
    {"zokcfg: Remote Access 1.xx with its alternate path", false, [](testsupport::InstallerRun&) {},
     Keys("3\r\rd:\\cdrom\\files\r\rc:\\x.are\ry\r")},
};

struct Form {
  const char* name;
  std::vector<std::string> show;
};

class RoundTrips : public testing::TestWithParam<std::tuple<DialogRun, Form>> {};

TEST_P(RoundTrips, LeaveTheExecutableAsItWas) {
  const auto& [dialog, form] = GetParam();
  std::unique_ptr<testsupport::InstallerRun> run;
  if (dialog.lister) {
    run = std::make_unique<listertest::ListerRun>();
  } else {
    run = std::make_unique<CompilerRun>();
  }
  // The table has to belong to the same installer as the run chosen above, since show and apply
  // read the record through it.
  const settings::InstallerTable& table =
      dialog.lister ? lister::ListerInstaller() : compiler::CompilerInstaller();
  dialog.prepare(*run);
  run->Type(dialog.keys);
  ASSERT_EQ(run->Run(), 0) << dialog.what;
  // Keys left over would mean that the script and the questions had drifted apart, and the record
  // would not be the one the row describes.
  ASSERT_EQ(run->session.kit.KeysLeft(), 0u) << dialog.what;
  // The reference is the file after the dialog, not before it, because the dialog itself may
  // change the record.
  const Bytes left = run->FileAfter();
  // A fixed time long past makes a rewrite visible even when the bytes come out equal. It is read
  // back so that the comparison uses what the file system actually stored.
  testsupport::SetMtime(run->ExePath(), 1000000000);
  const int64_t stamp = testsupport::MtimeNs(run->ExePath());

  const CommandResult shown = RunCommand(run->session, table, form.show);
  ASSERT_EQ(shown.code, 0) << shown.err;
  // The output of the first command is fed unchanged to the second as standard input.
  const CommandResult applied = RunCommand(run->session, table, {"--apply", "-"}, shown.out);
  EXPECT_EQ(applied.code, 0) << applied.err << "\n" << shown.out;
  EXPECT_EQ(applied.err, "");
  EXPECT_TRUE(run->FileAfter() == left) << dialog.what << ": the executable changed\n" << shown.out;
  // Applying values that are already there must not write the file at all.
  EXPECT_EQ(testsupport::MtimeNs(run->ExePath()), stamp) << "the stamp changed";
}

// Six dialog runs by two forms make twelve tests.
INSTANTIATE_TEST_SUITE_P(DialogRecords, RoundTrips,
                         testing::Combine(testing::ValuesIn(DialogRuns),
                                          testing::Values(Form{"text", {"--show"}},
                                                          Form{"json", {"--show", "--json"}})));

}  // namespace
}  // namespace commandtest
