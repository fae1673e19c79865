#pragma once
// A wall of the Brick Breaker field: the two side walls and the top wall. The ball reads its
// type and sound when it bounces off (BricksBall); laser shots that reach it are destroyed.

#include <string_view>

#include "platform/core/component.h"

namespace pel {
class AudioSource;
}

namespace pel::bricks {

class BrickWall : public Component {
public:
    enum class BrickWallType { Side = 0, Top = 1 };

    BrickWallType brickWallType = BrickWallType::Side;
    Ref<AudioSource> sound;  // played when a ball touches the wall

    void OnWallHit();
    void OverlapBegin(const Overlap& overlap) override;
    void DumpFields(FieldSink& out) const override;
};

std::string_view BrickWallTypeName(BrickWall::BrickWallType type);

}  // namespace pel::bricks
