// Drives mounted from FAT images by the emulator's configuration: what each variant mounts,
// and the DOS machine's names, attributes, folders and files on them, as on a folder drive.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/dos/dos.h"
#include "tests/support/cd_images.h"
#include "tests/support/dos_machine.h"
#include "tests/support/fat_image.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::FatImage;
using testsupport::FatKind;
using testsupport::TempDir;

// An image with FILES\ZOV.EXE ("zov"), a long name, an entry flagged lower case, É (90h),
// a deleted entry, a hidden read-only file and the label.
FatImage MakeImage(const TempDir& tmp, const std::string& name, FatKind kind,
                   uint64_t extraBytes = 0) {
  std::string error;
  FatImage image = testsupport::MakeFatImage(tmp / name, kind, error, extraBytes);
  // EXPECT rather than ASSERT, because the fatal macros return without a value and so compile only
  // in functions returning void. A failure here marks the test failed but the rest of the function
  // still runs.
  EXPECT_FALSE(image.path.empty()) << error;
  const std::string files = tmp / "files";
  testsupport::MakeDirs(files);
  const std::pair<const char*, const char*> contents[] = {
      {"ZOV.EXE", "zov"},     {"Long File Name.txt", "long"}, {"lower.txt", "lower"},
      {"ECOLE.TXT", "ecole"}, {"DEL.TXT", "deleted"},         {"SECRET.DAT", "secret"}};
  for (const auto& [file, text] : contents) testsupport::WriteText(files + "/" + file, text);
  // The results are chained with &&, so the first step that fails skips the later ones and a
  // single EXPECT below reports them all. The folder has to exist before ZOV.EXE can be put into
  // it.
  bool made = testsupport::MakeFolder(image, "::/FILES") &&
              testsupport::PutFile(image, files + "/ZOV.EXE", "::/FILES/ZOV.EXE");
  for (const char* file : {"Long File Name.txt", "lower.txt", "ECOLE.TXT", "DEL.TXT", "SECRET.DAT"})
    made = made && testsupport::PutFile(image, files + "/" + file, std::string("::/") + file);
  // DEL.TXT is first put and then deleted, so the directory has held its entry; the name tests
  // expect neither an open nor a listing to bring it back.
  made = made && testsupport::DeleteFile(image, "::/DEL.TXT") &&
         testsupport::RunTool("mattrib -i " + testsupport::ShellQuote(image.Mtools()) +
                              " +r +h ::/SECRET.DAT") == 0;
  EXPECT_TRUE(made);
  // The search is for the name as a FAT directory entry stores it: eight characters padded with
  // spaces, then the extension, without a dot. The offset is therefore that of the first letter,
  // and replacing it by 90h turns ECOLE.TXT into \x90COLE.TXT. This comes after the tool calls,
  // which still use the old name.
  const uint64_t ecole = testsupport::EntryOffset(image.path, "ECOLE   TXT");
  // Opening with in and out together keeps the existing bytes; out alone would empty the image.
  // The stream closes when the function returns, so the byte is written before a caller mounts the
  // image.
  std::fstream file(image.path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(ecole));
  file.put(static_cast<char>(0x90));
  return image;
}

std::unique_ptr<dos::Dos> MachineWith(const TempDir& tmp, const std::string& variant,
                                      const std::string& conf) {
  testsupport::MakeDirs(tmp / "bbs");
  testsupport::MakeDirs(tmp / "outside");
  // The configuration has one fixed path in tmp: the notes about a refused mount begin with it,
  // and a later call in the same test writes to it again.
  testsupport::WriteText(tmp / "dosbox.conf", conf);
  // Started outside every drive, so that the configuration's current drive counts.
  dos::Setup setup = testsupport::DosSetup({}, tmp / "outside");
  setup.emulatorConfigs = {tmp / "dosbox.conf"};
  setup.variantName = variant;
  return testsupport::StartDos(setup);
}

// What each emulator answered for these imgmount lines, measured beside it on 2027-01-03 with
// images made as here: mounted (and ZOV.EXE copied out with its bytes), or its words.
struct Measured {
  const char* emulator;  // as DOSBOX_VARIANT names it
  const char* measuredWith;
  FatKind kind;
  // A value of 512 leaves the image one sector longer than whole cylinders.
  uint64_t extraBytes;  // beyond whole cylinders
  // Placed after the image's path on the imgmount line.
  const char* options;
  // Placed before [autoexec], so each line in it moves the imgmount line further down the file.
  const char* dosSection;
  const char* saying;  // nullptr: mounted
};

// The Disk16 rows with 512 extra bytes belong together: 0.74 and staging refuse that image with -t
// hdd alone and mount it once -size gives the geometry, while x mounts it without. The Disk32 rows
// for x likewise differ just in the DOS version set.
const Measured kMeasured[] = {
    {"0.74", "DOSBox 0.74-3", FatKind::Floppy12, 0, "-t floppy", "", nullptr},
    {"staging", "dosbox-staging 0.82.2", FatKind::Floppy12, 0, "-t floppy", "", nullptr},
    {"x", "DOSBox-X 2026.08.02", FatKind::Floppy12, 0, "-t floppy", "", nullptr},
    {"0.74", "DOSBox 0.74-3", FatKind::Disk16, 0, "-t hdd", "", nullptr},
    {"staging", "dosbox-staging 0.82.2", FatKind::Disk16, 0, "-t hdd", "", nullptr},
    {"x", "DOSBox-X 2026.08.02", FatKind::Disk16, 0, "", "", nullptr},
    {"0.74", "DOSBox 0.74-3", FatKind::Disk16, 512, "-t hdd", "",
     "Could not extract drive geometry from image."},
    {"staging", "dosbox-staging 0.82.2", FatKind::Disk16, 512, "-t hdd", "",
     "Could not extract drive geometry from image."},
    {"x", "DOSBox-X 2026.08.02", FatKind::Disk16, 512, "-t hdd", "", nullptr},
    {"0.74", "DOSBox 0.74-3", FatKind::Disk16, 512, "-t hdd -size 512,63,16,40", "", nullptr},
    {"staging", "dosbox-staging 0.82.2", FatKind::Disk16, 512, "-t hdd -size 512,63,16,40", "",
     nullptr},
    {"0.74", "DOSBox 0.74-3", FatKind::Disk32, 0, "-t hdd", "",
     "this emulator does not mount FAT32 images"},
    {"staging", "dosbox-staging 0.82.2", FatKind::Disk32, 0, "-t hdd", "",
     "this emulator does not mount FAT32 images"},
    {"x", "DOSBox-X 2026.08.02", FatKind::Disk32, 0, "-t hdd", "",
     "only when its DOS reports version 7.1"},
    {"x", "DOSBox-X 2026.08.02", FatKind::Disk32, 0, "-t hdd", "[dos]\nver=7.1\n", nullptr},
};

class ImageMounts : public ::testing::TestWithParam<Measured> {};

INSTANTIATE_TEST_SUITE_P(AsMeasured, ImageMounts, ::testing::ValuesIn(kMeasured));

TEST_P(ImageMounts, MountWhatTheEmulatorMounts) {
  const Measured& row = GetParam();
  TempDir tmp;
  const FatImage image = MakeImage(tmp, "disk.img", row.kind, row.extraBytes);
  // The / of TempDir binds tighter than +, so the path is joined first and then appended to the
  // text.
  auto machine = MachineWith(tmp, row.emulator,
                             std::string(row.dosSection) + "[autoexec]\nmount c " + tmp / "bbs" +
                                 "\nimgmount d " + image.path + " " + row.options + "\nc:\n");
  SCOPED_TRACE(row.measuredWith + std::string(" ") + row.options);
  if (row.saying == nullptr) {
    // The streamed part is evaluated only when the check fails, and then there is at least one
    // note, so front() is never called on an empty list.
    EXPECT_TRUE(machine->Notes().empty()) << machine->Notes().front();
    EXPECT_EQ(testsupport::Opened(*machine, "D:\\FILES\\ZOV.EXE"), "zov");
    return;
  }
  // Drives are numbered from A as 0, so 3 is D. The refused mount must leave no drive behind.
  EXPECT_FALSE(machine->CurrentDirectoryOf(3).ok());
  // Fatal, because the checks below call front(), which needs a note to be there.
  ASSERT_EQ(machine->Notes().size(), 1u);
  EXPECT_NE(machine->Notes().front().find(row.saying), std::string::npos)
      << machine->Notes().front();
  const size_t line = std::string(row.dosSection).empty() ? 3 : 5;
  // Comparing find() with 0 asks that the note begin with file, line, drive and image, not merely
  // contain them.
  EXPECT_EQ(machine->Notes().front().find(tmp / "dosbox.conf:" + std::to_string(line) +
                                          ": imgmount D: " + image.path + ": "),
            0u)
      << machine->Notes().front();
}

// What a typed name opens on a FAT image, as measured in each emulator: the 8.3 entries only,
// in capitals whatever their lower-case flags, É (90h) only where the name parser takes it.
struct Named {
  const char* name;
  // The file's text when it opens, "error" with the DOS code when it does not, or "<dir>" for a
  // folder.
  const char* in074;
  const char* inForks;
};

// Error 2 means that the last part of the name is not there, error 3 that the path to it fails, as
// with the missing folder NOPE. The literal with \x90 is split because C is a hex digit too, and
// "\x90C" would be read as one longer escape.
const Named kNames[] = {
    {"D:\\FILES\\ZOV.EXE", "zov", "zov"},
    {"d:\\files\\zov.exe", "zov", "zov"},
    {"D:\\LOWER.TXT", "lower", "lower"},
    {"D:\\LONGFI~1.TXT", "long", "long"},
    {"D:\\Long File Name.txt", "error 2", "error 2"},
    {"D:\\DEL.TXT", "error 2", "error 2"},
    // 0.74's name parser refuses the byte: "path not found" there, whatever the drive holds.
    {"D:\\\x90"
     "COLE.TXT",
     "error 3", "ecole"},
    {"D:\\BBSDISK", "error 2", "error 2"},
    {"D:\\FILES", "<dir>", "<dir>"},
    {"D:\\NOPE\\ZOV.EXE", "error 3", "error 3"},
};

TEST(ImageDrive, NamesOpenAsInTheEmulator) {
  TempDir tmp;
  const FatImage image = MakeImage(tmp, "floppy.img", FatKind::Floppy12);
  for (const char* variant : {"0.74", "staging", "x"}) {
    auto machine = MachineWith(
        tmp, variant,
        "[autoexec]\nmount c " + tmp / "bbs" + "\nimgmount d " + image.path + " -t floppy\nc:\n");
    for (const Named& named : kNames) {
      // Converted to std::string because == on two const char* would compare addresses, not text.
      const char* expected = std::string(variant) == "0.74" ? named.in074 : named.inForks;
      EXPECT_EQ(testsupport::Opened(*machine, named.name), expected)
          << variant << " " << named.name;
    }
    auto listed = machine->ListFolder("D:\\");
    ASSERT_TRUE(listed.ok()) << listed.fault().cause;
    std::string names;
    // A folder gets "/" after its name, and an entry that is listed but cannot be opened gets "!".
    // The expected order is the one in which MakeImage put the files, and the hidden SECRET.DAT is
    // among them.
    for (const dos::DosListed& entry : *listed)
      names += entry.dosName + (entry.isDirectory ? "/" : "") +
               (entry.why == dos::DosListed::Opens ? " " : "! ");
    EXPECT_EQ(names, std::string("FILES/ LONGFI~1.TXT LOWER.TXT \x90"
                                 "COLE.TXT") +
                         (std::string(variant) == "0.74" ? "! " : " ") + "SECRET.DAT ")
        << variant;
  }
}

TEST(ImageDrive, FoldersAttributesAndFilesAsOnAFolderDrive) {
  TempDir tmp;
  const FatImage image = MakeImage(tmp, "hdd.img", FatKind::Disk16);
  auto machine = MachineWith(
      tmp, "staging",
      "[autoexec]\nmount c " + tmp / "bbs" + "\nimgmount d " + image.path + "\nd:\ncd files\n");
  EXPECT_EQ(machine->CurrentDrive(), 3);
  EXPECT_EQ(*machine->CurrentDirectoryOf(machine->CurrentDrive()), "FILES");
  EXPECT_EQ(testsupport::Opened(*machine, "ZOV.EXE"), "zov");
  // Archive, hidden and read-only; the last two were set by mattrib in MakeImage. The root below
  // has the directory bit alone.
  EXPECT_EQ(*machine->GetAttributes("D:\\SECRET.DAT"), 0x20 | 0x02 | 0x01);
  EXPECT_EQ(*machine->GetAttributes("D:\\"), 0x10);
  // Open without an access argument asks for writing too, which the read-only attribute refuses;
  // the same file opens below with Access::ReadOnly.
  auto refused = machine->Open("D:\\SECRET.DAT");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.fault().kind, failure::Kind::ReadOnly);
  EXPECT_TRUE(machine->Open("D:\\SECRET.DAT", dos::Access::ReadOnly).ok());
  EXPECT_FALSE(machine->ShortNameHint("D:\\Long File Name.txt").has_value());
  const dos::DosWorld world = machine->World();
  EXPECT_EQ(world.driveRoots[3], image.path);
  EXPECT_EQ(world.driveImages[3], "FAT16 hard disk");
}

TEST(ImageDrive, StoresInPlaceWithTheStampAndTheChecksOfAFolderDrive) {
  TempDir tmp;
  const FatImage image = MakeImage(tmp, "floppy.img", FatKind::Floppy12);
  const std::string conf =
      "[autoexec]\nmount c " + tmp / "bbs" + "\nimgmount a " + image.path + " -t floppy\nc:\n";
  auto machine = MachineWith(tmp, "x", conf);
  auto handle = machine->Open("A:\\FILES\\ZOV.EXE");
  ASSERT_TRUE(handle.ok()) << handle.fault().cause;
  ASSERT_TRUE(machine->Lock(*handle).ok());
  // A second installer finds the image held.
  auto second = MachineWith(tmp, "x", conf);
  auto other = second->Open("A:\\FILES\\ZOV.EXE");
  // Opening succeeds while the first machine holds the image; it is Lock that finds it taken.
  ASSERT_TRUE(other.ok());
  auto locked = second->Lock(*other);
  ASSERT_FALSE(locked.ok());
  EXPECT_EQ(locked.fault().kind, failure::Kind::Locked);
  EXPECT_TRUE(machine->CheckStillNamed(*handle, "A:\\FILES\\ZOV.EXE").ok());
  EXPECT_EQ(machine->CheckStillNamed(*handle, "A:\\LOWER.TXT").fault().kind,
            failure::Kind::Changed);
  // The file holds "zov", so two bytes at offset 1 replace "ov" and give "zZO".
  const uint8_t two[] = {'Z', 'O'};
  ASSERT_TRUE(machine->WriteAt(*handle, 1, two, 2).ok());
  // Two bytes at offset 2 would end at 4, past the file's length of 3. The write is refused whole,
  // so the byte at offset 2 stays "O" instead of becoming "Z".
  const auto beyond = machine->WriteAt(*handle, 2, two, 2);
  ASSERT_FALSE(beyond.ok());
  EXPECT_NE(beyond.fault().cause.find("nothing written"), std::string::npos);
  EXPECT_TRUE(machine->Close(*handle).ok());
  // Read back from the image itself after the handle is closed, not through the machine that wrote
  // it.
  const auto bytes = testsupport::FileOfImage(image, "::/FILES/ZOV.EXE");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "zZO");
  std::string report;
  EXPECT_EQ(testsupport::CheckVolume(image, report), 0) << report;
}

// A CD-ROM image mounted by -t iso or its synonym -t cdrom is read as the emulator reads it,
// and a file on it does not open for writing, as DOS answers on a CD-ROM.
TEST(ImageDrive, ACdRomImageIsReadAndNeverWritten) {
  TempDir tmp;
  testsupport::WriteText(tmp / "disc/README.TXT", "readme");
  ASSERT_TRUE(testsupport::MakeIso(testsupport::IsoMaker::Genisoimage, tmp / "disc",
                                   tmp / "files.iso", {}));
  // Kept to compare with the image after both rounds, including the refused opens for writing.
  const testsupport::Bytes before = testsupport::ReadFile(tmp / "files.iso");
  for (const char* type : {"iso", "cdrom"}) {
    auto machine = MachineWith(tmp, "staging",
                               "[autoexec]\nmount c " + tmp / "bbs" + "\nimgmount d " +
                                   tmp / "files.iso" + " -t " + type + "\nc:\n");
    EXPECT_TRUE(machine->Notes().empty()) << machine->Notes().front();
    EXPECT_EQ(machine->World().driveImages[3], "ISO 9660 CD-ROM") << type;
    auto handle = machine->Open("D:\\README.TXT", dos::Access::ReadOnly);
    ASSERT_TRUE(handle.ok()) << handle.fault().cause;
    uint8_t buffer[16] = {};
    // The buffer is larger than the six bytes of the file, so the count returned, not the buffer's
    // size, sets the length of the text compared.
    auto read = machine->Read(*handle, buffer, sizeof buffer);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), *read), "readme");
    auto refused = machine->Open("D:\\README.TXT");
    ASSERT_FALSE(refused.ok());
    // 5 is DOS's "access denied".
    EXPECT_EQ(refused.fault().dosCode, 5);
  }
  EXPECT_EQ(testsupport::ReadFile(tmp / "files.iso"), before);
}

}  // namespace
