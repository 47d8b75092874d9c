// A lister run on a fixture ZOV.EXE whose block holds sensible answers to every question, so
// that ENTER keeps each of them: the files and directories it names exist on drive C:.
#pragma once

#include <string>
#include <vector>

#include "lister/lister_installer.h"
#include "tests/support/installer_run.h"
#include "tests/support/question_texts.h"
#include "tests/support/sample_bbs.h"

namespace listertest {

using testsupport::Bytes;
using testsupport::Keys;
using testsupport::operator+;
using testsupport::PutString;
using testsupport::Repeat;
using testsupport::Script;

using namespace testsupport::zov;

inline constexpr char Enter[] = "\r";
inline constexpr char Esc[] = "\x1b";

// ENTER at the BBS type and at each of the ten questions.
inline Script KeepQuestions(int count = 10) { return Repeat(Keys(Enter), count); }
// ENTER at the colour and again at the Blink entry, for each pick.
inline Script KeepColors(int picks) { return Repeat(Keys("\r\r"), picks); }

class ListerRun : public testsupport::InstallerRun {
 public:
  ListerRun() : InstallerRun(lister::ListerInstaller(), testsupport::ZovId) {
    testsupport::PutZovSample(record);
    testsupport::MakeZovSampleFiles(session.Drive('C'));
  }
  void ExpectStored(const Bytes& expected) { InstallerRun::ExpectStored(expected, Layout()); }
};

}  // namespace listertest
