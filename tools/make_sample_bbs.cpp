// Makes a small sample BBS directory to try the installers on: ZOV.EXE and ZOK.EXE stand-ins
// (an MZ header, filler and a patch area holding a plausible configuration), the files and
// directories their questions name, and nothing from any real product.
//
//   make_sample_bbs <directory>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "compiler/compiler_config.h"
#include "lister/lister_config.h"

namespace fs = std::filesystem;

namespace {

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteText(const fs::path& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// An executable stand-in: the block at a fixed offset inside filler that holds no id.
template <typename Config>
std::vector<uint8_t> MakeExe(const Config& config) {
  std::vector<uint8_t> image(24576);
  uint32_t state = 12345;
  for (auto& b : image) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<uint8_t>(state >> 24);
    if (b == 8) b = 0;
  }
  image[0] = 'M';
  image[1] = 'Z';
  std::memcpy(image.data() + 16000, &config, sizeof config);
  return image;
}

void SetId(shell::ShortString<8>& id, const char* text) { id.Set(text); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_bbs <directory>\n";
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path bbs = root / "BBS";
  fs::create_directories(bbs / "TAG");
  fs::create_directories(root / "CDROM" / "FILES");
  WriteText(bbs / "ZOVHELP.ASC", "Help for the file lister.\r\n");
  WriteText(bbs / "ZOVHELP.ANS", "\x1b[1mHelp for the file lister.\x1b[0m\r\n");
  WriteText(bbs / "FLSEARCH.CTL", "; file areas\r\n");
  WriteText(bbs / "FILES.RA", "");

  lister::ListerConfig zov{};
  SetId(zov.Id, "ZOVPATCH");
  zov.BbsType = 1;
  zov.CompiledFile.Set("C:\\BBS\\ZOV.CMP");
  zov.CompiledAreaFile.Set("C:\\BBS\\ZOV.ARE");
  zov.ScrollNoClear = 1;
  zov.TopRuler = 1;
  zov.BottomRuler = 0;
  zov.OnlySpecifiedA = 0;
  zov.AscHelpFile.Set("C:\\BBS\\ZOVHELP.ASC");
  zov.AnsHelpFile.Set("C:\\BBS\\ZOVHELP.ANS");
  zov.DateFormat.Set("dd-mm-yy");
  uint8_t* colors = &zov.HeadersLowColor;
  const uint8_t sampleColors[21] = {3,  11, 14, 10, 13, 12, 9,  7,  7,  6,  15,
                                    10, 11, 7,  12, 14, 143, 3, 11, 14, 10};
  std::memcpy(colors, sampleColors, sizeof sampleColors);
  zov.TagPath.Set("C:\\BBS\\TAG");
  WriteBytes(bbs / "ZOV.EXE", MakeExe(zov));

  compiler::CompilerConfig zok{};
  SetId(zok.Id, "ZOKPATCH");
  zok.BbsType = 1;
  zok.AreaFile.Set("C:\\BBS\\FLSEARCH.CTL");
  zok.AlternateFilesPath.Set("$$$$$$$$.$$$");
  zok.CompiledFile.Set("C:\\BBS\\ZOV.CMP");
  zok.CompiledAreaFile.Set("C:\\BBS\\ZOV.ARE");
  zok.ShortMoment = 0;
  WriteBytes(bbs / "ZOK.EXE", MakeExe(zok));

  std::cout << "sample BBS made in " << root.string() << "\n";
  return 0;
}
