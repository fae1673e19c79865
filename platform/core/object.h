#pragma once
// Objects that game code can hold references to (entities and components), and the weak
// handle `Ref<T>` that tests empty as soon as its object is destroyed.
//
// Every object owns a small shared "life" block. Destroying an object flips the block's
// `alive` flag at once; the memory of the object itself is freed later at a safe point, while
// the block lives on for as long as some Ref still points at it. A Ref therefore never hands
// out a pointer to freed memory.

#include <cstdint>
#include <memory>

namespace pel {

class Entity;

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    virtual ~Object() = default;
    Object(const Object&) : life_(std::make_shared<detail::Life>()) {}
    Object& operator=(const Object&) { return *this; }

    bool Alive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& Life() const { return life_; }
    // The entity an object belongs to (itself for an entity).
    virtual Entity* OwnerEntity() const = 0;

    // Engine side: the object tests empty from now on.
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<detail::Life> life_;
};

namespace detail {
// While a tree is being cloned, copying a Ref that points into the source tree makes it point
// into the copy. The cloner installs the table; Ref's copy constructor consults it.
class CloneRemap {
public:
    virtual ~CloneRemap() = default;
    // Returns the copy of `source` when it is an entity of the tree being cloned, or nullptr.
    virtual Object* MapNow(Object* source) = 0;
    // Records that the Ref at `slot` points to `source`, a component of the source tree whose
    // copy does not exist yet; the cloner patches the slot once every component is copied.
    virtual bool Defer(Object* source, void* slot, void (*patch)(void* slot, Object* copy)) = 0;
};
extern thread_local CloneRemap* activeRemap;
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& object) : life_(object.Life()), ptr_(&object) {}
    Ref(T* object) {
        if (object) {
            life_ = object->Life();
            ptr_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    Ref(const Ref& other) : life_(other.life_), ptr_(other.ptr_) { RemapOnCopy(); }
    Ref& operator=(const Ref& other) {
        life_ = other.life_;
        ptr_ = other.ptr_;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    // True while the object lives.
    explicit operator bool() const { return life_ && life_->alive; }
    bool Empty() const { return !static_cast<bool>(*this); }
    T* Get() const { return *this ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    void Reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // Same object (both empty counts as equal).
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    void RemapOnCopy() {
        if (!detail::activeRemap || !ptr_ || !life_ || !life_->alive) return;
        Object* src = static_cast<Object*>(ptr_);
        if (Object* copy = detail::activeRemap->MapNow(src)) {
            Set(copy);
            return;
        }
        detail::activeRemap->Defer(src, this, [](void* slot, Object* copy) {
            static_cast<Ref*>(slot)->Set(copy);
        });
    }
    void Set(Object* copy) {
        T* typed = dynamic_cast<T*>(copy);
        if (!typed) return;
        life_ = typed->Life();
        ptr_ = typed;
    }

    std::shared_ptr<detail::Life> life_;
    T* ptr_ = nullptr;
};

}  // namespace pel
