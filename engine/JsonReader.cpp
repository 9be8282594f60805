/*
 * Turns JSON text or a file into a document in two passes, and words the reasons for what it turns
 * down. ReadFile asks WhyNotAFile and the file size before it opens anything, then hands the bytes
 * to Parse. Parse runs the text through Checker, whose callbacks count and measure without
 * building a document, and builds one from the same text once that pass has succeeded. Checker
 * writes into the caller's Error, where the first reason stands. The preview, number and path
 * helpers serve code that examines single values afterwards.
 */
#include "engine/JsonReader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine::json {

namespace {

// Counted in bytes, not characters, so text outside ASCII shows fewer than 60 characters.
constexpr std::size_t kPreview = 60;

// Cuts to at most `max` bytes without splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view s, std::size_t max) {
    if (s.size() <= max) return s;
    // The loop steps back while the first byte left out is a continuation byte. With max 4 and
    // "abc" followed by a two-byte character, s[4] is its second byte, so n drops to 3 and the
    // whole character goes.
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The dots count towards the limit: 61 ASCII bytes become 57 and the dots, 60 in all.
std::string Finish(std::string s) {
    if (s.size() <= kPreview) return s;
    return std::string(CutUtf8(s, kPreview - 3)) + "...";
}

// Cutting before the dump keeps a very long string from being copied and escaped whole. The
// replace handler puts a replacement character for invalid UTF-8, where the default one would
// throw.
std::string DumpText(std::string_view s) {
    return nlohmann::json(std::string(CutUtf8(s, kPreview)))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes compact JSON depth first until the text passes kPreview. The last piece may overshoot,
// which Finish trims. A loop stops early only once the text is over the limit, so the bracket
// added after it cannot make a shortened list look complete.
void Append(const nlohmann::json& v, std::string& out) {
    if (out.size() > kPreview) return;
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= kPreview; ++it) {
            if (!first) out += ',';
            first = false;
            out += DumpText(it.key());
            out += ':';
            Append(it.value(), out);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= kPreview; ++it) {
            if (!first) out += ',';
            first = false;
            Append(*it, out);
        }
        out += ']';
    } else if (v.is_string()) {
        out += DumpText(v.get_ref<const std::string&>());
    } else {
        out += v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

// The first pass: sees every value once, keeps only the path to the current one.
class Checker : public nlohmann::json_sax<nlohmann::json> {
  public:
    Checker(const Limits& limits, Error& error) : limits_(limits), error_(error) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    // The value is counted before its length is checked, so that a refusal names this text's own
    // index and not the one before it.
    bool string(string_t& s) override {
        if (!Value()) return false;
        return Text(s);
    }
    // JSON text has no binary values; the base class requires the override.
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        // A key arrives only inside an object, so start_object has already pushed a frame. The key
        // is stored before either check, which lets Path name the very entry that is refused.
        Frame& f = frames_.back();
        f.key = std::string(CutUtf8(k, kPreview));
        if (++f.count > limits_.maxItems) return Refuse(Path(false), TooMany());
        return Text(k);
    }
    bool end_object() override {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) override {
        // The number was never passed to number_float, so its list has not counted it. In [1,
        // 1e999] the count is still 1, and the pending path gives [1], the right index.
        if (ex.id == 406)  // a number that does not fit a double
            return Refuse(Path(true), "is a number out of range (" + PreviewText(lastToken) + ")");
        std::string what = ex.what();
        // Drops the library's bracketed exception name, which comes before these words.
        auto at = what.find("parse error");
        if (at != std::string::npos) what = what.substr(at);
        // The library quotes the whole last token, which can be a megabyte long.
        if (!lastToken.empty()) {
            auto pos = what.find(lastToken);
            if (pos != std::string::npos)
                what.replace(pos, lastToken.size(), std::string(CutUtf8(lastToken, kPreview)));
        }
        if (what.size() > 200) what = std::string(CutUtf8(what, 197)) + "...";
        return Refuse("file", "is not valid JSON (" + what + ")");
    }

  private:
    struct Frame {
        bool array;
        // Entries begun so far: values in a list, keys in an object, a repeated key counting each
        // time.
        std::size_t count = 0;
        std::string key;
    };

    // Counts a value in its list; false when the list is full.
    bool Value() {
        // Object entries are counted in key() and the root belongs to no list, so both pass
        // uncounted.
        if (frames_.empty() || !frames_.back().array) return true;
        if (++frames_.back().count > limits_.maxItems) return Refuse(Path(false), TooMany());
        return true;
    }
    bool Open(bool array) {
        if (!Value()) return false;
        // Tested before the push, so maxDepth is the number of frames that may be open at once.
        // With 1, the root object opens at size 0 and an object inside it is refused at size 1.
        if (static_cast<int>(frames_.size()) >= limits_.maxDepth)
            return Refuse(Path(false), "nests deeper than the " + std::to_string(limits_.maxDepth) +
                                           " levels this file may have");
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Text(const std::string& s) {
        if (s.size() <= limits_.maxString) return true;
        return Refuse(Path(false), "is a text of " + std::to_string(s.size()) +
                                       " bytes, more than the " +
                                       std::to_string(limits_.maxString) + " allowed");
    }
    std::string TooMany() const {
        return "has more than the " + std::to_string(limits_.maxItems) + " entries allowed";
    }
    // The path of the value being read; `pending` when a list has not counted it yet.
    std::string Path(bool pending) const {
        // Joins one step per open frame. An object at key "pages" holding a list that has counted
        // three values gives "pages[2]". An object with no key yet adds nothing, and an empty path
        // becomes "file".
        std::string p;
        for (const Frame& f : frames_) {
            if (f.array) {
                std::size_t index = f.count == 0 ? 0 : f.count - 1;
                if (pending && &f == &frames_.back()) index = f.count;
                p += "[" + std::to_string(index) + "]";
            } else if (f.count > 0) {
                if (!p.empty()) p += '.';
                p += f.key;
            }
        }
        return p.empty() ? "file" : p;
    }
    bool Refuse(std::string field, std::string reason) {
        // Returning false stops the parser; the test keeps the first reason if another refusal
        // follows.
        if (error_.reason.empty()) error_ = {std::move(field), std::move(reason)};
        return false;
    }

    const Limits& limits_;
    Error& error_;
    std::vector<Frame> frames_;
};

}  // namespace

bool Parse(std::string_view text, const Limits& limits, nlohmann::json& out, Error& error) {
    // Refuse writes only into an empty reason, so an error left from an earlier call has to go
    // first.
    error = {};
    if (text.size() > limits.maxBytes) {
        error = {"file", "is " + std::to_string(text.size()) + " bytes, more than the " +
                             std::to_string(limits.maxBytes) + " allowed"};
        return false;
    }
    Checker checker(limits, error);
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &checker);
    if (!ok) {
        if (error.reason.empty()) error = {"file", "is not valid JSON"};
        return false;
    }
    // The second pass runs without exceptions and reports failure as a discarded value. Building
    // into a local leaves the caller's document alone until success is certain.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = {"file", "is not valid JSON"};
        return false;
    }
    out = std::move(doc);
    return true;
}

std::string WhyNotAFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // This follows symbolic links, so a link to a regular file counts as a regular file.
    const fs::file_status status = fs::status(path, ec);
    if (ec) return "cannot be read: " + SystemReason(ec);
    switch (status.type()) {
        case fs::file_type::regular:
            return "";
        case fs::file_type::directory:
            return "is a folder, not a file";
        case fs::file_type::fifo:
            return "is a named pipe, not a file";
        case fs::file_type::socket:
            return "is a socket, not a file";
        case fs::file_type::block:
        case fs::file_type::character:
            return "is a device, not a file";
        default:
            return "is not a file";
    }
}

std::string SystemReason(const std::error_code& ec) {
    std::string text = ec.message();
    // Lowers the first letter unless the second character sorts at or below 'Z'. "No such file"
    // becomes "no such file", while "I/O error" keeps its capital.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z' && (text.size() < 2 || text[1] > 'Z'))
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

bool ReadFile(const std::string& path, const Limits& limits, nlohmann::json& out, Error& error) {
    namespace fs = std::filesystem;
    // Asked before opening: opening a named pipe would wait for a writer.
    if (std::string why = WhyNotAFile(path); !why.empty()) {
        error = {"file", why};
        return false;
    }
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        error = {"file", "cannot be read: " + SystemReason(ec)};
        return false;
    }
    if (size > limits.maxBytes) {
        error = {"file", "is " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(limits.maxBytes) + " allowed"};
        return false;
    }
    // Cleared so that a code left by some earlier call is not given as the reason this open
    // failed.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno;
        error = {"file", code != 0 ? "cannot be read: " + SystemReason(std::error_code(
                                                              code, std::generic_category()))
                                   : std::string("cannot be read")};
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse measures the bytes really read, so a file that grew after file_size is still held to
    // maxBytes. An empty file arrives as empty text and is refused as invalid JSON.
    return Parse(text.str(), limits, out, error);
}

std::string Preview(const nlohmann::json& value) {
    std::string out;
    Append(value, out);
    return Finish(std::move(out));
}

std::string PreviewText(std::string_view text) {
    std::string out;
    // One byte more than fits is taken, so 100 plain letters reach Finish as 61 and get their
    // dots. Escapes lengthen the text further: a newline becomes the four characters \x0a.
    for (char c : CutUtf8(text, kPreview + 1)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return Finish(std::move(out));
}

bool WholeNumber(const nlohmann::json& value, long long& out) {
    // The library calls unsigned numbers integers too, so they are excluded here and get their own
    // range check below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        out = value.get<long long>();
        return true;
    }
    if (value.is_number_unsigned()) {
        auto u = value.get<unsigned long long>();
        // 9223372036854775807 passes; one more would turn negative in the cast.
        if (u > static_cast<unsigned long long>(LLONG_MAX)) return false;
        out = static_cast<long long>(u);
        return true;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // Past 2^53 a double no longer says which whole number it meant.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 9007199254740992.0)
            return false;
        out = static_cast<long long>(d);
        return true;
    }
    return false;
}

std::string RangeReason(long long min, long long max, const nlohmann::json& value) {
    return "must be " + std::to_string(min) + " to " + std::to_string(max) + ", is " +
           Preview(value);
}

std::string RangeReason(double min, double max, const nlohmann::json& value) {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream s;
    s << "must be " << min << " to " << max << ", is " << Preview(value);
    return s.str();
}

// Judges the text alone and does not look at the disk, so the file need not exist.
bool FileInFolder(const nlohmann::json& value) {
    if (!value.is_string()) return false;
    const std::string& f = value.get_ref<const std::string&>();
    if (f.empty() || f.front() == '/') return false;
    // Looks for ".." as a whole path step: alone, first, in the middle or last. "a/../b" and
    // "a/.." are refused, "a..b" passes. The size test keeps the subtraction from wrapping on
    // short names.
    return f != ".." && f.rfind("../", 0) != 0 && f.find("/../") == std::string::npos &&
           (f.size() < 3 || f.compare(f.size() - 3, 3, "/..") != 0);
}

}  // namespace engine::json
