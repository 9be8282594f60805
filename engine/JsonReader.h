#pragma once
// Reading a JSON document that may have been written by anyone. A first pass
// over the text refuses, before anything is built, what no file of ours needs:
// nesting deeper than the format has, texts and lists past a size, numbers that
// do not fit a double, a file past a size. Nothing here throws, and a reason
// never quotes more than a short preview of the bad value.

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine::json {

struct Limits {
    // The deepest nesting the format has: 1 for a flat object.
    int maxDepth = 4;
    std::size_t maxBytes = 1 << 20;
    // Longest text, in bytes.
    std::size_t maxString = 4096;
    // Most entries of one list or object.
    std::size_t maxItems = 10000;
};

struct Error {
    // The field's path ("sprites.chip_red.width", "pages[3]"), or "file".
    std::string field;
    std::string reason;
};

// Parses one document within the limits. False, with the error, when it is
// refused; `out` is then left as it was.
bool Parse(std::string_view text, const Limits& limits, nlohmann::json& out, Error& error);
// The same for a file; a missing file, a folder or one past the size is refused
// under the field "file".
bool ReadFile(const std::string& path, const Limits& limits, nlohmann::json& out, Error& error);
// Why `path` is no file to read ("is a folder, not a file", "cannot be read:
// permission denied"...), or "" for a regular file. Opens nothing.
std::string WhyNotAFile(const std::string& path);
// The system's reason for a failure, as the end of a sentence.
std::string SystemReason(const std::error_code& ec);

// At most 60 characters of a value as JSON, "..." marking a cut.
std::string Preview(const nlohmann::json& value);
// At most 60 characters of raw text, control bytes escaped, "..." marking a cut.
std::string PreviewText(std::string_view text);

// The value as a whole number if it holds one exactly (4, 4.0, 18446744073709551615
// is not one that fits): false for anything else.
bool WholeNumber(const nlohmann::json& value, long long& out);
// "must be 1 to 500, is 1000000000000", for a value outside [min, max].
std::string RangeReason(long long min, long long max, const nlohmann::json& value);
std::string RangeReason(double min, double max, const nlohmann::json& value);

// A text naming a file inside a manifest's folder: not empty, not absolute, no "..".
bool FileInFolder(const nlohmann::json& value);

}  // namespace engine::json
