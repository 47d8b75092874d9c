// --target names the executable instead of the search: a DOS name, or else a host path, which
// need not lie on any drive.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/command_line/command_fixture.h"
#include "tests/support/dos_machine.h"
#include "tests/support/step_codes.h"

namespace commandtest {
namespace {

namespace zov = testsupport::zov;

TEST(Target, ADosNameOrAHostPathInsteadOfTheSearch) {
  Target target(true);
  target.Place();
  // Another ZOV.EXE, off the DOS path, with another BBS type.
  Bytes other = target.record;
  other[zov::BbsType] = 4;
  testsupport::TempDir elsewhere;  // on no drive
  const std::string offPath = target.session.Host('C', "NODE2/ZOV.EXE");
  const std::string outside = elsewhere / "zov-copy.exe";
  testsupport::WriteFile(offPath, testsupport::MakeExe(5000, 1234, other));
  testsupport::WriteFile(outside, testsupport::MakeExe(5000, 1234, other));

  for (const std::string& named :
       {std::string("C:\\NODE2\\ZOV.EXE"), std::string("c:/node2/zov.exe"), offPath, outside}) {
    const CommandResult result = target.Run({"--show", "--target", named});
    EXPECT_EQ(result.code, 0) << named << ": " << result.err;
    EXPECT_EQ(result.out.substr(0, 19), "BbsType = 4 (SBBS)\n") << named;
  }

  const CommandResult set = target.Run({"--set", "BbsType=1", "--target", outside});
  ASSERT_EQ(set.code, 0) << set.err;
  const Bytes after = testsupport::ReadFile(outside);
  EXPECT_EQ(after.at(1234 + zov::BbsType), 1);
  target.ExpectUntouched();  // the one on the DOS path stays as it was
}

TEST(Target, OneThatCannotBeOpenedGetsTheDialogsMessageAndWhy) {
  Target target(true);
  target.Place();
  testsupport::TempDir elsewhere;
  // The second line says which file and why, as the dialog says it below its screen.
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\NODE9\\ZOV.EXE", "C:\\NODE9\\ZOV.EXE: not found"},
      {elsewhere / "none.exe", elsewhere / "none.exe: No such file or directory"},
      {elsewhere.path(), elsewhere.path() + ": Is a directory"},
  };
  for (const auto& [named, detail] : cases) {
    const CommandResult result = target.Run({"--show", "--target", named});
    EXPECT_EQ(result.code, 16) << named;
    EXPECT_EQ(result.err, "zovcfg: " + detail + "\n");
  }
}

// The read-only open under the show: a read-only file opens for reading, refuses a write and
// keeps its bytes and stamp; for reading and writing it stays refused.
TEST(Target, AReadOnlyFileOpensForReadingOnly) {
  testsupport::TempDir dir;
  const std::string file = dir / "DATA.BIN";
  testsupport::WriteText(file, "abcdef");
  testsupport::SetMtime(file, 946684800);
  testsupport::SetMode(file, 0444);
  const int64_t stamp = testsupport::MtimeNs(file);
  auto machine = testsupport::StartDos(testsupport::DosSetup({{'C', dir.path()}}, dir.path()));

  int handle = -1;
  EXPECT_EQ(testsupport::CodeInto(machine->Open("DATA.BIN"), handle), dos::ErrAccessDenied);
  for (int pass = 0; pass < 2; ++pass) {
    const uint16_t opened =
        pass == 0
            ? testsupport::CodeInto(machine->Open("C:\\DATA.BIN", dos::Access::ReadOnly), handle)
            : testsupport::CodeInto(machine->OpenHostPath(file, dos::Access::ReadOnly), handle);
    ASSERT_EQ(opened, 0);
    uint8_t bytes[6];
    uint32_t done = 0;
    EXPECT_EQ(testsupport::CodeInto(machine->Read(handle, bytes, 6), done), 0);
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(testsupport::CodeOf(machine->Seek(handle, 0)), 0);
    EXPECT_NE(testsupport::CodeInto(machine->Write(handle, bytes, 6), done), 0)
        << "a read-only handle wrote";
    EXPECT_EQ(testsupport::CodeOf(machine->Close(handle)), 0);
  }
  EXPECT_EQ(testsupport::CodeInto(machine->OpenHostPath(file), handle), dos::ErrAccessDenied);
  EXPECT_EQ(testsupport::ReadText(file), "abcdef");
  EXPECT_EQ(testsupport::MtimeNs(file), stamp);
}

}  // namespace
}  // namespace commandtest

namespace commandtest {
namespace {

// A show shares the target with other readers, never with a program that may write it.
TEST(Target, AShowSharesTheTargetWithReadersOnly) {
  Target target(true);
  target.Place();
  auto other = testsupport::StartDos(target.session.MakeSetup());
  const std::string inUse =
      "zovcfg: " + target.ExePath() + ": in use by another program (it holds a lock on it)\n";
  struct Holder {
    dos::Access access;
    int showCode, setCode;
  };
  for (const Holder& holder :
       {Holder{dos::Access::ReadWrite, 16, 16}, Holder{dos::Access::ReadOnly, 0, 16}}) {
    int handle = -1;
    ASSERT_EQ(testsupport::CodeInto(other->Open("C:\\BBS\\ZOV.EXE", holder.access), handle), 0);
    ASSERT_EQ(testsupport::CodeOf(other->Lock(handle)), 0);
    const CommandResult show = target.Run({"--show"});
    EXPECT_EQ(show.code, holder.showCode) << show.err;
    const CommandResult set = target.Run({"--set", "TopRuler=Y"});
    EXPECT_EQ(set.code, holder.setCode);
    EXPECT_EQ(set.err, inUse);
    EXPECT_EQ(testsupport::CodeOf(other->Close(handle)), 0);
  }
  target.ExpectUntouched();
}

}  // namespace
}  // namespace commandtest

namespace commandtest {
namespace {

// The running program is never its own target, even one that held a patch area: a show
// would print its code as settings, a set would rewrite it. The DOS machine here takes the
// fixture target for the running program.
TEST(Target, TheRunningProgramItselfIsRefused) {
  for (const bool lister : {true, false}) {
    Target target(lister);
    target.Place();
    target.session.SetProgram(target.ExePath());
    const std::string command(target.table.commandName);
    const std::string message = command + ": " + target.ExePath() +
                                ": is the running installer itself, not the program it sets up\n";
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--show"},
          {"--set", "BbsType=4"},
          {"--set", "BbsType=4", "--target", target.ExePath()}}) {
      const CommandResult result = target.Run(words);
      EXPECT_EQ(result.code, 16) << words.back();
      EXPECT_EQ(result.err, message);
      target.ExpectUntouched();
    }
  }
}

}  // namespace
}  // namespace commandtest

namespace commandtest {
namespace {

// A DOS name with characters beyond ASCII, named as --show prints such names (the glyphs in
// UTF-8) or by its code page 437 bytes, which a script may hold. DOSBox-X, which writes host
// names in code page 437, and upper-cases no letter beyond ASCII.
TEST(Target, ADosNameInGlyphsOrInItsBytes) {
  Target target(true);
  target.session.SetVariant("x");
  target.Place();
  Bytes other = target.record;
  other[zov::BbsType] = 4;
  // On the host: ÇÜÉ.EXE is 80h 9Ah 90h for DOS; ├ç.EXE is C3h 87h, the bytes of "Ç" in UTF-8.
  testsupport::WriteFile(target.session.Host('C', "HI/\xC3\x87\xC3\x9C\xC3\x89.EXE"),
                         testsupport::MakeExe(5000, 1234, other));
  other[zov::BbsType] = 3;
  testsupport::WriteFile(target.session.Host('C', "HI/\xE2\x94\x9C\xC3\xA7.EXE"),
                         testsupport::MakeExe(5000, 1234, other));
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\HI\\\xC3\x87\xC3\x9C\xC3\x89.EXE", "BbsType = 4 (SBBS)\n"},  // as --show prints it
      {"c:\\HI\\\xC3\x87\xC3\x9C\xC3\x89.exe", "BbsType = 4 (SBBS)\n"},  // ASCII in any case
      {"C:\\HI\\\x80\x9A\x90.EXE", "BbsType = 4 (SBBS)\n"},              // its bytes
      {"C:\\HI\\\xC3\x87.EXE", "BbsType = 3 (Remote"},  // bytes that read as UTF-8 "Ç" too
      {"C:\\HI\\\xE2\x94\x9C\xC3\xA7.EXE", "BbsType = 3 (Remote"},  // that one in glyphs
  };
  for (const auto& [named, shown] : cases) {
    const CommandResult result = target.Run({"--show", "--target", named});
    EXPECT_EQ(result.code, 0) << named << ": " << result.err;
    EXPECT_EQ(result.out.substr(0, shown.size()), shown) << named;
  }
  // çüé is not ÇÜÉ there.
  EXPECT_NE(target.Run({"--show", "--target", "C:\\HI\\\xC3\xA7\xC3\xBC\xC3\xA9.EXE"}).code, 0);
  const CommandResult set = target.Run({"--set", "BbsType=1", "--target", cases[0].first});
  EXPECT_EQ(set.code, 0) << set.err;
  EXPECT_EQ(testsupport::ReadFile(target.session.Host('C', "HI/\xC3\x87\xC3\x9C\xC3\x89.EXE"))
                .at(1234 + zov::BbsType),
            1);
}

}  // namespace
}  // namespace commandtest
