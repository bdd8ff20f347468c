// One game per data folder: an exclusive lock on the folder and on a file in it, held for the
// life of the process.
#pragma once
#include <filesystem>
#include <string>

class DataDirLock {
public:
    enum class State { Held, TakenByAnother, NoLock };

    // Tries once, without waiting. NoLock: the lock file can be neither made nor opened (a
    // folder we may not even read); the game goes on, it cannot write there anyway.
    explicit DataDirLock(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return state_; }
    const std::string& problem() const { return problem_; }

    static constexpr const char* FileName = "tessavoy.lock";

private:
    int fd = -1;
    int dirFd = -1;
    State state_ = State::NoLock;
    std::string problem_;
};
