#include "content/JsonFields.h"

#include <cmath>
#include <fstream>
#include <sstream>

JsonFields::JsonFields(const nlohmann::json& object, std::string path, std::string where,
                       std::vector<LoadProblem>& problems)
    : object_(object), path_(std::move(path)), where_(std::move(where)), problems_(problems) {}

void JsonFields::Problem(const std::string& field, const std::string& reason) {
    problems_.push_back({path_, field, reason});
    ++count_;
}

bool JsonFields::Present(const char* key, bool required) {
    if (object_.contains(key)) return true;
    if (required) Problem(Name(key), "is missing");
    return false;
}

bool JsonFields::Int(const char* key, int& out, bool required, int min, int max) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_number_integer()) {
        Problem(Name(key), "must be a whole number, is " + v.dump());
        return false;
    }
    auto n = v.get<long long>();
    if (n < min || n > max) {
        std::string range = max == INT_MAX
                                ? std::to_string(min) + " or more"
                                : "between " + std::to_string(min) + " and " + std::to_string(max);
        Problem(Name(key), "must be " + range + ", is " + std::to_string(n));
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool JsonFields::Bool(const char* key, bool& out, bool required) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_boolean()) {
        Problem(Name(key), "must be true or false, is " + v.dump());
        return false;
    }
    out = v.get<bool>();
    return true;
}

bool JsonFields::String(const char* key, std::string& out, bool required, bool allowEmpty) {
    if (!Present(key, required)) return false;
    const auto& v = object_.at(key);
    if (!v.is_string()) {
        Problem(Name(key), "must be a text, is " + v.dump());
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
        Problem(Name(key), "must be a number, is " + v.dump());
        return false;
    }
    double d = v.get<double>();
    bool low = minIncluded ? d >= min : d > min;
    if (!std::isfinite(d) || !low || d > max) {
        std::ostringstream range;
        if (minIncluded)
            range << "must be between " << min << " and " << max << ", is " << d;
        else
            range << "must be above " << min << " and at most " << max << ", is " << d;
        Problem(Name(key), range.str());
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

void JsonFields::RejectUnknown(std::initializer_list<const char*> known) {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (!ok) Problem(Name(it.key()), "is not a known field");
    }
}

bool JsonFields::ParseFile(const std::string& path, nlohmann::json& out,
                           std::vector<LoadProblem>& problems) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path, "file", "cannot be read"});
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), path, out, problems);
}

bool JsonFields::ParseText(const std::string& text, const std::string& path, nlohmann::json& out,
                           std::vector<LoadProblem>& problems) {
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message names the line and column.
        std::string what = e.what();
        auto pos = what.find("parse error");
        problems.push_back(
            {path, "file",
             "is not valid JSON (" + (pos == std::string::npos ? what : what.substr(pos)) + ")"});
        return false;
    }
    if (!out.is_object()) {
        problems.push_back({path, "file", "must hold one JSON object"});
        return false;
    }
    return true;
}
