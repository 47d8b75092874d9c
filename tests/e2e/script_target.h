// A target on drive C: of a temporary folder for the command line run through sh, as a
// script runs it, with whatever is put before the program (a limit, a tracer).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/block_layouts.h"
#include "tests/e2e/installer_pane.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/target_file.h"
#include "tests/support/temp_dir.h"

namespace e2e {

// A target on drive C: of a temporary folder, stamped long ago, and the sh command that runs
// the lister there with the words given before and after it; the drive is the current folder.
struct ScriptTarget {
  static constexpr size_t Offset = 2345;
  static constexpr const char* LimitInBlock = "prlimit --fsize=2365";  // 20 bytes into the block
  testsupport::TempDir dir;
  std::string drive = dir / "C";
  std::string path = drive + "/ZOV.EXE";
  Bytes image;
  int64_t stamp = 0;

  explicit ScriptTarget(Bytes record) : image(testsupport::MakeExe(6000, Offset, record)) {
    testsupport::WriteFile(path, image);
    testsupport::SetMtime(path, 946684800);
    stamp = testsupport::MtimeNs(path);
  }

  std::string Command(const std::string& before, const std::string& after) const {
    return "cd " + testsupport::ShellQuote(drive) +
           " && DOSDRIVE_C=" + testsupport::ShellQuote(drive) + " DOSPATH= " + before + " " +
           testsupport::ShellQuote(Lister().binary) + " " + after;
  }

  // A block whose TopRuler is N, for the cases that run --set TopRuler=Y.
  static Bytes RulerOff() {
    Bytes record = testsupport::MakeRecord(Lister().id, zov::RecordSize);
    record[zov::TopRuler] = 0;
    return record;
  }
  // The image as that --set stores it.
  Bytes RulerOn() const {
    Bytes stored = image;
    stored[Offset + zov::TopRuler] = 1;
    return stored;
  }
  // The file holds the image, stored by that --set or not; one not stored keeps its stamp.
  void ExpectRuler(bool stored) const {
    EXPECT_TRUE(testsupport::ReadFile(path) == (stored ? RulerOn() : image));
    if (!stored) {
      EXPECT_EQ(testsupport::MtimeNs(path), stamp);
    }
  }
  // The text with each @ standing for the target's host path.
  std::string WithPath(std::string text) const {
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, path);
    return text;
  }
};

}  // namespace e2e
