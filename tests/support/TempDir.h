// A uniquely named scratch folder under the system temp dir, removed with everything in it.
#pragma once
#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

// Owns one folder for the lifetime of the object, with the constructor creating it and the
// destructor deleting it, so paths taken from it must not outlive the object.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        // The process id separates test processes running at once, the counter separates folders
        // within one process, and the random number avoids a leftover folder when a process id is
        // reused.
        const std::string name = "tessavoy-test-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++) + "-" + std::to_string(std::random_device{}());
        root = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(root);
    }
    ~TempDir() {
        // Tests take permissions away; give them back so everything can be removed.
        std::error_code ec;
        // The root comes first, because without read and search permission on it the walk below
        // could not list anything.
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // The iterator enters a directory only on the next increment, so each one is opened up
            // before the walk descends into it.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        }
        std::filesystem::remove_all(root, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return root; }
    std::filesystem::path operator/(const std::string& name) const { return root / name; }

private:
    std::filesystem::path root;
};
