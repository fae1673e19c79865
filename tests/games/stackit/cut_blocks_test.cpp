// Cutting the dropped block against the top of the tower: what stays, where it stays, and the
// piece that falls, for both axes and both signs; the limits of a hit; and the game going on
// or ending after such drops.
#include "tests/games/stackit/stackit_fixture.h"

namespace pel::test {
namespace {

class CutBlocksTest : public StackItTest {};

constexpr float kWidth = 10.f, kHeight = 2.f;  // the scene's block

TEST_F(CutBlocksTest, TrimsToTheOverlapAndDropsTheOverhangOnItsSide) {
    struct Case {
        const char* name;
        glm::vec2 offset;      // (x, z) of the dropped block from the tower's top
        glm::vec3 keptSize;
        glm::vec2 keptAt;      // (x, z)
        glm::vec3 pieceSize;
        glm::vec2 pieceAt;
    } cases[] = {
        {"no offset", {0.f, 0.f}, {10.f, 2.f, 10.f}, {0.f, 0.f}, {10.f, 2.f, 0.f}, {0.f, 5.f}},
        {"over +x", {3.f, 0.f}, {7.f, 2.f, 10.f}, {1.5f, 0.f}, {3.f, 2.f, 10.f}, {6.5f, 0.f}},
        {"over -x", {-3.f, 0.f}, {7.f, 2.f, 10.f}, {-1.5f, 0.f}, {3.f, 2.f, 10.f}, {-6.5f, 0.f}},
        {"over +z", {0.f, 4.f}, {10.f, 2.f, 6.f}, {0.f, 2.f}, {10.f, 2.f, 4.f}, {0.f, 7.f}},
        {"over -z", {0.f, -4.f}, {10.f, 2.f, 6.f}, {0.f, -2.f}, {10.f, 2.f, 4.f}, {0.f, -7.f}},
        {"exactly the width along x", {10.f, 0.f}, {0.f, 2.f, 10.f}, {5.f, 0.f}, {10.f, 2.f, 10.f}, {10.f, 0.f}},
        {"exactly the depth along -z", {0.f, -10.f}, {10.f, 2.f, 0.f}, {0.f, -5.f}, {10.f, 2.f, 10.f}, {0.f, -10.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartGame();
        StackItBlock& base = Previous();
        StackItBlock& block = Current();
        block.Transform().SetLocalPosition({c.offset.x, kHeight, c.offset.y});

        ASSERT_TRUE(StackItBlock::CutBlocks(block, base));
        EXPECT_EQ(block.Transform().LocalScale(), c.keptSize);
        EXPECT_EQ(block.Transform().LocalPosition(), glm::vec3(c.keptAt.x, kHeight, c.keptAt.y));
        EXPECT_FALSE(block.Falling());

        auto pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1u);
        StackItBlock& piece = *pieces[0];
        EXPECT_EQ(piece.Transform().LocalScale(), c.pieceSize);
        EXPECT_EQ(piece.Transform().LocalPosition(), glm::vec3(c.pieceAt.x, kHeight, c.pieceAt.y));
        EXPECT_TRUE(piece.Falling());
        EXPECT_TRUE(piece._rigidbody->useGravity);
        // Same colour, through the same override object.
        EXPECT_EQ(piece.blockRenderer->MaterialColor(), block.blockRenderer->MaterialColor());
        EXPECT_EQ(piece.materialPropertyBlock, block.materialPropertyBlock);
        // The piece's references are its own parts, not the block's.
        EXPECT_EQ(piece._rigidbody->OwnerEntity(), &piece.GetEntity());
        EXPECT_EQ(piece.blockRenderer->OwnerEntity(), &piece.GetEntity());
        // The base is untouched.
        EXPECT_EQ(base.Transform().LocalScale(), glm::vec3(kWidth, kHeight, kWidth));
        EXPECT_EQ(base.Transform().LocalPosition(), glm::vec3(0.f));
    }
}

TEST_F(CutBlocksTest, AnyOffsetPastTheSizeMissesAndTheBlockFallsWhole) {
    const glm::vec2 offsets[] = {{10.01f, 0.f}, {-10.5f, 0.f}, {0.f, 10.01f}, {0.f, -14.f}, {12.f, 3.f}};
    for (glm::vec2 offset : offsets) {
        SCOPED_TRACE(testing::Message() << offset.x << ", " << offset.y);
        StartGame();
        StackItBlock& block = Current();
        const glm::vec3 at{offset.x, kHeight, offset.y};
        block.Transform().SetLocalPosition(at);
        EXPECT_FALSE(StackItBlock::CutBlocks(block, Previous()));
        EXPECT_TRUE(block.Falling());
        EXPECT_EQ(block.Transform().LocalScale(), glm::vec3(kWidth, kHeight, kWidth));
        EXPECT_EQ(block.Transform().LocalPosition(), at);
        EXPECT_TRUE(Pieces().empty());
    }
}

TEST_F(CutBlocksTest, AZeroWidthBlockKeepsTheGameGoingAndAWiderOffsetEndsIt) {
    StartGame();
    DropAt({kWidth, 0.f});
    EXPECT_EQ(Game()._blocksStacked, 1);
    EXPECT_FALSE(GameOverShown());
    EXPECT_EQ(Previous().Transform().LocalScale(), glm::vec3(0.f, kHeight, kWidth));
    // The next block is as large as what remained.
    EXPECT_EQ(Current().Transform().LocalScale(), glm::vec3(0.f, kHeight, kWidth));

    // Along z it can still land; along x nothing but an exact drop stays on a sliver.
    DropAt({0.f, 2.f});
    EXPECT_EQ(Game()._blocksStacked, 2);
    EXPECT_EQ(Current().Transform().LocalScale(), glm::vec3(0.f, kHeight, kWidth - 2.f));
    DropAt({0.01f, 0.f});
    EXPECT_FALSE(Game()._currentBlock);
    EXPECT_TRUE(GameOverShown());
    EXPECT_EQ(Game()._blocksStacked, 2);
}

}  // namespace
}  // namespace pel::test
