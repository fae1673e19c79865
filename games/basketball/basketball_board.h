#pragma once
// One Basketball hoop: backboard and rim colliders, a cloth net and a trigger inside it. On
// create it joins the ball's list, lets its net collide with the ball's sphere, takes its side
// (alternating between the template's side and the mirrored one) and a random height; it plays
// "Show" on start, and after a basket "ScoreAnimation", removing itself 1.5 s later.

#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics3d/cloth.h"

namespace pel {

class BasketballBoard : public Component {
public:
    // Set by the template.
    Ref<Collider2D> netCollider;                // the trigger inside the net
    std::vector<Ref<Collider2D>> boardColliders;  // backboard and rim
    Ref<Cloth> net;
    Ref<Animator> animator;

    static constexpr const char* showAnimationName = "Show";
    static constexpr const char* scoreAnimationName = "ScoreAnimation";
    static constexpr float topSpawn = 4.63f;
    static constexpr float bottomSpawn = 2.24f;
    static constexpr float removeDelay = 1.5f;

    // True once the ball has scored through this hoop.
    bool Scored() const { return scored_; }

    // Called by the ball when it scores through this hoop.
    void OnScore();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void DumpFields(FieldSink& out) const override;

private:
    void DestroyBoard();
    bool scored_ = false;
};

}  // namespace pel
