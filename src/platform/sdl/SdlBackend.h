// The desktop backend: window or headless surface, drawing of the engine's scene, text, the
// audio mixer and the event pump. Nothing outside this folder and app/ sees SDL.
#pragma once
#include "platform/sdl/SdlOptions.h"
#include "platform/sdl/WindowLoop.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AudioDevice;
class Engine;

class SdlBackend : public FrameHost {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window (or the headless surface), loads the font, draws the digit sprites and,
    // when windowed, opens the mixer. Sets the engine's Screen size. False on failure, with
    // LastError() saying why.
    bool Init(const SdlOptions& options);
    void Shutdown();

    enum class PumpResult { Continue, Quit };
    // Feeds pointer, back key, pause/resume and resize to the engine.
    PumpResult PumpEvents(Engine& engine);
    // Game controllers open now (plugged in and recognised).
    int ControllerCount() const;

    // Draws the engine's scene and shows it, unless its draw list is the one last shown and
    // nothing asked for a redraw. True when it drew.
    bool Render(Engine& engine) override;
    // The next Render draws and presents whatever the list holds: for anything that changes
    // the window's pixels behind the engine's back (fullscreen, a new size, a lost back buffer).
    // Exposure, resizing, focus changes and a renderer reset ask for it themselves.
    void RequestRedraw();
    // Frames drawn and presented so far.
    uint64_t PresentCount() const;

    // The frame loop's view of the window (WindowLoop).
    double Now() override;
    void WaitForEvent(double seconds) override;
    Pumped Pump(Engine& engine) override;
    bool InBackground() const override;
    double RefreshInterval() override;
    // The last rendered frame, as 0xAARRGGBB pixels, rows top to bottom.
    bool ReadPixels(std::vector<uint32_t>& pixels, int& width, int& height);
    bool SaveScreenshot(const std::string& pngPath);

    // What a window can do without at first: opens the sound device with the sounds made during
    // Init and sets the window's icon. The app calls it once the first frame is up, because
    // finding a sound device can take longer than opening the window. Once only; nothing when
    // headless.
    void FinishStartUp();
    // The mixer, or nullptr when headless, before FinishStartUp, or when no device could be opened.
    AudioDevice* Audio();
    const std::string& LastError() const { return lastError; }

private:
    struct State;
    bool StartSdl(const SdlOptions& options, std::string& error);
    void StartControls(bool virtualOnly);
    bool OpenDisplay(const SdlOptions& options, std::string& error);
    static void InstallUrlOpener();
    bool InitHeadless(const SdlOptions& options, std::string& error);
    bool InitWindow(const SdlOptions& options, std::string& error);
    void UpdateScreenSize();
    void HandleWindowEvent(Engine& engine, unsigned char event);
    bool Fail(const std::string& what);

    std::unique_ptr<State> state;
    std::string lastError;
};
