#include "tests/support/sample_bbs.h"

#include "tests/support/block_layouts.h"
#include "tests/support/fixture_exe.h"

namespace testsupport {

void PutZovSample(Bytes& record) {
  using namespace zov;
  record.at(BbsType) = 1;
  PutString(record, CompiledFile, "C:\\BBS\\LIST.CMP");
  PutString(record, CompiledAreaFile, "C:\\BBS\\LIST.ARE");
  record.at(ScrollNoClear) = 1;
  record.at(TopRuler) = 0;
  record.at(BottomRuler) = 1;
  record.at(OnlySpecifiedA) = 0;
  PutString(record, AscHelpFile, "C:\\BBS\\HELP.ASC");
  PutString(record, AnsHelpFile, "");
  PutString(record, DateFormat, "dd-mm-yy");
  PutString(record, TagPath, "C:\\BBS\\TAG");
  // Every colour different, every third one blinking, so that a colour stored in the wrong
  // byte or without its blink bit shows.
  for (size_t i = 0; i < 21; ++i) {
    record.at(FirstColor + i) = static_cast<uint8_t>((0x1E + 9 * i) % 128 + (i % 3 == 2 ? 0x80 : 0));
  }
}

void PutZokSample(Bytes& record) {
  using namespace zok;
  record.at(BbsType) = 1;
  PutString(record, AreaFile, "C:\\BBS\\FILES.RA");
  PutString(record, AlternateFilesPath, "$$$$$$$$.$$$");
  PutString(record, CompiledFile, "C:\\BBS\\ZOK.CMP");
  PutString(record, CompiledAreaFile, "C:\\BBS\\ZOK.ARE");
  record.at(ShortMoment) = 0;
}

void MakeZovSampleFiles(const std::string& driveC) {
  WriteText(driveC + "/BBS/HELP.ASC", "help\r\n");
  MakeDirs(driveC + "/BBS/TAG");
}

void MakeZokSampleFiles(const std::string& driveC) { WriteText(driveC + "/BBS/FILES.RA", "areas"); }

namespace {

// A block of size bytes: the id, then zeros for the answers to be written over.
Bytes EmptyRecord(const std::array<uint8_t, 9>& id, size_t size) {
  Bytes record(size);
  Place(record, 0, IdBytes(id));
  return record;
}

}  // namespace

void MakeSampleBbs(const std::string& root) {
  constexpr size_t exeSize = 24576;
  constexpr size_t patchOffset = 16000;
  Bytes zovRecord = EmptyRecord(ZovId, zov::RecordSize);
  PutZovSample(zovRecord);
  WriteFile(root + "/BBS/ZOV.EXE", MakeExe(exeSize, patchOffset, zovRecord));
  MakeZovSampleFiles(root);

  Bytes zokRecord = EmptyRecord(ZokId, zok::RecordSize);
  PutZokSample(zokRecord);
  WriteFile(root + "/BBS/ZOK.EXE", MakeExe(exeSize, patchOffset, zokRecord));
  MakeZokSampleFiles(root);
  MakeDirs(root + "/CDROM/FILES");
}

}  // namespace testsupport
