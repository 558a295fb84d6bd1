#pragma once
// Temporary folders, files and language-file fixtures for the shell's tests.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <iconv.h>
#include <unistd.h>

namespace shelltest {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvshell.XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The path of a name inside the folder; path() ends with "/".
    std::string operator/(const std::string& name) const { return path_ + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names in a folder (folders with a trailing "/").
inline std::set<std::string> listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        names.insert(e.path().filename().string() + (e.is_directory() ? "/" : ""));
    return names;
}

// UTF-8 text in a Windows code page ("CP1252", "CP1253", ...), for fixtures on disk.
inline std::string encode(const std::string& utf8, const char* codePage) {
    iconv_t cd = ::iconv_open(codePage, "UTF-8");
    std::string out(utf8.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = out.data();
    ::iconv(cd, &in, &inLeft, &o, &outLeft);
    ::iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

// The source tree's resources folder.
inline std::string resources() { return std::string(KARTOVIA_SOURCE_DIR) + "/resources/"; }

}  // namespace shelltest
