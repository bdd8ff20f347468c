/*
 * Forwards every call to an inner preference store and writes a begin and an end line to a file
 * around each commit that carries the saved game. A write outside a batch is a commit of its own;
 * inside a batch the record waits in `pending` until the outermost CommitBatch.
 */
#include "app/CommitTrace.h"

#include "profile/Setting.h"

#include <cstdlib>

std::unique_ptr<PrefsStore> CommitTrace::Wrap(std::unique_ptr<PrefsStore> store) {
    const char* path = std::getenv("TESSAVOY_COMMIT_TRACE");
    if (!path || !*path) return store;
    std::FILE* file = std::fopen(path, "a");
    if (!file) return store;
    return std::unique_ptr<PrefsStore>(new CommitTrace(std::move(store), file));
}

CommitTrace::CommitTrace(std::unique_ptr<PrefsStore> store, std::FILE* file) : inner(std::move(store)), file(file) {
    SetTrouble(inner->Trouble());
}

CommitTrace::~CommitTrace() { std::fclose(file); }

void CommitTrace::Line(const std::string& text) {
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
    // Flushed at once, so a begin line has left this process before the store is touched, even if
    // a kill follows.
    std::fflush(file);
}

// No record means an untraced write; an empty record is still traced, as "begin " with nothing
// after it.
template <typename Write> void CommitTrace::Commit(const std::optional<std::string>& record, Write write) {
    if (record) Line("begin " + *record);
    write();
    if (record) Line("end");
    SetTrouble(inner->Trouble());
}

void CommitTrace::SetInt(std::string_view key, int value) {
    if (depth > 0) return inner->SetInt(key, value);
    Commit(std::nullopt, [&] { inner->SetInt(key, value); });
}

void CommitTrace::SetString(std::string_view key, std::string_view value) {
    const bool record = key == Setting::KeySavedGameData;
    if (depth > 0) {
        // The last value set in a batch wins, matching what the commit leaves in the store.
        if (record) pending = std::string(value);
        return inner->SetString(key, value);
    }
    Commit(record ? std::optional<std::string>(value) : std::nullopt, [&] { inner->SetString(key, value); });
}

void CommitTrace::BeginBatch() {
    ++depth;
    inner->BeginBatch();
}

void CommitTrace::CommitBatch() {
    // Closing a nested batch, such as depth 2 to 1, traces nothing and keeps `pending` for the
    // outer one.
    if (depth > 1) {
        --depth;
        return inner->CommitBatch();
    }
    depth = 0;
    std::optional<std::string> record;
    record.swap(pending);
    Commit(record, [&] { inner->CommitBatch(); });
}

// Everything set in the batch in progress is dropped, the record with it.
void CommitTrace::AbandonBatch() {
    pending.reset();
    inner->AbandonBatch();
}
