// Something that plays the game from outside: an input script or the autoplay bot. The app
// calls BeforeFrame before every engine step; a driver queues the input of that frame.
#pragma once
#include <string>

class Driver {
public:
    virtual ~Driver() = default;
    virtual void BeforeFrame() = 0;
    // The driver has nothing more to do; the app ends a headless run then.
    virtual bool Finished() const = 0;
    // Non-empty when the driver stopped on an error (the app exits with status 1).
    virtual const std::string& Error() const { return noError; }
    // The driver asked for a clean exit (a script's quit).
    virtual bool QuitRequested() const { return false; }

private:
    std::string noError;
};
