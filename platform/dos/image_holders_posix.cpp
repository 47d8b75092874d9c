#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/dos/image_holders.h"

namespace dos {
namespace {

std::string NameOf(const std::string& process) {
  std::string name;
  if (FILE* comm = std::fopen(("/proc/" + process + "/comm").c_str(), "r")) {
    for (int c; (c = std::fgetc(comm)) != EOF && c != '\n';) name += static_cast<char>(c);
    std::fclose(comm);
  }
  return name;
}

// Whether one of the process's descriptors is the file.
bool Holds(const std::string& process, const struct stat& file) {
  const std::string folder = "/proc/" + process + "/fd";
  DIR* descriptors = opendir(folder.c_str());
  if (descriptors == nullptr) return false;  // gone, or another user's
  bool holds = false;
  while (const dirent* entry = readdir(descriptors)) {
    struct stat opened;
    if (entry->d_name[0] == '.' || stat((folder + "/" + entry->d_name).c_str(), &opened) != 0)
      continue;
    if (opened.st_dev == file.st_dev && opened.st_ino == file.st_ino) {
      holds = true;
      break;
    }
  }
  closedir(descriptors);
  return holds;
}

}  // namespace

std::vector<std::string> OtherHolders(const std::string& path) {
  std::vector<std::string> holders;
  struct stat file;
  if (stat(path.c_str(), &file) != 0) return holders;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return holders;
  const std::string self = std::to_string(getpid());
  while (const dirent* entry = readdir(processes)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    const std::string process = entry->d_name;
    if (process != self && Holds(process, file))
      holders.push_back(process + " (" + NameOf(process) + ")");
  }
  closedir(processes);
  return holders;
}

}  // namespace dos
