// Fuzzes the key decoder with arbitrary terminal input: it never crashes, every key it gives
// is a PC key (a character, Ctrl-Break, or 0 with a scan code of its tables), the wait for a
// sequence always settles, and the same bytes give the same keys however they are cut.
//
// Input: byte 0 picks the cut point (as a fraction of the rest), the rest is the terminal's
// bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/textkit/key_decoder.h"
#include "tests/support/pc_keys.h"

namespace {

using textkit::Key;
using textkit::KeyDecoder;

std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = bytes.size() * data[0] / 255;

  KeyDecoder whole;
  whole.Feed(bytes);
  const std::vector<Key> keys = Drain(whole);
  for (const Key& key : keys) Check(testsupport::IsPcKey(key));

  KeyDecoder split;
  split.Feed(bytes.substr(0, cut));
  std::vector<Key> splitKeys = Drain(split);
  split.Feed(bytes.substr(cut));
  for (const Key& key : Drain(split)) splitKeys.push_back(key);
  Check(splitKeys == keys);

  KeyDecoder single;
  for (char c : bytes) single.Feed(static_cast<uint8_t>(c));
  Check(Drain(single) == keys);
  Check(single.Waiting() == whole.Waiting());

  // The wait settles whatever is held, and the decoder takes the next key as it comes.
  whole.Timeout();
  Check(!whole.Waiting());
  for (const Key& key : Drain(whole)) Check(testsupport::IsPcKey(key));
  whole.Feed(static_cast<uint8_t>('a'));
  const std::vector<Key> after = Drain(whole);
  Check(after.size() == 1 && after[0] == textkit::Char('a'));
  return 0;
}
