#pragma once
// A dictionary that enumerates in insertion order (the board's registries rely on
// it: cells are visited in the order of the level's cell list).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V, class Hash = std::hash<K>>
class OrderedDictionary {
  public:
    using value_type = std::pair<K, V>;

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    // Adds under a new key. An existing key keeps its value and false is returned.
    bool Add(const K& key, V value) {
        if (ContainsKey(key)) return false;
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        ++version_;
        return true;
    }
    // The value under `key`, or nullptr. Valid until the next Add or Clear.
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Inserts a default value at the end when the key is new.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        Add(key, V{});
        return entries_.back().second;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
        ++version_;
    }
    std::size_t size() const { return entries_.size(); }
    // Grows with every change of the set of keys, so a copy of the layout
    // (such as an index by position) knows when it must be made again.
    std::uint64_t version() const { return version_; }
    // The entry at a position of the insertion order.
    value_type& at(std::size_t i) { return entries_[i]; }
    const value_type& at(std::size_t i) const { return entries_[i]; }
    bool empty() const { return entries_.empty(); }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t, Hash> index_;
    std::uint64_t version_ = 0;
};
