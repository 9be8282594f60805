#pragma once
// Checked reading of the fields of one JSON object in a content file. Every
// problem is reported once, with the file, the field's path and the reason; a
// field with a problem leaves its target unchanged.

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/LoadProblem.h"
#include "engine/JsonReader.h"

class JsonFields {
  public:
    // `where` prefixes field names, e.g. "legend.a" gives "legend.a.chip".
    JsonFields(const nlohmann::json& object, std::string path, std::string where,
               std::vector<LoadProblem>& problems);

    bool Has(const char* key) const { return object_.contains(key); }
    const nlohmann::json& operator[](const char* key) const { return object_.at(key); }
    std::string Name(const std::string& key) const {
        return where_.empty() ? key : where_ + "." + key;
    }
    void Problem(const std::string& field, const std::string& reason);
    int problemCount() const { return count_; }

    bool Int(const char* key, int& out, bool required, int min = INT_MIN, int max = INT_MAX);
    bool Bool(const char* key, bool& out, bool required);
    bool String(const char* key, std::string& out, bool required, bool allowEmpty = true);
    // A number at most `max` and above `min` (or at least `min` when `minIncluded`).
    bool Float(const char* key, float& out, bool required, float min, float max,
               bool minIncluded = false);
    // Reports every key not in `known`.
    void RejectUnknown(std::initializer_list<const char*> known);

    // Reads a whole file as JSON; on failure reports it under the field "file".
    // The limits refuse nesting, sizes and numbers no file of ours has.
    static bool ParseFile(const std::string& path, nlohmann::json& out,
                          std::vector<LoadProblem>& problems,
                          const engine::json::Limits& limits = {});
    // The same for text already read; `path` names it in problems.
    static bool ParseText(const std::string& text, const std::string& path, nlohmann::json& out,
                          std::vector<LoadProblem>& problems,
                          const engine::json::Limits& limits = {});

  private:
    static bool IsObject(const nlohmann::json& doc, const std::string& path,
                         std::vector<LoadProblem>& problems);
    bool Present(const char* key, bool required);
    const nlohmann::json& object_;
    std::string path_;
    std::string where_;
    std::vector<LoadProblem>& problems_;
    int count_ = 0;
};
