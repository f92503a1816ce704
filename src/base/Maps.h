// Maps the game needs beside the standard ones: OrderedMap keeps its members in the order they were first added
// (JSON objects, CSV rows, query strings), and the case-insensitive hash, equality and order make maps whose
// string keys ignore case ("Hair" finds "hair").
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace base {

struct CaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Hash and equality that also find std::string keys by std::string_view.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};
using TextEqual = std::equal_to<>;

// A map that iterates in insertion order. Setting a key that is present replaces its value in place; erasing
// keeps the order of the others. Small maps search their few members; larger ones keep an index, so a key must
// never be changed through an iterator.
template <typename Key, typename Value, typename Hash = TextHash, typename Equal = TextEqual>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> members) {
        for (const auto& [key, value] : members) Set(key, value);
    }

    template <typename K>
    Value* Find(const K& key) {
        const std::size_t at = IndexOf(key);
        return at == NOT_FOUND ? nullptr : &members[at].second;
    }
    template <typename K>
    const Value* Find(const K& key) const {
        const std::size_t at = IndexOf(key);
        return at == NOT_FOUND ? nullptr : &members[at].second;
    }
    template <typename K>
    bool Contains(const K& key) const {
        return IndexOf(key) != NOT_FOUND;
    }

    // Adds the key at the end, or replaces the value of the key that is already there.
    template <typename K, typename V>
    Value& Set(K&& key, V&& value) {
        Value& slot = (*this)[std::forward<K>(key)];
        slot = std::forward<V>(value);
        return slot;
    }

    // The value of the key, added at the end with a default value when missing.
    template <typename K>
    Value& operator[](K&& key) {
        const std::size_t at = IndexOf(key);
        if (at != NOT_FOUND) {
            return members[at].second;
        }
        members.emplace_back(Key(std::forward<K>(key)), Value());
        if (!index.empty()) {
            index.emplace(members.back().first, members.size() - 1);
        } else if (members.size() > LINEAR_LIMIT) {
            Reindex();
        }
        return members.back().second;
    }

    template <typename K>
    bool Erase(const K& key) {
        const std::size_t at = IndexOf(key);
        if (at == NOT_FOUND) {
            return false;
        }
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
        index.clear();
        if (members.size() > LINEAR_LIMIT) {
            Reindex();
        }
        return true;
    }

    void Clear() {
        members.clear();
        index.clear();
    }

    std::size_t Size() const { return members.size(); }
    bool Empty() const { return members.empty(); }
    // The standard names, for generic code.
    std::size_t size() const { return members.size(); }
    bool empty() const { return members.empty(); }
    void clear() { Clear(); }

    iterator begin() { return members.begin(); }
    iterator end() { return members.end(); }
    const_iterator begin() const { return members.begin(); }
    const_iterator end() const { return members.end(); }

    const value_type& At(std::size_t position) const { return members[position]; }

    // Equal when the same members come in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.members == b.members; }

private:
    static constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);
    static constexpr std::size_t LINEAR_LIMIT = 12;

    template <typename K>
    std::size_t IndexOf(const K& key) const {
        if (!index.empty()) {
            const auto found = index.find(key);
            return found == index.end() ? NOT_FOUND : found->second;
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (Equal{}(members[i].first, key)) {
                return i;
            }
        }
        return NOT_FOUND;
    }

    void Reindex() {
        index.clear();
        for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
    }

    std::vector<value_type> members;
    std::unordered_map<Key, std::size_t, Hash, Equal> index;
};

template <typename Value>
using CaseInsensitiveMap = std::unordered_map<std::string, Value, CaseInsensitiveHash, CaseInsensitiveEqual>;
template <typename Value>
using CaseInsensitiveSortedMap = std::map<std::string, Value, CaseInsensitiveLess>;
template <typename Value>
using CaseInsensitiveOrderedMap = OrderedMap<std::string, Value, CaseInsensitiveHash, CaseInsensitiveEqual>;
using CaseInsensitiveSet = std::unordered_set<std::string, CaseInsensitiveHash, CaseInsensitiveEqual>;

}  // namespace base
