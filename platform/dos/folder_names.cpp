#include "platform/dos/folder_names.h"

#include <algorithm>

#include "platform/cp437/codepage.h"
#include "platform/dos/short_name.h"

namespace dos {
namespace {

// How DEL shows in code page 437.
constexpr char32_t HouseGlyph = U'\u2302';
constexpr uint8_t Del = 0x7F;

// The emulator's binary search of a list sorted by name, the list given by its size and the
// comparison of the name with its i-th entry: the index it lands on, or none.
template <typename Compare>
std::optional<size_t> SearchSorted(size_t size, Compare compare) {
  ptrdiff_t low = 0;
  ptrdiff_t high = static_cast<ptrdiff_t>(size) - 1;
  while (low <= high) {
    const ptrdiff_t mid = (low + high) / 2;
    const int result = compare(static_cast<size_t>(mid));
    if (result > 0) {
      low = mid + 1;
    } else if (result < 0) {
      high = mid - 1;
    } else {
      return static_cast<size_t>(mid);
    }
  }
  return std::nullopt;
}

int Compare(const std::string& a, const std::string& b) { return a.compare(b); }

}  // namespace

bool HostNameBytes(std::string_view hostName, const VariantNames& rules, std::string& shown) {
  bool plain = true;
  for (const char c : hostName) plain = plain && c >= ' ' && static_cast<uint8_t>(c) <= Del;
  if (plain) {
    shown.assign(hostName);
    return true;
  }
  if (rules.hostBytes == HostBytes::AsTheyAre) {
    if (std::any_of(hostName.begin(), hostName.end(),
                    [](char c) { return static_cast<uint8_t>(c) < ' '; })) {
      return false;
    }
    shown.assign(hostName);
    return true;
  }
  // DEL itself is taken as it stands; its glyph ⌂ is none of the characters DOSBox-X writes
  // in code page 437, so a name with it is not there.
  return cp437::FromUtf8(hostName, shown, [](char32_t ch) -> std::optional<uint8_t> {
    if (ch == Del) return Del;
    if (ch == HouseGlyph) return std::nullopt;
    return cp437::FromUnicode(ch);
  });
}

std::optional<uint8_t> LeadByte(std::string_view hostName, const VariantNames& rules) {
  const size_t start = hostName.find_first_not_of(' ');
  if (start == std::string_view::npos || hostName[start] == '.') return std::nullopt;
  for (const char c : hostName) {
    if (static_cast<uint8_t>(c) < ' ' || static_cast<uint8_t>(c) >= Del) return std::nullopt;
  }
  const uint8_t lead = TypedUpperCase(static_cast<uint8_t>(hostName[start]), rules);
  // A byte DOSBox-X writes '_' makes a long name, whose first byte is that '_'.
  if (rules.forbiddenBytesToUnderscore && ForbiddenInShownName(lead)) return '_';
  return lead;
}

bool FolderNames::Holds(const std::string& name) const {
  if (!rules_.sortsWhenRead) return held_.count(name) != 0;
  // Read first and sorted after: the search looks in the list as read so far, unsorted.
  return SearchSorted(names_.size(),
                      [&](size_t i) { return Compare(name, names_[i]); })
      .has_value();
}

unsigned FolderNames::NextNumber(const std::string& formName) const {
  const auto landed = SearchSorted(numbered_.size(), [&](size_t i) {
    return CompareWithShortName(formName, names_[numbered_[i]]);
  });
  if (!landed) return 1;
  // The last of the run of names equal to it from where the search landed.
  size_t at = *landed;
  while (at + 1 < numbered_.size() &&
         CompareWithShortName(formName, names_[numbered_[at + 1]]) == 0) {
    ++at;
  }
  return numbers_[numbered_[at]] + 1;
}

void FolderNames::AddNumbered(uint32_t entry) {
  const auto place =
      std::upper_bound(numbered_.begin(), numbered_.end(), entry,
                       [&](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  numbered_.insert(place, entry);
}

void FolderNames::Add(std::string_view shown) {
  const NameForm form = FormOf(shown, rules_);
  const auto entry = static_cast<uint32_t>(names_.size());
  std::string plain = PlainName(form);
  if (!form.isLong && !Holds(plain)) {
    names_.push_back(std::move(plain));
    numbers_.push_back(0);
  } else {
    const unsigned number = NextNumber(form.name);
    names_.push_back(NumberedName(form, number));
    numbers_.push_back(number);
    AddNumbered(entry);
  }
  if (!rules_.sortsWhenRead) held_.insert(names_.back());
}

void FolderNames::Sort() {
  sorted_.resize(names_.size());
  for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
  const auto byName = [&](uint32_t a, uint32_t b) { return names_[a] < names_[b]; };
  // Sorted as it was read, each name after those equal to it; or by one sort afterwards,
  // which keeps no order among equal names, as the emulator's own does not.
  if (rules_.sortsWhenRead) {
    std::sort(sorted_.begin(), sorted_.end(), byName);
  } else {
    std::stable_sort(sorted_.begin(), sorted_.end(), byName);
  }
}

std::optional<size_t> FolderNames::Find(std::string dosName, size_t before,
                                        std::optional<size_t> total) const {
  RemoveTrailingDot(dosName);
  const auto lower = std::lower_bound(sorted_.begin(), sorted_.end(), dosName,
                                      [&](uint32_t a, const std::string& name) {
                                        return names_[a] < name;
                                      });
  const auto upper = std::upper_bound(lower, sorted_.end(), dosName,
                                      [&](const std::string& name, uint32_t a) {
                                        return name < names_[a];
                                      });
  // The entries not added sort before or after every one of the name, so the search's path
  // is that through the whole list.
  const size_t first = before + static_cast<size_t>(lower - sorted_.begin());
  const auto count = static_cast<size_t>(upper - lower);
  const auto landed = SearchSorted(total.value_or(sorted_.size()), [&](size_t i) {
    return i < first ? 1 : i >= first + count ? -1 : 0;
  });
  if (!landed) return std::nullopt;
  return *(lower + static_cast<ptrdiff_t>(*landed - first));
}

}  // namespace dos
