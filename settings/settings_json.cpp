#include "settings/settings_json.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "failure/quoting.h"
#include "settings/setting_forms.h"

namespace settings {
namespace {

using Json = nlohmann::ordered_json;

// Walks the text for the parser and counts how far it has read, so that a value of the
// wrong kind can be placed by line and column as the parser places its own faults.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* at, size_t* count) : at_(at), count_(count) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    ++at_;
    ++*count_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  size_t* count_;
};

// "line 3, column 14" of the byte at offset, counted as the parser counts.
std::string Place(std::string_view content, size_t offset) {
  size_t line = 1, column = 0;
  for (size_t i = 0; i < offset && i < content.size(); ++i) {
    if (content[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's events for one flat object of settings; anything else is a fault of shape.
class SettingsReader : public nlohmann::json_sax<Json> {
 public:
  SettingsReader(SettingsTable table, std::string_view content, const size_t& count,
                 std::vector<SettingValue>& values)
      : table_(table), content_(content), count_(count), values_(values) {}

  std::string error;

  bool null() override { return Wrong("null"); }
  bool boolean(bool value) override {
    if (!current_ || current_->kind != SettingKind::YesNo) return Wrong("true or false");
    return Take(value ? "Y" : "N");
  }
  bool number_integer(number_integer_t value) override { return Number(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Number(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Number(text); }
  bool string(string_t& value) override { return current_ ? Take(value) : Wrong("a string"); }
  bool binary(binary_t&) override { return Wrong("binary data"); }
  bool start_object(std::size_t) override {
    if (depth_++ == 0) return true;
    return Wrong("an object");
  }
  bool key(string_t& name) override {
    current_ = FindSetting(table_, name);
    if (current_ == nullptr) return Fault(UnknownSettingMessage(table_, name));
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override { return Wrong("an array"); }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& fault) override {
    // The parser's own words carry its line and column; its exception tag is left out.
    std::string text = fault.what();
    if (const size_t tag = text.find("] "); tag != std::string::npos) text.erase(0, tag + 2);
    error = text;
    return false;
  }

 private:
  bool Number(const std::string& text) {
    if (!current_ || current_->kind == SettingKind::Path ||
        current_->kind == SettingKind::DateFormat) {
      return Wrong("a number");
    }
    return Take(text);
  }
  bool Take(std::string text) {
    values_.push_back({current_, std::move(text)});
    return true;
  }
  bool Wrong(std::string_view what) {
    if (depth_ == 0) return Fault("a JSON object of settings is wanted, not " + std::string(what));
    return Fault(std::string(current_->name) + ": " + std::string(what) +
                 " is not a value it takes");
  }
  bool Fault(const std::string& message) {
    error = Place(content_, count_) + ": " + message;
    return false;
  }

  SettingsTable table_;
  std::string_view content_;
  const size_t& count_;
  std::vector<SettingValue>& values_;
  const Setting* current_ = nullptr;
  int depth_ = 0;
};

Json SettingJson(const Setting& setting, ConstRecord record) {
  const uint8_t byte = record[setting.offset];
  switch (setting.kind) {
    case SettingKind::YesNo:
      if (byte <= 1) return byte == 1;
      return byte;
    case SettingKind::BbsType:
    case SettingKind::Color: return byte;
    case SettingKind::Path:
    case SettingKind::DateFormat: break;
  }
  return SettingShown(setting, record);
}

}  // namespace

std::string SettingsJson(SettingsTable table, ConstRecord record) {
  Json object = Json::object();
  for (const Setting& setting : table)
    object[std::string(setting.name)] = SettingJson(setting, record);
  return failure::JsonQuoted(object.dump(2)) + "\n";
}

std::string ChosenSettingsJson(std::span<const Setting* const> settings, ConstRecord record) {
  if (settings.size() == 1) {
    return failure::JsonQuoted(SettingJson(*settings.front(), record).dump()) + "\n";
  }
  Json object = Json::object();
  for (const Setting* setting : settings)
    object[std::string(setting->name)] = SettingJson(*setting, record);
  return failure::JsonQuoted(object.dump(2)) + "\n";
}

bool ReadSettingsJson(SettingsTable table, std::string_view source, std::string_view content,
                      std::vector<SettingValue>& values, std::string& error) {
  // The parser takes a NUL byte for the end of its input: what stands before it would be
  // applied and the rest left unread. No JSON text holds one, wherever it stands.
  if (const size_t nul = content.find('\0'); nul != std::string_view::npos) {
    error = std::string(source) + ": " + Place(content, nul + 1) +
            ": a NUL byte, which no JSON "
            "text holds; nothing is applied";
    return false;
  }
  size_t count = 0;
  std::vector<SettingValue> read;
  SettingsReader reader(table, content, count, read);
  const CountingIterator first(content.data(), &count),
      last(content.data() + content.size(), &count);
  if (!Json::sax_parse(first, last, &reader)) {
    error = std::string(source) + ": " + reader.error;
    return false;
  }
  values.insert(values.end(), read.begin(), read.end());
  return true;
}

}  // namespace settings
