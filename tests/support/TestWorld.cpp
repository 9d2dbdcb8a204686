// Test harness implementation.
#include "tests/support/TestWorld.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Drives a seeded world in equal frames and records what it logs. Opening a scene starts an
// asynchronous load, steps the world, and then judges the operation here, so too few frames count
// as a failure just as a load error does.
bool Opened(TestWorld& tw, const std::shared_ptr<AsyncOperation>& op, int frames, const std::string& scene) {
    tw.Step(frames);
    EXPECT_TRUE(op->isDone() && !op->failed()) << "scene " << scene << ": " << op->error();
    return op->isDone() && !op->failed();
}

}  // namespace

TestWorld::TestWorld(std::uint64_t seed, float frameSeconds) : frameSeconds_(frameSeconds) {
    world_.random().Seed(seed);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step(frameSeconds_);
}

void TestWorld::RunSeconds(float seconds) {
    // The slack absorbs rounding: if 60 frames of 1/60 s add up to a hair under 1.0, the loop
    // still ends at 60 instead of running one more.
    const double end = world_.time().time + seconds - 1e-6;
    while (world_.time().time < end) world_.Step(frameSeconds_);
}

bool TestWorld::OpenScene(std::string_view nameOrIndex, int frames) {
    return Opened(*this, world_.scenes().LoadScene(nameOrIndex), frames, std::string(nameOrIndex));
}

bool TestWorld::OpenScene(int buildIndex, int frames) {
    return Opened(*this, world_.scenes().LoadScene(buildIndex), frames, std::to_string(buildIndex));
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place while installed.
    // Nested captures must end in reverse order for each to put back the right sink.
    previous_ = Log::SetSink([this](LogLevel, std::string_view m) { messages_.emplace_back(m); });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& m : messages_)
        if (m.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::Joined() const {
    std::string out;
    for (const auto& m : messages_) out += m + "\n";
    return out;
}

}  // namespace engine::testing
