// Makes a small sample BBS directory to try the installers on: ZOV.EXE and ZOK.EXE stand-ins
// (an MZ header, filler and a patch area holding sample answers), the files and
// directories those answers name, and nothing from any real product.
//
//   make_sample_bbs <directory>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "tools/sample_bbs.h"

namespace {

constexpr char kName[] = "make_sample_bbs";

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
    sample::MakeSampleBbs(root);
  } catch (const std::exception& e) {
    std::cerr << kName << ": " << e.what() << "\n";
    return 1;
  }
  std::cout << "sample BBS made in " << root << "\n";
  return 0;
}
