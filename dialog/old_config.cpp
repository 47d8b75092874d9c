#include "dialog/old_config.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/question.h"
#include "dialog/run.h"
#include "settings/dos_path.h"

namespace dialog {
namespace {

constexpr uint8_t TextColumn = 3;
constexpr size_t FoundNameColumn = 11;
constexpr size_t FoundNameLength = 70;

constexpr settings::QuestionRow ImportQuestion{
    "Use this CFG to load old configuration    [Y/N]  : ", 1, settings::YesNoLength,
    settings::YesNoLength};

// The id at the start of the record: the next run finds the patch area by it.
constexpr size_t PatchIdSize = 9;

// Reads the old file's first bytes over the record; gives the count read.
OrEnd<uint32_t> ReadOldFile(Run& run, const std::string& name) {
  const auto handle = run.dos.Open(name);
  if (!handle) return run.FailOnFile("Unable to open CFG-file", handle.fault());
  std::vector<uint8_t> image(run.record.size());
  const auto read = run.dos.Read(*handle, image.data(), static_cast<uint32_t>(image.size()));
  if (!read) return run.FailOnFile("Unable to read CFG-file", read.fault());
  (void)run.dos.Close(*handle);  // only read: nothing to lose when closing fails
  const uint32_t count = std::min<uint32_t>(*read, static_cast<uint32_t>(image.size()));

  // The old file is an image of the record, but its first nine bytes take the place of the
  // id only when they are the id: a file from elsewhere, or one too short to hold it, would
  // otherwise leave a block that no run can find again.
  const bool holdsId = count >= PatchIdSize && std::equal(run.table.patchId.begin(),
                                                          run.table.patchId.end(), image.begin());
  const size_t from = holdsId ? 0 : std::min<size_t>(PatchIdSize, count);
  std::copy(image.begin() + static_cast<std::ptrdiff_t>(from),
            image.begin() + static_cast<std::ptrdiff_t>(count),
            run.record.begin() + static_cast<std::ptrdiff_t>(from));
  return count;
}

}  // namespace

Going ImportOldConfig(Run& run) {
  Screen& screen = run.screen;
  const auto found = settings::FindOnDosPath(run.dos, run.table.cfgName);
  if (!found) return {};
  const std::string& oldName = *found;

  screen.WriteAt("Found : ", screen.NextDialogRow(2), TextColumn, AttrGrey);
  screen.WriteAt(oldName.substr(0, FoundNameLength), screen.NextDialogRow(0),
                 static_cast<int>(FoundNameColumn), AttrWhite);

  // A rejected answer stays in the field for the next round, on the same row.
  auto use = AskQuestion(run, ImportQuestion, "Y", nullptr, settings::YesNoVerdict);
  if (use.Ended()) return use.TakeEnd();
  if (*use == "N") return {};

  auto count = ReadOldFile(run, oldName);
  if (count.Ended()) return count.TakeEnd();
  screen.WriteAt("Old configuration file used for default settings", screen.NextDialogRow(2),
                 TextColumn, AttrWhite);
  if (*count != run.table.recordSize) {
    screen.WriteAt("WARNING: New options must be installed", screen.NextDialogRow(2), TextColumn,
                   AttrLightMagenta);
  }
  return {};
}

}  // namespace dialog
