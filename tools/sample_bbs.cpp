#include "tools/sample_bbs.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "compiler/compiler_config.h"
#include "lister/lister_config.h"

namespace sample {
namespace {

namespace fs = std::filesystem;

// A short string at offset: its length byte, then its characters.
void PutString(Bytes& record, size_t offset, std::string_view text) {
  // The length has one byte, so text may be at most 255 characters. C:\BBS\HELP.ASC stores 15 here
  // and its characters in the 15 bytes after it. The bounds check covers the whole record, not the
  // single field.
  record.at(offset) = static_cast<uint8_t>(text.size());
  for (size_t i = 0; i < text.size(); ++i)
    record.at(offset + 1 + i) = static_cast<uint8_t>(text[i]);
}

void WriteText(const std::string& path, std::string_view text) {
  WriteFile(path, Bytes(text.begin(), text.end()));
}

// A block of size bytes: the id, then zeros for the answers to be written over.
Bytes EmptyRecord(const std::array<uint8_t, 9>& id, size_t size) {
  Bytes record(size);
  Place(record, 0, IdBytes(id));
  return record;
}

}  // namespace

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed through the write, so this check reports that too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void PutZovSample(Bytes& record) {
  using lister::ListerConfig;
  record.at(offsetof(ListerConfig, BbsType)) = 1;
  PutString(record, offsetof(ListerConfig, CompiledFile), "C:\\BBS\\LIST.CMP");
  PutString(record, offsetof(ListerConfig, CompiledAreaFile), "C:\\BBS\\LIST.ARE");
  record.at(offsetof(ListerConfig, ScrollNoClear)) = 1;
  record.at(offsetof(ListerConfig, TopRuler)) = 0;
  record.at(offsetof(ListerConfig, BottomRuler)) = 1;
  record.at(offsetof(ListerConfig, OnlySpecifiedA)) = 0;
  PutString(record, offsetof(ListerConfig, AscHelpFile), "C:\\BBS\\HELP.ASC");
  PutString(record, offsetof(ListerConfig, AnsHelpFile), "");
  PutString(record, offsetof(ListerConfig, DateFormat), "dd-mm-yy");
  PutString(record, offsetof(ListerConfig, TagPath), "C:\\BBS\\TAG");
  // Every colour different, every third one blinking, so that a colour stored in the wrong
  // byte or without its blink bit shows. The 21 colours stand together in the record.
  const size_t firstColor = offsetof(ListerConfig, HeadersLowColor);
  // Steps of 9 modulo 128 do not repeat within 21 colours, and the sum stays below 0x80, so adding
  // 0x80 only sets the top bit. For i = 11 that is 30 + 99 = 129, which wraps to 1 and becomes
  // 0x81.
  for (size_t i = 0; i < 21; ++i) {
    record.at(firstColor + i) =
        static_cast<uint8_t>((0x1E + 9 * i) % 128 + (i % 3 == 2 ? 0x80 : 0));
  }
}

void PutZokSample(Bytes& record) {
  using compiler::CompilerConfig;
  record.at(offsetof(CompilerConfig, BbsType)) = 1;
  PutString(record, offsetof(CompilerConfig, AreaFile), "C:\\BBS\\FILES.RA");
  PutString(record, offsetof(CompilerConfig, AlternateFilesPath), "$$$$$$$$.$$$");
  PutString(record, offsetof(CompilerConfig, CompiledFile), "C:\\BBS\\ZOK.CMP");
  PutString(record, offsetof(CompilerConfig, CompiledAreaFile), "C:\\BBS\\ZOK.ARE");
  record.at(offsetof(CompilerConfig, ShortMoment)) = 0;
}

void MakeZovSampleFiles(const std::string& driveC) {
  WriteText(driveC + "/BBS/HELP.ASC", "help\r\n");
  fs::create_directories(driveC + "/BBS/TAG");
}

void MakeZokSampleFiles(const std::string& driveC) { WriteText(driveC + "/BBS/FILES.RA", "areas"); }

void MakeSampleBbs(const std::string& root) {
  constexpr size_t exeSize = 24576;
  // Place throws if the record runs past the image, so it may take up at most 24576 - 16000 = 8576
  // bytes.
  constexpr size_t patchOffset = 16000;
  Bytes zovRecord = EmptyRecord(ZovId, lister::ListerConfigSize);
  PutZovSample(zovRecord);
  WriteFile(root + "/BBS/ZOV.EXE", MakeExe(exeSize, patchOffset, zovRecord));
  MakeZovSampleFiles(root);

  Bytes zokRecord = EmptyRecord(ZokId, compiler::CompilerConfigSize);
  PutZokSample(zokRecord);
  WriteFile(root + "/BBS/ZOK.EXE", MakeExe(exeSize, patchOffset, zokRecord));
  MakeZokSampleFiles(root);
  fs::create_directories(root + "/CDROM/FILES");
}

}  // namespace sample
