// Weak handles to engine objects. Game code never holds an object or component by pointer across frames: it holds a
// Ref, which reads as null once the thing it names is destroyed, and throws when used while null.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Raised when a null or destroyed Ref is used.
class NullReference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The base of everything a Ref can name: it carries the token whose end marks the destruction.
class Trackable {
public:
    Trackable() = default;
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<const void> Life() const { return life; }
    bool Alive() const { return life != nullptr; }

protected:
    // Called by the engine when the thing is destroyed; every Ref to it reads null from then on.
    void EndLife() { life.reset(); }

private:
    std::shared_ptr<const void> life = std::make_shared<int>(0);
};

template <class T>
class Ref {
public:
    using Target = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target(target) {
        if (target != nullptr) {
            life = target->Life();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const { return life.expired() ? nullptr : target; }
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }
    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* alive = Get();
        if (alive == nullptr) {
            throw NullReference("a null or destroyed reference was used");
        }
        return alive;
    }

    T* target = nullptr;
    std::weak_ptr<const void> life;
};

// A reference cast down to a derived kind; null when the target is of another kind.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
    return Ref<T>(dynamic_cast<T*>(ref.Get()));
}

// Handles to what a list owns, in its order: a copy that stays safe to walk while the list itself changes.
template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> refs;
    refs.reserve(owned.size());
    for (const auto& thing : owned) {
        refs.emplace_back(thing.get());
    }
    return refs;
}

}  // namespace engine
