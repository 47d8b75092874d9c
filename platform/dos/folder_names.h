// The names an emulator gives the entries of one host folder, made as it makes them: it reads
// the folder once, in the host's order, and gives each entry its DOS name there, numbering a
// long name from the short names made so far by its own comparison (CompareWithShortName) in
// a list it keeps sorted; then DOS finds a name by a binary search of the folder's list sorted
// by DOS name, which is also the order its find first/next lists it in. Where two entries
// share a name, the search lands on one of them, and that one alone opens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/short_name.h"
#include "platform/dos/variant_names.h"

namespace dos {

// A DOS name of at most 8.3 bytes, kept in place: a folder of many entries is not a string each.
class DosName {
 public:
  DosName() = default;
  explicit DosName(std::string_view name);
  std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, 12> bytes_{};
  uint8_t size_ = 0;
};

uint64_t HashOf(std::string_view name);

// A set of names by open addressing, kept as small numbers: the names a folder holds (Key: the
// entry's index, told apart by its name, which keyOf gives) or, where two names are told apart
// by their hashes alone, the names' 32-bit hashes (keyOf: none).
class NameSet {
 public:
  using KeyOf = std::function<std::string_view(uint32_t)>;
  explicit NameSet(KeyOf keyOf = nullptr) : keyOf_(std::move(keyOf)) {}
  // False when the name was there already; key is its entry, or for hashes alone unused.
  bool Insert(std::string_view name, uint32_t key);
  bool Contains(std::string_view name) const;

 private:
  uint32_t Stored(std::string_view name, uint32_t key) const;
  uint64_t Place(std::string_view name) const;  // where it is looked for first
  bool Same(uint32_t stored, std::string_view name) const;
  void Grow();

  KeyOf keyOf_;
  std::vector<uint32_t> slots_;  // the key + 1 (or the hash, never 0); 0: empty
  size_t count_ = 0;
};

class FolderNames {
 public:
  explicit FolderNames(const VariantNames& rules) : rules_(rules) {}
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

  // The next entry in the host's order, by its DOS bytes (HostNameBytes).
  void Add(std::string_view shown);
  // The next entry in the host's order, one whose name cannot share a first byte with the
  // names looked up (plain ASCII, beginning with another byte than theirs and than '~', and
  // with no '~'): it is not named, but takes its place in the emulator's lists and searches by
  // its first byte, which is all that their comparisons with those names look at. Not in a
  // folder sorted once read, where the searches meet the others' whole names.
  void AddOther(uint8_t lead, bool numbered);

  size_t Size() const { return names_.size(); }
  std::string_view NameOf(size_t entry) const { return names_[entry].View(); }
  // The entries named, in the order DOS lists them: its list sorted by name.
  std::vector<uint32_t> ListingOrder() const;

  // The entry named that a DOS name opens, as the emulator's search of the sorted list lands
  // on it; none where it lands on no entry, or on one that was not named.
  std::optional<size_t> Find(std::string dosName) const;
  // The same in a folder named whole, with its listing order at hand.
  std::optional<size_t> Find(std::string dosName, const std::vector<uint32_t>& order) const;

 private:
  // A place in the emulator's list of made-up names: an entry named, or one known by its
  // first byte.
  struct Place {
    uint32_t entry;  // an entry named, or Other
    uint8_t lead;    // the first byte of an entry not named
  };
  static constexpr uint32_t Other = UINT32_MAX;

  // Where the search of the whole list, below entries before those of the name, lands.
  std::optional<size_t> Landing(size_t below, size_t same) const;
  bool Holds(std::string_view name) const;
  unsigned NextNumber(std::string_view formName) const;
  Place NumberedAt(size_t index) const;
  size_t NumberedSize() const { return numbered_.size() + othersNumbered_; }
  void AddNumbered(uint32_t entry);

  const VariantNames& rules_;
  std::deque<DosName> names_;       // each entry's DOS name, in the host's order
  std::vector<uint32_t> numbered_;  // entries with made-up names, sorted by name
  NameSet held_{[this](uint32_t entry) { return names_[entry].View(); }};  // the names so far
  // Of the entries not named, by first byte: how many, and how many have made-up names.
  std::array<uint32_t, 256> others_{};
  std::array<uint32_t, 256> othersNumberedByLead_{};
  size_t othersNumbered_ = 0;
  std::array<uint32_t, 256> numberedByLead_{};  // entries named with made-up names, by first byte
};

// The entries of a folder that are not named, as they are read: the first byte of each one's
// DOS name, and whether it is a made-up one (a long name, or the second of a plain name).
class OtherNames {
 public:
  explicit OtherNames(const VariantNames& rules) : rules_(rules) {}
  struct Other {
    uint8_t lead;
    bool numbered;
  };
  Other Read(std::string_view shown);

 private:
  const VariantNames& rules_;
  NameSet held_;  // the plain names so far, by their hashes
};

// A host name's DOS bytes as the variant takes them; false for one that DOS never sees (a
// control byte, or a character code page 437 lacks where the variant converts).
bool HostNameBytes(std::string_view hostName, const VariantNames& rules, std::string& shown);

// The first byte the DOS name of a host name will have, where that is plain without making the
// name (for a name of ASCII bytes that does not begin with a dot); none where it is not.
std::optional<uint8_t> LeadByte(std::string_view hostName, const VariantNames& rules);

}  // namespace dos
