#pragma once

#include <cstdint>
#include <string>

namespace quillon::platform {

class Object;

// Shared by an object and every weak handle to it; the target reads null once the object is gone.
// Single-threaded (main thread), so the count is a plain integer.
struct ObjectControl {
    Object* Target = nullptr;
    std::uint32_t Refs = 1;

    void AddRef() { ++Refs; }
    void Release() {
        if (--Refs == 0) Free(this);
    }
    // Out of line, so the compiler does not trace a free through every handle copy.
    static void Free(ObjectControl* control);
};

// Base of everything the engine creates and destroys: game objects and their components.
class Object {
public:
    Object();
    // A copy is a new object with its own identity.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int GetInstanceID() const { return instanceId_; }
    // Grows with every object made (objects and components); caches of scene lookups compare it.
    static int CreationCount();
    ObjectControl* Control() const { return control_; }
    // Destroy was called; the object still lives until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Destroy at the end of the frame, or after delaySeconds of scaled time. Twice is harmless.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    // Moves the root of the object (a game object or a component's object) out of scene unloads.
    static void DontDestroyOnLoad(Object* obj);

protected:
    // Null the handles now (the object is going away).
    void DetachControl();
    bool destroyRequested_ = false;
    friend class Engine;
    friend class GameObject;

private:
    ObjectControl* control_;
    int instanceId_;
};

}  // namespace quillon::platform
