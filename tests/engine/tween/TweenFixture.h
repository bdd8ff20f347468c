// A real engine stepped at 1/60 s, with a record of which callback ran in which frame.
#pragma once
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

constexpr float kFrame = 1.0f / 60;

struct Fired {
    std::string name;
    int frame;
    bool operator==(const Fired&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Fired& f) { return os << f.name << "@" << f.frame; }

class TweenFixture : public ::testing::Test {
protected:
    // Frame numbers count the steps of this test: the first Step() is frame 1.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            engine.Step(kFrame);
        }
    }
    std::function<void()> Record(std::string name) {
        return [this, name] { fired.push_back({name, frame}); };
    }
    // The value of a float tween, written by its setter.
    std::function<void(float)> Into(float& value) {
        return [&value](float v) { value = v; };
    }
    // The frame in which `name` was recorded, or -1.
    int FrameOf(const std::string& name) const {
        for (const Fired& f : fired)
            if (f.name == name) return f.frame;
        return -1;
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const Fired& f : fired) n += f.name == name;
        return n;
    }

    Engine engine;
    int frame = 0;
    std::vector<Fired> fired;
};
