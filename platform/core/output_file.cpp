/*
 * Writes a buffer to a path so that a regular file there is either fully replaced or left as it
 * was. WriteWholeFile looks at what the path holds, then sends the bytes through WriteAndClose:
 * straight into a device or pipe, or into a temporary file that is then renamed over the target.
 */
#include "platform/core/output_file.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pel {

namespace fs = std::filesystem;

namespace {

// Writes and closes `f`; false with the reason when any step failed.
bool WriteAndClose(std::FILE* f, std::string_view bytes, std::string& error) {
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    // Buffered bytes may meet a full disk only here or in fclose, so both results count; the errno
    // of the first failure is the one reported.
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) error = err ? std::strerror(err) : "a short write";
    return ok;
}

// The counter keeps names apart when two calls read the same clock value.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return path + ".part-" + std::to_string(static_cast<unsigned long long>(stamp) % 1000000007ull) + "-" +
           std::to_string(counter++);
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        if (fs::is_directory(st)) {
            error = "it is a directory";
            return false;
        }
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            error = std::strerror(errno);
            return false;
        }
        return WriteAndClose(f, bytes, error);
    }
    const std::string temp = TemporaryName(path);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    if (!WriteAndClose(f, bytes, error)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        // The reason is copied out first, because remove overwrites ec.
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace pel
