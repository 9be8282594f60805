/*
 * Reads typed fields out of one JSON object and collects problems in a list instead of stopping at
 * the first. Each reader checks presence, then type, then any limits, and writes its target last.
 * A false result also covers an absent optional field, which adds no problem, so problemCount is
 * what tells bad input from missing input. ParseFile or ParseText comes first, as they make sure
 * the document is an object.
 */
#include "content/JsonFields.h"

#include <cmath>
#include <sstream>

using engine::json::Preview;

// The object and the problem list are held by reference, so both must outlive this reader; the two
// strings are its own.
JsonFields::JsonFields(const nlohmann::json& object, std::string path, std::string where,
                       std::vector<LoadProblem>& problems)
    : object_(object), path_(std::move(path)), where_(std::move(where)), problems_(problems) {}

void JsonFields::Problem(const std::string& field, const std::string& reason) {
    problems_.push_back({path_, field, reason});
    // Counts this reader's problems alone, since the list may already hold those of others.
    ++count_;
}

// A key holding null counts as present, so it goes on to the type check even when the field is
// optional.
bool JsonFields::Present(const char* key, bool required) {
    if (object_.contains(key)) return true;
    if (required) Problem(Name(key), "is missing");
    return false;
}

bool JsonFields::Int(const char* key, int& out, bool required, int min, int max) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    long long n = 0;
    bool whole = engine::json::WholeNumber(v, n);
    // A number that is not whole passes this test and gets the range message below instead.
    if (!whole && !v.is_number()) {
        Problem(Name(key), "must be a whole number, is " + Preview(v));
        return false;
    }
    if (!whole || n < min || n > max) {
        // A field without an upper bound of its own is bounded by the int it is read into.
        bool tooBig = whole ? n > max : v.get<double>() > max;
        // With max left at INT_MAX and min 0, 3000000000 is told "must be at most 2147483647",
        // while -1 is told "must be a whole number 0 or more".
        std::string reason =
            max < INT_MAX ? engine::json::RangeReason(static_cast<long long>(min),
                                                      static_cast<long long>(max), v)
            : tooBig
                ? "must be at most " + std::to_string(max) + ", is " + Preview(v)
                : "must be a whole number " + std::to_string(min) + " or more, is " + Preview(v);
        Problem(Name(key), reason);
        return false;
    }
    // The cast cannot overflow: n lies between min and max, which are ints themselves.
    out = static_cast<int>(n);
    return true;
}

bool JsonFields::Bool(const char* key, bool& out, bool required) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_boolean()) {
        Problem(Name(key), "must be true or false, is " + Preview(v));
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonFields::String(const char* key, std::string& out, bool required, bool allowEmpty) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_string()) {
        Problem(Name(key), "must be a text, is " + Preview(v));
        return false;
    }
    if (!allowEmpty && v.get<std::string>().empty()) {
        Problem(Name(key), "must not be empty");
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool JsonFields::Float(const char* key, float& out, bool required, float min, float max,
                       bool minIncluded) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_number()) {
        Problem(Name(key), "must be a number, is " + Preview(v));
        return false;
    }
    double d = v.get<double>();
    // With min 0, a value of 0 passes only when minIncluded is set; 0.001 passes either way.
    bool low = minIncluded ? d >= min : d > min;
    if (!std::isfinite(d) || !low || d > max) {
        std::ostringstream range;
        if (minIncluded)
            range << "must be " << min << " to " << max << ", is " << Preview(v);
        else
            range << "must be above " << min << " and at most " << max << ", is " << Preview(v);
        Problem(Name(key), range.str());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

void JsonFields::RejectUnknown(std::initializer_list<const char*> known) {
    // A file of ten thousand stray keys gets a few lines, not ten thousand.
    constexpr int kShown = 3;
    int unknown = 0;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (ok) continue;
        if (++unknown <= kShown)
            Problem(Name(engine::json::PreviewText(it.key())), "is not a known field");
    }
    // Ten stray keys give three named lines and one saying 7 more, so the count rises by four.
    // where_ is already the full path; Name would prefix it twice.
    if (unknown > kShown)
        Problem(where_.empty() ? "file" : where_,
                "has " + std::to_string(unknown - kShown) + " more fields that are not known");
}

bool JsonFields::ParseFile(const std::string& path, nlohmann::json& out,
                           std::vector<LoadProblem>& problems, const engine::json::Limits& limits) {
    engine::json::Error error;
    if (!engine::json::ReadFile(path, limits, out, error)) {
        problems.push_back({path, error.field, error.reason});
        return false;
    }
    // Well-formed JSON may still be an array or a bare number; out then holds it although the
    // result is false.
    return IsObject(out, path, problems);
}

bool JsonFields::ParseText(const std::string& text, const std::string& path, nlohmann::json& out,
                           std::vector<LoadProblem>& problems, const engine::json::Limits& limits) {
    engine::json::Error error;
    if (!engine::json::Parse(text, limits, out, error)) {
        problems.push_back({path, error.field, error.reason});
        return false;
    }
    return IsObject(out, path, problems);
}

bool JsonFields::IsObject(const nlohmann::json& doc, const std::string& path,
                          std::vector<LoadProblem>& problems) {
    // The field readers look values up by key, and at() with a key throws on anything but an
    // object.
    if (doc.is_object()) return true;
    problems.push_back({path, "file", "must hold one JSON object"});
    return false;
}
