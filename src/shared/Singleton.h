#pragma once

#include <memory>

namespace quillon {

// A plain singleton made by T's default constructor on the first Instance() call.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }

    // Drops the object; the next Instance() makes a fresh one (for tests and full resets).
    static void ResetInstance() { _instance.reset(); }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace quillon
