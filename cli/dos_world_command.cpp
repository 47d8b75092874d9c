#include "cli/dos_world_command.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/command_failure.h"
#include "platform/cp437/codepage.h"
#include "platform/dos/host_path.h"

namespace cli {
namespace {

using Json = nlohmann::ordered_json;

// The index counts from 0, so 2 gives "C:"; it must stay below 26 to give a letter.
std::string Letter(size_t drive) { return std::string(1, static_cast<char>('A' + drive)) + ":"; }

// A host name or folder as the terminal may get it: whatever bytes the host or a
// configuration holds, none of them is obeyed by the terminal.
std::string Host(const std::string& text) { return failure::Quoted(text, failure::Uncut); }

// A host folder or file by its path, as the host spells it (C:\BBSROOT on Windows).
std::string HostPath(const std::string& path) { return Host(dos::ShownHostPath(path)); }

std::string VariantOrigin(const dos::DosWorld& world) {
  return world.variantTold ? "named by DOSBOX_VARIANT or by the configuration file"
                           : "nothing tells it, so the emulator is taken to be DOSBox 0.74";
}

// The backslash is added here: drive 2 with "BBS" gives "C:\BBS", and an empty directory gives the
// root, "C:\".
std::string CurrentDirectory(const dos::DosWorld& world) {
  return cp437::ToUtf8(Letter(world.currentDrive) + "\\" + world.currentDirectory);
}

// JSON of host names and folders: the serializer lets DEL and C1 stand raw in a string, a
// byte that is no UTF-8 it replaces.
std::string JsonText(const Json& json) {
  return failure::JsonQuoted(json.dump(2, ' ', false, Json::error_handler_t::replace)) + "\n";
}

failure::Status Written(TextOutput& out) {
  if (out.Flush()) return {};
  return NotWritten("cannot write to standard output");
}

// A folder to list, refused in our words: the folder as the user typed it, then why.
failure::Fault FolderRefused(const std::string& folder, failure::Kind kind, std::string why) {
  failure::Fault fault;
  fault.kind = kind;
  fault.dosName = folder;
  fault.cause = std::move(why);
  return fault;
}

failure::Status Drives(const CommandLine& line, const dos::Dos& dos, TextOutput& out) {
  const dos::DosWorld world = dos.World();
  if (line.json) {
    Json json = Json::object();
    Json configurations = Json::array();
    for (const std::string& file : world.configFiles)
      configurations.push_back(dos::ShownHostPath(file));
    json["configurations"] = configurations;
    if (world.configFiles.empty()) json["noConfiguration"] = world.noConfig;
    json["variant"] = world.variant;
    json["variantTold"] = world.variantTold;
    Json drives = Json::object(), images = Json::object(), leftOut = Json::object();
    for (size_t d = 0; d < 26; ++d) {
      if (!world.driveRoots[d].empty()) drives[Letter(d)] = dos::ShownHostPath(world.driveRoots[d]);
      if (!world.driveImages[d].empty()) images[Letter(d)] = world.driveImages[d];
      if (!world.leftOut[d].empty()) leftOut[Letter(d)] = world.leftOut[d];
    }
    json["drives"] = drives;
    json["images"] = images;
    Json own = Json::array();
    for (size_t d = 0; d < 26; ++d) {
      if (world.ownDrives[d]) own.push_back(Letter(d));
    }
    json["emulatorDrives"] = own;
    json["leftOut"] = leftOut;
    json["path"] = cp437::ToUtf8(world.path);
    json["current"] = CurrentDirectory(world);
    out << JsonText(json);
    return Written(out);
  }
  if (world.configFiles.empty()) {
    out << "configuration: none (" << Host(world.noConfig) << ")\n";
  }
  for (const std::string& file : world.configFiles)
    out << "configuration: " << HostPath(file) << '\n';
  out << "variant: " << world.variant << " (" << VariantOrigin(world) << ")\n";
  for (size_t d = 0; d < 26; ++d) {
    if (!world.driveRoots[d].empty()) {
      out << Letter(d) << ' ' << HostPath(world.driveRoots[d]);
      if (!world.driveImages[d].empty()) out << " (" << world.driveImages[d] << " image)";
      out << '\n';
    }
    if (world.ownDrives[d]) out << Letter(d) << " the emulator's own, which holds no host folder\n";
    if (!world.leftOut[d].empty())
      out << Letter(d) << " left out: " << Host(world.leftOut[d]) << '\n';
  }
  out << "PATH: " << Host(cp437::ToUtf8(world.path)) << '\n';
  out << "current: " << CurrentDirectory(world) << '\n';
  return Written(out);
}

const char* WhyName(dos::DosListed::Why why) {
  switch (why) {
    case dos::DosListed::Device: return "device";
    case dos::DosListed::Characters: return "characters";
    case dos::DosListed::Dots: return "dots";
    case dos::DosListed::Twin: return "twin";
    case dos::DosListed::Opens: break;
  }
  return "opens";
}

// Why a listed name opens nothing, as the text of --dir says it.
const char* WhyNot(dos::DosListed::Why why) {
  switch (why) {
    case dos::DosListed::Device: return "  (a DOS device: does not open)";
    case dos::DosListed::Characters:
      return "  (a character the emulator's DOS refuses: does not open)";
    case dos::DosListed::Dots: return "  (two dots, which DOS reads as no name: does not open)";
    case dos::DosListed::Twin:
      return "  (the name opens another entry: this one cannot be reached)";
    case dos::DosListed::Opens: break;
  }
  return "";
}

failure::Status Dir(const CommandLine& line, const dos::Dos& dos, TextOutput& out) {
  std::string folder;
  if (!cp437::FromUtf8(line.folder, folder, cp437::FromUnicode)) {
    return FolderRefused(line.folder, failure::Kind::Refused,
                         "a character that code page 437 lacks");
  }
  const auto listed = dos.ListFolder(folder);
  if (!listed) {
    // Not there is the question's word; a folder that could not be read says what the host
    // said, since what it holds is not known.
    if (listed.fault().kind != failure::Kind::Unreadable) {
      return FolderRefused(line.folder, failure::Kind::PathNotFound, "Path does not exist");
    }
    // Named as typed; the host's folder and cause stay as the host gave them.
    failure::Fault unread = listed.fault();
    unread.dosName = line.folder;
    return unread;
  }
  const std::vector<dos::DosListed>& entries = *listed;
  if (line.json) {
    Json json = Json::array();
    for (const dos::DosListed& entry : entries) {
      json.push_back({{"dos", cp437::ToUtf8(entry.dosName)},
                      {"directory", entry.isDirectory},
                      {"host", entry.hostName},
                      {"opens", entry.why == dos::DosListed::Opens},
                      {"why", WhyName(entry.why)},
                      {"listed", entry.listed}});
    }
    out << JsonText(json);
    return Written(out);
  }
  size_t unlisted = 0;
  for (const dos::DosListed& entry : entries) {
    if (!entry.listed) {
      ++unlisted;
      continue;
    }
    std::string name = cp437::ToUtf8(entry.dosName);
    // Padded by characters, not bytes, so that the host names line up.
    const size_t shown = cp437::ToUtf8(entry.dosName).size() - entry.dosName.size();
    name.resize(12 + shown, ' ');
    out << name << (entry.isDirectory ? " <DIR> " : "       ") << Host(entry.hostName)
        << WhyNot(entry.why) << '\n';
  }
  if (unlisted != 0) {
    out << "(" << std::to_string(unlisted).c_str()
        << " more that the emulator's dir leaves out: host names that begin with '.'; they open)\n";
  }
  return Written(out);
}

}  // namespace

failure::Status RunDosWorldCommand(const CommandLine& line, const dos::Dos& dos, TextOutput out) {
  if (line.action == CommandLine::Drives) return Drives(line, dos, out);
  return Dir(line, dos, out);
}

}  // namespace cli
