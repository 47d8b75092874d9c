// The installers' open-and-search path as a program of its own, so that the search benchmark
// can time it as a whole process beside grep: maps a host directory as drive C:, opens
// C:\<name> for the ZOV id as zovcfg does, prints the offset found (or the reason it failed)
// and closes the file again without writing it.
//
//   patch_area_find <directory> <name>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "patch/patch_file.h"
#include "platform/dos/dos.h"

namespace {

constexpr char kName[] = "patch_area_find";
const uint8_t kId[9] = {8, 'Z', 'O', 'V', 'P', 'A', 'T', 'C', 'H'};

int Usage(FILE* out, int code) {
  fprintf(
      out,
      "usage: %s <directory> <name>\n"
      "Opens C:\\<name> with <directory> as drive C: and prints the offset of its patch area.\n",
      kName);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return Usage(stdout, 0);
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    printf("%s %s\n", kName, ZCFG_VERSION);
    return 0;
  }
  if (argc != 3) {
    fprintf(stderr, "%s: ", kName);
    return Usage(stderr, 2);
  }
  std::error_code ec;
  const std::string directory = std::filesystem::absolute(argv[1], ec).string();
  dos::Setup setup;
  setup.driveRoots[2] = directory;
  setup.hostCwd = directory;
  setup.dosPath = "";
  auto started = dos::Dos::Start(setup);
  if (!started) {
    fprintf(stderr, "%s: %s\n", kName, started.fault().cause.c_str());
    return 1;
  }
  const std::unique_ptr<dos::Dos> dos = std::move(*started);
  patch::PatchFile patchFile(*dos);
  if (const failure::Status opened =
          patchFile.OpenPatchFile("C:\\" + std::string(argv[2]), patch::StampSystem, kId, 9);
      !opened) {
    fprintf(stderr, "%s: no patch area in %s (status %u)\n", kName, argv[2],
            static_cast<unsigned>(opened.fault().dosCode));
    return 1;
  }
  printf("%d\n", patchFile.PatchAreaOffset());
  return patchFile.ClosePatchFile() ? 0 : 1;
}
