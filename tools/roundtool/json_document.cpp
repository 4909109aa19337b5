#include "json_document.h"

#include <string>
#include <vector>

#include "tool_error.h"

namespace roundtool {
namespace {

using nlohmann::json;

// Numbers kept as text travel in a binary value, which JSON text itself
// never gives; the subtype tells a whole number from one with a fraction
// or an exponent.
constexpr std::uint8_t kWholeNumberText = 1;
constexpr std::uint8_t kOtherNumberText = 2;

json number_text(const std::string& text, bool whole) {
  return json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), whole ? kWholeNumberText : kOtherNumberText);
}

bool is_whole_text(const std::string& text) { return text.find_first_of(".eE") == std::string::npos; }

// How deep and how large a document may be. Past either it is refused
// where it goes past, before memory goes to it, so that no input costs
// more than a few megabytes.
struct DocumentLimits {
  std::size_t deepest_nesting;
  std::size_t most_values;  // values and keys
  const char* kind;         // "a round's document", for the refusals
};

// A round's document nests four deep: the document, its rows, a row, a
// cell; one level more lets an array or object where a field's number
// belongs be named as such. It holds about 1 100 values (931 of them the
// cells' fields); the rest leaves room for other programs' own keys.
constexpr DocumentLimits kRoundDocument{5, 20'000, "a round's document"};
// A map of Tiled nests its layers' objects' properties deeper, and holds
// a tileset or two besides the round's 133 cells.
constexpr DocumentLimits kMapDocument{16, 100'000, "a map's document"};
// A world of Tiled lists its maps with five values each, up to 10 000 maps.
constexpr DocumentLimits kWorldDocument{6, 200'000, "a world's document"};

// Builds the document as the library's own parser does; the open arrays
// and objects are a stack of pointers, each into its parent, which stays
// put while the child is open.
class DocumentBuilder : public nlohmann::json_sax<json> {
 public:
  json take() { return std::move(root_); }

  bool null() override { return add(nullptr); }
  bool boolean(bool value) override { return add(value); }
  bool number_integer(number_integer_t value) override {
    // The library keeps every number from 0 up as unsigned, so a signed 0
    // was written "-0".
    return value == 0 ? add(number_text("-0", true)) : add(value);
  }
  bool number_unsigned(number_unsigned_t value) override { return add(value); }
  bool number_float(number_float_t, const string_t& text) override {
    return add(number_text(text, is_whole_text(text)));
  }
  bool string(string_t& value) override { return add(std::move(value)); }
  bool binary(binary_t& value) override { return add(json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return open(json::object()); }
  bool key(string_t& name) override {
    count_value();
    // A map of Tiled tells itself by its layers, which come before any
    // deep value of its own.
    if (open_.size() == 1 && name == "layers") limits_ = &kMapDocument;
    if (open_.size() == 1 && name == "maps") limits_ = &kWorldDocument;
    json& object = *open_.back();
    if (object.contains(name)) {
      throw ToolError(place() + ": the key " + quoted_string(name) + " appears twice");
    }
    keys_.back() = name;
    next_ = &object[name];
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array()); }
  bool end_array() override { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    // The library's message starts with its own tag in brackets.
    std::string reason = error.what();
    if (const auto end = reason.find("] "); reason.starts_with("[json.exception") && end != std::string::npos) {
      reason.erase(0, end + 2);
    }
    throw ToolError("not JSON: " + reason);
  }

 private:
  json* add(json value) {
    count_value();
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *next_ = std::move(value);
    return next_;
  }

  bool open(json container) {
    open_.push_back(add(std::move(container)));
    keys_.emplace_back();
    if (open_.size() > limits_->deepest_nesting) {
      throw ToolError(place() + ": arrays and objects nested deeper than " + limits_->kind + " has them");
    }
    return true;
  }

  void count_value() {
    if (++values_ > limits_->most_values) {
      throw ToolError(place() + ": more than the " + std::to_string(limits_->most_values) +
                      " values and keys " + limits_->kind + " may hold");
    }
  }

  bool close() {
    open_.pop_back();
    keys_.pop_back();
    return true;
  }

  // Where the innermost open value is, as the refusals name places:
  // rows[2][5], or "the document" for the whole.
  std::string place() const {
    std::string text;
    for (std::size_t depth = 1; depth < open_.size(); ++depth) {
      const json& parent = *open_[depth - 1];
      if (parent.is_array()) {
        text += "[" + std::to_string(parent.size() - 1) + "]";
      } else {
        text += (depth > 1 ? "." : "") + shown(keys_[depth - 1]);
      }
    }
    return text.empty() ? "the document" : text;
  }

  json root_;
  std::vector<json*> open_;
  std::vector<std::string> keys_;  // the key last read in each open object
  json* next_ = nullptr;           // where the value after a key goes
  std::size_t values_ = 0;
  const DocumentLimits* limits_ = &kRoundDocument;
};

}  // namespace

json parse_document(std::span<const std::uint8_t> bytes) {
  DocumentBuilder builder;
  json::sax_parse(bytes.begin(), bytes.end(), &builder);
  return builder.take();
}

WrittenNumber written_number(const json& value) {
  if (!value.is_binary() || !value.get_binary().has_subtype()) return {};
  const json::binary_t& text = value.get_binary();
  return {std::string(text.begin(), text.end()), text.subtype() == kWholeNumberText};
}

}  // namespace roundtool
