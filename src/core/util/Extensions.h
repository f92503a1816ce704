// The emptiness and equality tests used everywhere, the null-safe raise of a callback, list moves and the
// active-scene test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

namespace ExtensionMethod {

inline bool NullEmpty(std::string_view text) {
    return text.empty();
}
inline bool NotNullEmpty(std::string_view text) {
    return !text.empty();
}
template <class T>
bool NullEmpty(const std::deque<T>* queue) {
    return queue == nullptr || queue->empty();
}
template <class T>
bool NotNullEmpty(const std::deque<T>* queue) {
    return !NullEmpty(queue);
}
template <class T>
bool NotNullEmpty(const std::vector<T>* array) {
    return array != nullptr && !array->empty();
}
// Ordinal comparison.
inline bool Is(std::string_view a, std::string_view b) {
    return a == b;
}
inline bool IsNot(std::string_view a, std::string_view b) {
    return a != b;
}
template <class T, class U>
bool NotContains(const std::vector<T>& list, const U& item) {
    return std::find(list.begin(), list.end(), item) == list.end();
}
// Removes the element at oldIndex and inserts it at newIndex, counted after the removal.
template <class T>
void Move(std::vector<T>& list, std::size_t oldIndex, std::size_t newIndex) {
    if (oldIndex >= list.size()) {
        return;
    }
    T item = std::move(list[oldIndex]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(newIndex, list.size())), std::move(item));
}

}  // namespace ExtensionMethod

namespace U {

// The active scene has that name.
bool SceneIs(std::string_view scene);
inline bool NullEmpty(std::string_view text) {
    return text.empty();
}
inline bool NotNullEmpty(std::string_view text) {
    return !text.empty();
}

}  // namespace U

namespace ActionExtensions {

// Calls the callback only when it is set.
template <class... Args, class... Given>
void SafeInvoke(const std::function<void(Args...)>& callback, Given&&... arguments) {
    if (callback) {
        callback(std::forward<Given>(arguments)...);
    }
}

}  // namespace ActionExtensions

}  // namespace core
