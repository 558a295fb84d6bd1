/*
 * Locates the directory of the loaded module and finds files in a directory with a fallback that
 * ignores case.
 */
#include "frame/directory.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace lm {

LibText libraryDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryDirectory), &info) == 0 || info.dli_fname == nullptr)
        return LibText("./");
    std::string path = info.dli_fname;
    // Follows symbolic links to the real file; if that fails, the loader's name is used. realpath
    // allocates the buffer, so it must be freed.
    if (char* resolved = realpath(info.dli_fname, nullptr)) {
        path = resolved;
        std::free(resolved);
    }
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return LibText("./");
    return LibText(std::string_view(path).substr(0, slash + 1));
}

std::string findFileInDirectory(const std::string& directory, const std::string& name)
{
    const std::string exact = directory + name;
    struct stat st{};
    if (::stat(exact.c_str(), &st) == 0)
        return exact;
    std::vector<std::string> matches;
    if (DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str())) {
        while (const dirent* entry = ::readdir(dir))
            if (::strcasecmp(entry->d_name, name.c_str()) == 0)
                matches.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    // The unmatched path goes back to the caller, whose own open or stat then fails.
    if (matches.empty())
        return exact;
    // readdir gives no fixed order; sorting makes the choice among several matches repeatable.
    std::sort(matches.begin(), matches.end());
    return directory + matches.front();
}

}  // namespace lm
