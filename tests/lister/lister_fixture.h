// A lister run on a fixture ZOV.EXE whose block holds sensible answers to every question, so
// that ENTER keeps each of them: the files and directories it names exist on drive C:.
#pragma once

#include <string>
#include <vector>

#include "lister/lister_installer.h"
#include "tests/support/installer_run.h"

namespace listertest {

using testsupport::Bytes;
using testsupport::Keys;
using testsupport::operator+;
using testsupport::PutString;
using testsupport::Repeat;
using testsupport::Script;

// ZOV's block as ZOV reads it.
inline const std::vector<testsupport::FieldSpan> ListerLayout = {
    {"Id", 0, 9},
    {"BbsType", 9, 1},
    {"CompiledFile", 10, 80},
    {"CompiledAreaFile", 90, 80},
    {"ScrollNoClear", 170, 1},
    {"TopRuler", 171, 1},
    {"BottomRuler", 172, 1},
    {"OnlySpecifiedA", 173, 1},
    {"AscHelpFile", 174, 80},
    {"AnsHelpFile", 254, 80},
    {"DateFormat", 334, 9},
    {"HeadersLowColor", 343, 1},
    {"HeadersHighColor", 344, 1},
    {"Header1Color", 345, 1},
    {"Header2Color", 346, 1},
    {"Header3Color", 347, 1},
    {"Header4Color", 348, 1},
    {"Header5Color", 349, 1},
    {"TopRulerColor", 350, 1},
    {"BottomRulerColor", 351, 1},
    {"ArtWorkColor", 352, 1},
    {"FileNameColor", 353, 1},
    {"FileSizeColor", 354, 1},
    {"FileDateColor", 355, 1},
    {"FileCommentColor", 356, 1},
    {"ErrorMessageColor", 357, 1},
    {"AreaSeparatorColor", 358, 1},
    {"NewFilesColor", 359, 1},
    {"HelpLineLowColor", 360, 1},
    {"HelpLineHighColor", 361, 1},
    {"TagOptionLetterColor", 362, 1},
    {"TaggedFileCharColor", 363, 1},
    {"TagPath", 364, 68},
};

enum Offset : size_t {
  BbsType = 9,
  CompiledFile = 10,
  CompiledAreaFile = 90,
  ScrollNoClear = 170,
  TopRuler = 171,
  BottomRuler = 172,
  OnlySpecifiedA = 173,
  AscHelpFile = 174,
  AnsHelpFile = 254,
  DateFormat = 334,
  FirstColor = 343,
  TagOptionLetterColor = 362,
  TaggedFileCharColor = 363,
  TagPath = 364,
};

inline constexpr char Enter[] = "\r";
inline constexpr char Esc[] = "\x1b";

// ENTER at the BBS type and at each of the ten questions.
inline Script KeepQuestions(int count = 10) { return Repeat(Keys(Enter), count); }
// ENTER at the colour and again at the Blink entry, for each pick.
inline Script KeepColors(int picks) { return Repeat(Keys("\r\r"), picks); }

class ListerRun : public testsupport::InstallerRun {
 public:
  ListerRun() : InstallerRun(lister::ListerInstaller(), testsupport::ZovId) {
    record[BbsType] = 1;
    PutString(record, CompiledFile, "C:\\BBS\\LIST.CMP");
    PutString(record, CompiledAreaFile, "C:\\BBS\\LIST.ARE");
    record[ScrollNoClear] = 1;
    record[TopRuler] = 0;
    record[BottomRuler] = 1;
    record[OnlySpecifiedA] = 0;
    PutString(record, AscHelpFile, "C:\\BBS\\HELP.ASC");
    PutString(record, AnsHelpFile, "");
    PutString(record, DateFormat, "dd-mm-yy");
    PutString(record, TagPath, "C:\\BBS\\TAG");
    testsupport::WriteText(session.Host('C', "BBS/HELP.ASC"), "help\r\n");
    testsupport::MakeDirs(session.Host('C', "BBS/TAG"));
  }
  void ExpectStored(const Bytes& expected) { InstallerRun::ExpectStored(expected, ListerLayout); }
};

}  // namespace listertest
