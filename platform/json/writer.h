#pragma once
// Compact JSON writer for plain records (save data, room properties, backend requests).
//
//   engine::json::Writer w;
//   w.BeginObject().Key("coins").Int(1200).Key("name").String("ann").EndObject();
//   std::string text = w.Take();   // {"coins":1200,"name":"ann"}
//
// Members come out in call order with no whitespace; commas are inserted for you. Misuse — a value
// in an object without a Key, a Key outside an object, an End that does not match its Begin, a
// second top-level value, Take before the document is complete — throws std::logic_error, because
// it is a bug in the caller, never a property of the data.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

class Writer {
public:
    Writer& BeginObject();
    Writer& EndObject();
    Writer& BeginArray();
    Writer& EndArray();
    Writer& Key(std::string_view name);

    Writer& Int(std::int64_t value);
    // Shortest text that reads back as the same float, always with a '.' or an exponent
    // (0.0f -> 0.0, 0.1f -> 0.1). JSON has no NaN or infinity: those write 0.0 with a warning.
    Writer& Float(float value);
    Writer& Double(double value);
    Writer& Bool(bool value);
    // Escapes quotes, backslashes and control characters; bytes that are not valid UTF-8 become
    // U+FFFD (with a warning) so the output always parses.
    Writer& String(std::string_view value);
    Writer& Null();

    // True once one complete top-level value has been written.
    bool Complete() const { return done_ && stack_.empty(); }
    // Hands over the finished text and leaves the writer empty for the next document.
    std::string Take();

private:
    enum class Container : std::uint8_t { Object, Array };
    struct Frame {
        Container kind;
        bool empty = true;
        bool keyPending = false;
    };

    void BeforeValue(const char* what);
    void AfterValue();
    void WriteNonFinite();

    std::string out_;
    std::vector<Frame> stack_;
    std::string lastKey_;  // names the member in warnings about its value
    bool done_ = false;
};

}  // namespace engine::json
