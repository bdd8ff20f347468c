// A small scene for the menu tests: the HUD canvas and the nine menus as the game builds them,
// the sound controller with silent audio, memory preferences and fixed 1/60 s frames. No board
// controller: the tests play the board's part by calling the HUD as the board does.
#pragma once
#include "assets/sound/SoundNames.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Entity.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "menus/LvBarCtrl.h"
#include "menus/MenuBattleCtrl.h"
#include "menus/MenuCongratsCtrl.h"
#include "menus/MenuCtrl.h"
#include "os/AudioDevice.h"
#include "os/Log.h"
#include "store/MemoryPrefs.h"
#include "store/PrefsStore.h"
#include "profile/AudioCtrl.h"
#include "scenes/MenusLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class MenuFixture : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60;

    MenuFixture() {
        Prefs::Install(std::make_unique<MemoryPrefs>());
        AudioDevice::Install(&audio);
    }
    ~MenuFixture() override {
        engine.reset();
        AudioDevice::Install(nullptr);
    }

    // Builds the menus; `beforeWake` runs on the built scene before any component wakes.
    // One frame then runs every Start.
    void Build(const std::function<void()>& beforeWake = {}) {
        engine.emplace();
        Screen::SetSize(screenWidth, screenHeight);
        {
            Engine::BuildScope scope;
            Entity* audioEntity = Entity::Create("AudioCtrl");
            auto* sound = audioEntity->AddComponent<AudioCtrl>();
            Entity* levelUp = Entity::Create(SoundNames::LevelUp, audioEntity);
            sound->levelUp = levelUp->AddComponent<AudioSource>();
            sound->levelUp->clip = SoundNames::LevelUp;
            built = MenusLayout::Build();
            if (beforeWake) beforeWake();
        }
        Step();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(Dt);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / Dt - 1e-3f))); }

    MenuCtrl& Menus() const { return *built.menuCtrl; }
    MenuBattleCtrl& Hud() const { return *built.menuCtrl->menuBattle; }
    LvBarCtrl& Bar() const { return *Hud().lvBarCtrl; }

    Entity* Find(const std::string& name) const { return engine->Find(name); }
    bool IsActive(const std::string& name) const {
        const Entity* e = Find(name);
        return e && e->activeInHierarchy();
    }
    std::string TextOf(const std::string& name) const {
        const Entity* e = Find(name);
        const Text* text = e ? e->GetComponentInChildren<Text>(true) : nullptr;
        return text ? text->text : std::string("<none>");
    }

    Vector2 ScreenCentre(const Entity& e) const {
        Vector3 c[4];
        e.GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Taps the element's centre and waits out the zoom button's animation, after which the
    // button acts. False when the element is not active.
    bool Click(const std::string& name) {
        const Entity* e = Find(name);
        if (!e || !e->activeInHierarchy()) return false;
        const Vector2 at = ScreenCentre(*e);
        Input::QueuePress(at);
        Step();
        Input::QueueRelease(at);
        Step();
        StepSeconds(0.4f);
        return true;
    }

    int screenWidth = 540, screenHeight = 960;   // pixels, for the next Build
    SilentAudio audio;
    ScopedLogCapture logs;
    std::optional<Engine> engine;
    MenusLayout::Built built;
};
