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

namespace {

// FNV-1a: the plain names of the entries not named are kept by a hash, which is all that telling
// a later one of the same name needs.
uint64_t HashOf(std::string_view name) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  return hash;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Runs of names equal to one being numbered are walked one by one this far; beyond it, by
// leaps over the rest of the run, as long runs (many long names of one stem) are whole.
constexpr size_t WalkedOneByOne = 8;

}  // namespace

bool FolderNames::Holds(const std::string& name) const {
  if (!rules_.sortsWhenRead) return held_.count(name) != 0;
  // Read first and sorted after: the search looks in the list as read so far, unsorted.
  return SearchSorted(names_.size(), [&](size_t i) { return Compare(name, names_[i]); })
      .has_value();
}

size_t FolderNames::NumberedSize() const { return numbered_.size() + othersLeft_; }

FolderNames::Place FolderNames::NumberedAt(size_t index) const {
  if (othersLeft_ == 0) return {numbered_[index], 0};
  // The list by first byte: of each, the entries not named first, then those named.
  size_t named = 0;
  for (unsigned lead = 0; lead < 256; ++lead) {
    const size_t others = othersNumbered_[lead];
    if (index < others) return {Other, static_cast<uint8_t>(lead)};
    index -= others;
    const size_t ownNamed = numberedByLead_[lead];
    if (index < ownNamed) return {numbered_[named + index], 0};
    index -= ownNamed;
    named += ownNamed;
  }
  return {Other, 0};
}

unsigned FolderNames::NextNumber(const std::string& formName) const {
  const size_t size = NumberedSize();
  const size_t nameBase = std::min<size_t>(std::min(formName.find('.'), formName.size()), 8);
  const auto equal = [&](size_t i) {
    const Place place = NumberedAt(i);
    if (place.entry == Other) return static_cast<uint8_t>(formName.front()) < place.lead ? -1 : 1;
    return Sign(
        CompareWithShortName(formName, nameBase, names_[place.entry], tildes_[place.entry]));
  };
  const auto landed = SearchSorted(size, equal);
  if (!landed) return 1;
  // The last of the run of names equal to it from where the search landed.
  size_t at = *landed;
  while (at + 1 < size && at < *landed + WalkedOneByOne && equal(at + 1) == 0) ++at;
  if (at == *landed + WalkedOneByOne) {
    size_t step = 1;
    while (at + step < size && equal(at + step) == 0) {
      at += step;
      step *= 2;
    }
    for (; step > 0; step /= 2) {
      if (at + step < size && equal(at + step) == 0) at += step;
    }
  }
  return numbers_[NumberedAt(at).entry] + 1;
}

void FolderNames::AddNumbered(uint32_t entry) {
  const auto place =
      std::upper_bound(numbered_.begin(), numbered_.end(), entry,
                       [&](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  numbered_.insert(place, entry);
  ++numberedByLead_[static_cast<uint8_t>(names_[entry].front())];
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
    tildes_.resize(names_.size());
    tildes_.back() = TildeOf(names_.back());
    AddNumbered(entry);
  }
  if (!rules_.sortsWhenRead) held_.insert(names_.back());
}

void FolderNames::AddOther(uint8_t lead, bool numbered) {
  ++others_[lead];
  if (numbered) {
    ++othersNumbered_[lead];
    ++othersLeft_;
  }
}

OtherNames::Other OtherNames::Read(std::string_view shown) {
  const NameForm form = FormOf(shown, rules_);
  // A second one of a plain name is a long name there too.
  const bool numbered = form.isLong || !held_.insert(HashOf(PlainName(form))).second;
  return {static_cast<uint8_t>(form.name.front()), numbered};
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

std::optional<size_t> FolderNames::Find(std::string dosName) const {
  RemoveTrailingDot(dosName);
  if (dosName.empty()) return std::nullopt;
  const auto lower =
      std::lower_bound(sorted_.begin(), sorted_.end(), dosName,
                       [&](uint32_t a, const std::string& name) { return names_[a] < name; });
  const auto upper =
      std::upper_bound(lower, sorted_.end(), dosName,
                       [&](const std::string& name, uint32_t a) { return name < names_[a]; });
  // The entries not named sort before or after every one of the name, by their first byte, so
  // the search's path is that through the whole list.
  size_t before = 0, total = sorted_.size();
  for (unsigned lead = 0; lead < 256; ++lead) {
    if (lead < static_cast<uint8_t>(dosName.front())) before += others_[lead];
    total += others_[lead];
  }
  const size_t first = before + static_cast<size_t>(lower - sorted_.begin());
  const auto count = static_cast<size_t>(upper - lower);
  const auto landed = SearchSorted(total, [&](size_t i) {
    return i < first ? 1 : i >= first + count ? -1 : 0;
  });
  if (!landed) return std::nullopt;
  return *(lower + static_cast<ptrdiff_t>(*landed - first));
}

}  // namespace dos
