// Replays on the command line: --verify reads codes (a code, a link "…#r=CODE", or a file of
// them, one a line) and prints one JSON verdict each; --replay-out appends the replay of each
// game that ends to a file, one code a line.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class ReplayFiles {
public:
    // The codes `argument` stands for: the text itself, or the lines of the file it names.
    // False with a reason when a file it names cannot be read.
    static bool ReadCodes(const std::string& argument, std::vector<std::string>& codes, std::string& error);
    // --verify: prints a verdict per code; 0 when every one is valid, 1 otherwise.
    static int Verify(const std::string& argument);
};

class ReplayOut {
public:
    // nullptr with a reason when the file cannot be opened for writing.
    static std::unique_ptr<ReplayOut> Open(const std::string& path, std::string& error);
    ~ReplayOut();
    // After each frame: a game that has just ended has its replay written and flushed.
    void Note();

private:
    explicit ReplayOut(std::FILE* file) : file(file) {}
    std::FILE* file;
    uint64_t writtenScene = UINT64_MAX;   // the scene load whose game was written last
};
