// Makes a small sample BBS directory to try the installers on: ZOV.EXE and ZOK.EXE stand-ins
// (an MZ header, filler and a patch area holding the tests' sample answers), the files and
// directories those answers name, and nothing from any real product.
//
//   make_sample_bbs <directory>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "tests/support/block_layouts.h"
#include "tests/support/fixture_exe.h"
#include "tests/support/sample_bbs.h"

namespace {

using namespace testsupport;

constexpr char kName[] = "make_sample_bbs";
constexpr size_t kExeSize = 24576;
constexpr size_t kPatchOffset = 16000;

// A block of size bytes: the id, then zeros for the answers to be written over.
Bytes EmptyRecord(const std::array<uint8_t, 9>& id, size_t size) {
  Bytes record(size);
  Place(record, 0, IdBytes(id));
  return record;
}

int Usage(std::ostream& out, int code) {
  out << "usage: " << kName << " <directory>\n"
      << "Makes a sample BBS in <directory> (drive C: of a run): BBS\\ZOV.EXE and BBS\\ZOK.EXE\n"
      << "with a patch area each, and the files their settings name.\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return Usage(std::cout, 0);
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << kName << " " << ZCFG_VERSION << "\n";
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << kName << ": ";
    return Usage(std::cerr, 2);
  }
  const std::string root = argv[1];
  try {
    Bytes zov = EmptyRecord(ZovId, zov::RecordSize);
    PutZovSample(zov);
    WriteFile(root + "/BBS/ZOV.EXE", MakeExe(kExeSize, kPatchOffset, zov));
    MakeZovSampleFiles(root);

    Bytes zok = EmptyRecord(ZokId, zok::RecordSize);
    PutZokSample(zok);
    WriteFile(root + "/BBS/ZOK.EXE", MakeExe(kExeSize, kPatchOffset, zok));
    MakeZokSampleFiles(root);
    // A directory to give as the alternate path.
    MakeDirs(root + "/CDROM/FILES");
  } catch (const std::exception& e) {
    std::cerr << kName << ": " << e.what() << "\n";
    return 1;
  }
  std::cout << "sample BBS made in " << root << "\n";
  return 0;
}
