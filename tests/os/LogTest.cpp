/*
 * Checks where log lines go: by default to stderr with a level tag, and into the sink of a
 * ScopedLogCapture while one is alive. The stderr level and the current sink are shared by the
 * whole process, so each test puts back what it changes.
 */
#include "os/Log.h"

#include <gtest/gtest.h>

TEST(Log, DefaultSinkWritesLevelTaggedLinesToStderr) {
    testing::internal::CaptureStderr();
    Log::Info("hello");
    Log::Warning("careful");
    Log::Error("broken");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] hello\n[warning] careful\n[error] broken\n");
}

TEST(Log, StderrLevelDropsLowerLevelsOnlyOnTheDefaultSink) {
    Log::SetStderrLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    Log::Info("quiet");
    Log::Warning("loud");
    const std::string written = testing::internal::GetCapturedStderr();
    {
        ScopedLogCapture capture;
        Log::Info("kept");
        EXPECT_TRUE(capture.sink.Contains("kept"));
    }
    // Put back before the last check, and the captured lines still include just the warning.
    Log::SetStderrLevel(LogLevel::Info);
    EXPECT_EQ(written, "[warning] loud\n");
}

TEST(Log, CaptureSeesLinesWithLevelsAndRestoresStderrAfterwards) {
    {
        ScopedLogCapture capture;
        Log::Info("Object Is Not In Pool");
        Log::Error("Unknown item: Null");
        Log::Info("Object Is Not In Pool");
        ASSERT_EQ(capture.sink.lines.size(), 3u);
        EXPECT_EQ(capture.sink.lines[1].level, LogLevel::Error);
        EXPECT_EQ(capture.sink.Count("Object Is Not In Pool"), 2);
        EXPECT_TRUE(capture.sink.Contains("Unknown item: Null"));
        // Contains wants the whole line, ContainsPart accepts a piece of it, and both respect
        // case.
        EXPECT_FALSE(capture.sink.Contains("Unknown item"));
        EXPECT_TRUE(capture.sink.ContainsPart("Unknown item"));
        EXPECT_FALSE(capture.sink.ContainsPart("unknown"));
    }
    testing::internal::CaptureStderr();
    Log::Info("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] after\n");
}
