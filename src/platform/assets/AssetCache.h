#pragma once

#include <map>
#include <memory>

namespace quorvel {

// Loaded values by key; a failed load is remembered as null so a missing asset is searched for only once.
template <class Key, class T>
class AssetCache {
public:
    template <class LoadFn>
    std::shared_ptr<const T> GetOrLoad(const Key& key, LoadFn&& load) {
        if (auto found = entries_.find(key); found != entries_.end()) return found->second;
        std::shared_ptr<const T> value = load();
        entries_.emplace(key, value);
        return value;
    }
    bool Contains(const Key& key) const { return entries_.contains(key); }
    void Clear() { entries_.clear(); }

private:
    std::map<Key, std::shared_ptr<const T>> entries_;
};

}  // namespace quorvel
