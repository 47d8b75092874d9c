// What the installers' DOS side makes of one host folder, for tools/compare-emulators.sh to
// set beside what an emulator answers: "list NAME" for each name as the emulator's dir lists
// them, then "open NAME -> HOSTNAME" for each DOS name given ("-" for none). Names in and out
// are code page 437 glyphs in UTF-8, as the programs show DOS names.
//   dos_names VARIANT FOLDER [DOSNAME...]
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437/codepage.h"
#include "platform/dos/directory_view.h"
#include "platform/dos/dos.h"

namespace {

// DEL typed as itself or as its glyph, every other byte by its glyph.
std::optional<uint8_t> DosByte(char32_t ch) {
  if (ch == 0x7F || ch == U'\u2302') return 0x7F;
  return cp437::FromUnicode(ch);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: dos_names VARIANT FOLDER [DOSNAME...]\n");
    return 2;
  }
  dos::Setup setup;
  setup.variantName = argv[1];
  setup.driveRoots[2] = argv[2];
  setup.hostCwd = argv[2];
  const auto started = dos::Dos::Start(setup);
  if (!started) {
    fprintf(stderr, "dos_names: %s\n", started.fault().cause.c_str());
    return 1;
  }
  const auto& machine = *started;
  const auto entries = machine->ListFolder("C:\\");
  if (!entries) {
    fprintf(stderr, "dos_names: %s cannot be listed: %s\n", argv[2], entries.fault().cause.c_str());
    return 1;
  }
  for (const dos::DosListed& entry : *entries) {
    if (entry.listed) printf("list %s\n", cp437::ToUtf8(entry.dosName).c_str());
  }
  for (int i = 3; i < argc; ++i) {
    std::string name;
    if (!cp437::FromUtf8(argv[i], name, DosByte)) {
      printf("open %s -> -\n", argv[i]);
      continue;
    }
    const auto handle = machine->Open("C:\\" + name, dos::Access::ReadOnly);
    if (!handle) {
      printf("open %s -> -\n", argv[i]);
      continue;
    }
    const std::string hostPath = machine->HostPathOf(*handle);
    (void)machine->Close(*handle);
    printf("open %s -> %s\n", argv[i], hostPath.substr(hostPath.rfind('/') + 1).c_str());
  }
  return 0;
}
