#include "platform/dos/iso_record.h"

#include <algorithm>
#include <cstring>

namespace dos {
namespace {

uint32_t Le32(const uint8_t* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

constexpr uint8_t FlagHidden = 0x01;
constexpr uint8_t FlagFolder = 0x02;

// The forks cut the extension to three characters and a name without one to eight; 0.74
// only moves the extension up behind the eighth character and cuts the whole to twelve.
void CutName(std::string& name, const CdRules& rules) {
  const size_t dot = name.find('.');
  if (rules.cutToEightThree) {
    if (dot == std::string::npos) {
      if (name.size() > 8) name.resize(8);
      return;
    }
    if (name.size() - dot > 4) name.resize(dot + 4);
  }
  if (dot != std::string::npos && dot > 8) name.erase(8, dot - 8);
  if (name.size() > 12) name.resize(12);
}

}  // namespace

RecordRead ReadIsoRecord(const uint8_t* bytes, size_t available, IsoRecord& record,
                         RecordFormat format) {
  record = {};
  record.length = bytes[0];
  if (record.length < IsoRecordHead || record.length > available) return RecordRead::Lie;
  // Extended attributes (XA) and interleaved files the emulators do not read.
  if (bytes[1] != 0 || bytes[26] != 0 || bytes[27] != 0) return RecordRead::End;
  const uint8_t identLength = bytes[32];
  if (record.length < IsoRecordHead + identLength) return RecordRead::Lie;
  if (identLength > 200) return RecordRead::End;
  record.extent = Le32(bytes + 2);
  record.size = Le32(bytes + 10);
  std::memcpy(record.recorded, bytes + 18, sizeof record.recorded);
  record.flags = bytes[format == RecordFormat::HighSierra ? 24 : 25];
  record.ident.assign(reinterpret_cast<const char*>(bytes + IsoRecordHead), identLength);
  return RecordRead::Entry;
}

bool IsFolder(const IsoRecord& record) { return (record.flags & FlagFolder) != 0; }

bool IsSelfOrParent(const IsoRecord& record) {
  return IsFolder(record) && record.ident.size() == 1 &&
         (record.ident[0] == '\0' || record.ident[0] == '\1');
}

std::string IsoDosName(const IsoRecord& record, const CdRules& rules) {
  if (IsSelfOrParent(record)) return record.ident[0] == '\0' ? "." : "..";
  std::string name = record.ident.substr(0, record.ident.find('\0'));
  if (!IsFolder(record)) {
    // Some discs have no version suffix, so everything from the first ';' goes.
    name = name.substr(0, name.find(';'));
    if (!name.empty() && name.back() == '.') name.pop_back();
  }
  CutName(name, rules);
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

uint8_t IsoAttributes(const IsoRecord& record, const CdRules& rules) {
  uint8_t attributes = IsFolder(record) ? rules.folderAttributes : rules.fileAttributes;
  if (record.flags & FlagHidden) attributes |= 0x02;
  return attributes;
}

uint32_t IsoStamp(const IsoRecord& record, const CdRules& rules) {
  const uint8_t* t = record.recorded;
  const int years = 1900 + t[0] - 1980;
  uint32_t date = 0;
  if (rules.clampYears) {
    date = std::clamp(years, 0, 127) << 9 | (t[1] & 0x0f) << 5 | (t[2] & 0x1f);
  } else {
    // 0.74 and DOSBox-X mask the year to seven bits and a month to six, which may run into
    // the year's bits: the date DOS gets is that one.
    date = ((years & 0x7f) << 9 | (t[1] & 0x3f) << 5 | (t[2] & 0x1f)) & 0xffff;
  }
  const uint32_t time = (t[3] & 0x1f) << 11 | (t[4] & 0x3f) << 5 | ((t[5] / 2) & 0x1f);
  return date << 16 | time;
}

}  // namespace dos
