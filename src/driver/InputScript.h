// Scripted input: one command a line, '#' starts a comment.
//   press R C | drag R C | release      pointer at the centre of board cell row R, column C
//   tap X Y                             screen pixels, origin top-left
//   click NAME                          tap the centre of the active UI element named NAME
//   back                                the back key
//   key NAME                            a navigation key: up down left right confirm next
//                                       previous pause item1 item2 item3
//   wait S | frames N                   let S seconds of game time or N frames pass
//   pause | resume                      the app goes to the background and comes back
//   quit                                pause, then a clean exit
// Pointer commands take one frame each (a tap's release lands in the next frame).
#pragma once
#include "driver/Driver.h"
#include "engine/Input.h"
#include <memory>
#include <string>
#include <vector>

class InputScript : public Driver {
public:
    struct Command {
        enum Kind { Press, Drag, Release, Tap, Click, Back, Key, Wait, Frames, Pause, Resume, Quit } kind;
        int line = 0;
        float a = 0, b = 0;   // cell row/col, tap x/y, seconds or frame count
        std::string name;
        NavKey key = NavKey::None;
    };

    // Parses the whole file first, so a bad line stops the run before it starts.
    static std::unique_ptr<InputScript> Load(const std::string& path, std::string& error);
    static std::unique_ptr<InputScript> Parse(const std::string& text, const std::string& fileName, std::string& error);

    void BeforeFrame() override;
    bool Finished() const override { return next >= commands.size() && framesLeft == 0 && waitUntil < 0; }
    const std::string& Error() const override { return error; }
    bool QuitRequested() const override { return quit; }
    const std::vector<Command>& Commands() const { return commands; }

private:
    bool RunCommand(const Command& c);   // true when the command used up this frame
    std::vector<Command> commands;
    std::string fileName;
    static constexpr int MaxFramesWithoutBoard = 600;
    int framesWithoutBoard = 0;
    std::size_t next = 0;
    uint64_t framesLeft = 0;
    double waitUntil = -1;
    bool quit = false;
    std::string error;
};
