// A CD-ROM image drive on a large image: the image genisoimage makes of a 1 MiB ZOV.EXE in
// CDFILES, grown (sparse) to 4 GiB; then a root folder that claims the whole 4 GiB of zeros
// behind it.
// Prints the milliseconds to open the image, list CDFILES and read ZOV.EXE whole, the bytes
// read from the image for it (from /proc/self/io), and the peak memory.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_setup.h"
#include "platform/dos/cd_image.h"
#include "tests/support/cd_images.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int64_t FourGiB = int64_t{4} << 30;

// Bytes this process has read through read calls so far.
long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

uint32_t RootExtent(const std::string& image) {
  testsupport::Bytes head(17 * testsupport::IsoSector);
  std::ifstream in(image, std::ios::binary);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  return testsupport::RootExtent(head);
}

void Run(const char* what, const std::string& image) {
  const long long before = BytesRead();
  const auto start = std::chrono::steady_clock::now();
  std::string outcome = "read whole";
  auto volume = dos::OpenCdImage(image, dos::Variant::Dosbox074);
  if (!volume) {
    outcome = "fault: " + volume.fault().cause;
  } else if (auto folder = (*volume)->List({"CDFILES"}); !folder) {
    outcome = "fault: " + folder.fault().cause;
  } else if (folder->empty()) {
    outcome = "CDFILES is empty";
  } else {
    std::vector<uint8_t> bytes((*folder)[0].size);
    auto read = (*volume)->Read((*folder)[0], 0, bytes.data(), bytes.size());
    if (!read) outcome = "fault: " + read.fault().cause;
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  printf("%-34s %8.2f ms  %8.1f KiB read  peak %ld KiB  %s\n", what, spent.count(),
         static_cast<double>(BytesRead() - before) / 1024.0, usage.ru_maxrss, outcome.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string work = bench::MakeWorkFolder(
      argc, argv, "cd_image_bench",
      "Opens a 4 GiB CD-ROM image, lists a folder and reads a 1 MiB file of it; then one whose "
      "root folder claims 4 GiB.");
  bench::PrintLoad("before");
  testsupport::Bytes exe(1 << 20);
  for (size_t i = 0; i < exe.size(); ++i) exe[i] = static_cast<uint8_t>(i * 13);
  testsupport::WriteFile(work + "/src/CDFILES/ZOV.EXE", exe);
  const std::string image = work + "/big.iso";
  if (!testsupport::MakeIso(testsupport::IsoMaker::Genisoimage, work + "/src", image)) {
    fprintf(stderr, "cd_image_bench: genisoimage failed\n");
    return 1;
  }
  if (truncate(image.c_str(), FourGiB) != 0) return 1;
  Run("4 GiB image, CDFILES\\ZOV.EXE", image);
  // Only the root's own sector is kept, the rest of the 4 GiB made zeros (sparse), and the
  // root claims every sector behind it: a lie that costs a walk over the whole image.
  const uint32_t root = RootExtent(image);
  if (truncate(image.c_str(), (int64_t{root} + 1) * 2048) != 0 ||
      truncate(image.c_str(), FourGiB) != 0) {
    return 1;
  }
  {
    std::fstream out(image, std::ios::binary | std::ios::in | std::ios::out);
    testsupport::Bytes claim(4);
    testsupport::PutLe32(claim, 0, static_cast<uint32_t>(FourGiB / 2048 - root) * 2048);
    out.seekp(16 * 2048 + 156 + 10);
    out.write(reinterpret_cast<const char*>(claim.data()), 4);
  }
  Run("root folder claiming the whole image", image);
  bench::PrintLoad("after");
  std::filesystem::remove_all(work);
}
