#pragma once
// The link from a 3D physics component to its record in the world. Copying a component (a
// clone) never copies the link: the copy registers a record of its own when it comes to life.

namespace pel {

class Physics3DWorld;

namespace detail {
struct Entry3D;

class PhysicsLink3D {
public:
    PhysicsLink3D() = default;
    PhysicsLink3D(const PhysicsLink3D&) {}
    PhysicsLink3D& operator=(const PhysicsLink3D&) { return *this; }

    Physics3DWorld* world = nullptr;
    Entry3D* entry = nullptr;
    explicit operator bool() const { return entry != nullptr; }
    // Assignment copies nothing, so unlinking is spelled out.
    void Reset() {
        world = nullptr;
        entry = nullptr;
    }
};
}  // namespace detail

}  // namespace pel
