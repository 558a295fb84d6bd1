// lmcatc: the catalogue compiler. Reads the catalogue source tables (UTF-8) and writes
// LandmathBn.bin (Windows-1252 texts, version 14.06).
//
//   lmcatc -o <output> <table file or folder>...
//
// A folder contributes its *.tbl files in name order. Bad input is refused with a
// message naming the table, the line and the field; the output is then left untouched.
#include "catalogue_tables.h"
#include "catalogue_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::cerr << "usage: lmcatc -o <output> <table file or folder>...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> tables;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return usage();
        else
            tables.push_back(arg);
    }
    if (output.empty() || tables.empty())
        return usage();

    std::vector<std::string> files;
    for (const std::string& t : tables) {
        std::error_code ec;
        if (fs::is_directory(t, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(t, ec))
                if (entry.is_regular_file() && entry.path().extension() == ".tbl")
                    found.push_back(entry.path().string());
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(t);
        }
    }

    std::string bytes;
    try {
        bytes = lmcatc::buildCatalogueFile(lmcatc::readTables(files));
    } catch (const lmcatc::TableError& e) {
        std::cerr << "lmcatc: " << e.what() << "\n";
        return 1;
    }

    // Written completely or not at all.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::cerr << "lmcatc: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(temporary, output, ec);
    if (ec) {
        std::cerr << "lmcatc: cannot write " << output << ": " << ec.message() << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
