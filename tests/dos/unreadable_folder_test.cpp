// A folder the host cannot list is no missing folder and no empty one: every service whose
// name leads through it gives a fault of kind Unreadable with the folder and the host's cause,
// the DOS code it would give DOS for the host's error, and never an answer made from a part.
#include <gtest/gtest.h>

#include <string>

#include "platform/dos/dos.h"
#include "tests/support/dos_machine.h"
#include "tests/support/in_child.h"
#include "tests/support/system_call_filter.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::FilterArch;

std::string Told(const failure::Fault& fault) {
  return std::string(fault.kind == failure::Kind::Unreadable ? "unreadable" : "other") + " " +
         std::to_string(fault.dosCode) + " " + fault.hostPath + ": " + fault.cause;
}

TEST(UnreadableFolder, IsAFaultOfEveryServiceThatGoesThroughIt) {
  if (FilterArch == 0) GTEST_SKIP() << "no system-call filter for this processor here";
  testsupport::TempDir dir;
  testsupport::WriteText(dir / "BBS/ZOV.EXE", "MZ");
  testsupport::WriteText(dir / "Long file name.txt", "long");
  const std::string root = dir.path();
  const struct {
    const char* what;
    std::function<failure::Fault(dos::Dos&)> call;
    std::string told;
  } cases[] = {
      {"attributes", [](dos::Dos& m) { return m.GetAttributes("C:\\BBS\\ZOV.EXE").fault(); },
       "unreadable 31 " + root + ": Input/output error"},
      {"a generated short name",
       [](dos::Dos& m) { return m.GetAttributes("C:\\LONGFI~1.TXT").fault(); },
       "unreadable 31 " + root + ": Input/output error"},
      {"open", [](dos::Dos& m) { return m.Open("C:\\BBS\\ZOV.EXE").fault(); },
       "unreadable 31 " + root + ": Input/output error"},
      {"a folder listed", [](dos::Dos& m) { return m.ListFolder("C:\\").fault(); },
       "unreadable 31 " + root + ": Input/output error"},
      {"a folder changed to", [](dos::Dos& m) { return m.ChangeDirectory("C:\\BBS").fault(); },
       "unreadable 3 " + root + ": Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', root}}, root));
    const std::string told = testsupport::InChild([&]() -> std::string {
      if (!testsupport::FilterSystemCall(
              SYS_getdents64, {BPF_STMT(BPF_RET | BPF_K, testsupport::FilterFailWithEio)})) {
        return "no filter";
      }
      return Told(c.call(*machine));
    });
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace
