/*
 * Carries out the three faults. OnCreate draws the moment of failure and, for Leak, takes a block
 * on each creation; FrameTick adds up game time and then throws or never returns.
 */
#include "tools/soak_fault.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/core/dump.h"
#include "platform/core/engine.h"

namespace pel {

namespace {
std::vector<std::unique_ptr<char[]>>& Kept() {
    static std::vector<std::unique_ptr<char[]>> kept;
    return kept;
}
int64_t gKeptKilobytes = 0;
}  // namespace

int64_t SoakFault::LeakedKilobytes() { return gKeptKilobytes; }

void SoakFault::OnCreate() {
    // Drawn for Leak as well, so the kind does not change how many numbers are taken from the
    // generator.
    faultAt_ = GetRandom().Range(minSeconds, maxSeconds);
    played_ = 0.f;
    if (kind == Kind::Leak && leakKilobytes > 0) {
        // Widened before multiplying, so the product is not computed in 32 bits; 4096 gives
        // 4,194,304 bytes.
        const size_t bytes = static_cast<size_t>(leakKilobytes) * 1024;
        auto block = std::make_unique<char[]>(bytes);
        std::memset(block.get(), 0x5A, bytes);  // touched, so it is resident
        Kept().push_back(std::move(block));
        gKeptKilobytes += leakKilobytes;
    }
}

void SoakFault::FrameTick() {
    if (kind == Kind::Leak) return;
    played_ += GetTime().FrameTime();
    if (played_ < faultAt_) return;
    if (kind == Kind::Throw)
        throw std::runtime_error(fmt::format("SoakFault: deliberate failure after {:.2f} s of play", played_));
    // Sleeping keeps the hung thread from using up a processor core.
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // Hang
}

void SoakFault::DumpFields(FieldSink& out) const {
    out.Field("kind", kind == Kind::Throw ? "Throw" : kind == Kind::Hang ? "Hang" : "Leak");
    out.Field("faultAt", faultAt_);
    out.Field("played", played_);
}

}  // namespace pel
