// What the fuzz targets share: a scratch folder of the process for the files the parsers read,
// and the cutting of one input into the parts a target needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvfuzz {

// A folder of this process (made at the first call, removed when the process ends), so that
// parallel fuzzing jobs never share a file; in /dev/shm when it can be written.
const std::string& scratch();

// Writes the bytes to the file `name` in the scratch folder, replacing it, and returns its path.
std::string writeScratch(const std::string& name, std::string_view bytes);

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Reads an input from the front: single bytes and numbers that steer the target, then the rest.
class Input {
public:
    explicit Input(std::string_view bytes) : rest_(bytes) {}
    Input(const std::uint8_t* data, std::size_t size) : rest_(bytesOf(data, size)) {}

    // The next byte; 0 when the input is used up.
    std::uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // One of n choices (n > 0).
    std::size_t choice(std::size_t n) { return byte() % n; }
    // The bytes up to the separator, which is dropped; the rest when there is none.
    std::string_view until(char separator) {
        const std::size_t at = rest_.find(separator);
        const std::string_view part = rest_.substr(0, at);
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return part;
    }
    std::string_view rest() const { return rest_; }
    bool empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

}  // namespace kvfuzz
