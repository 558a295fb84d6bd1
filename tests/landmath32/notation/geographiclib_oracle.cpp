// Test-only oracle: GeographicLib's GEOREF and Ordnance Survey grid references, one
// request per line of the file named on the command line (standard input without one),
// one answer line each on standard output
// ("error <why>" when GeographicLib refuses the request):
//   georef <lat> <lon> <prec>     -> the GEOREF string
//   georef-corner <georef>        -> lat lon of the south-west corner
//   osgb <lat> <lon> <digits>     -> the OS grid reference (OSGB36 geographic input)
//   osgb-corner <gridref>         -> lat lon (OSGB36) of the south-west corner
#include <GeographicLib/Georef.hpp>
#include <GeographicLib/OSGB.hpp>

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    std::ifstream file;
    if (argc > 1)
        file.open(argv[1]);
    std::istream& input = argc > 1 ? static_cast<std::istream&>(file) : std::cin;
    std::cout << std::setprecision(17);
    for (std::string line; std::getline(input, line);) {
        std::istringstream in(line);
        std::string request;
        in >> request;
        try {
            if (request == "georef") {
                double lat = 0, lon = 0;
                int prec = 0;
                in >> lat >> lon >> prec;
                std::string ref;
                GeographicLib::Georef::Forward(lat, lon, prec, ref);
                std::cout << ref << "\n";
            } else if (request == "georef-corner") {
                std::string ref;
                in >> ref;
                double lat = 0, lon = 0;
                int prec = 0;
                GeographicLib::Georef::Reverse(ref, lat, lon, prec, false);
                std::cout << lat << " " << lon << "\n";
            } else if (request == "osgb") {
                double lat = 0, lon = 0, x = 0, y = 0;
                int digits = 0;
                in >> lat >> lon >> digits;
                GeographicLib::OSGB::Forward(lat, lon, x, y);
                std::string ref;
                GeographicLib::OSGB::GridReference(x, y, digits, ref);
                std::cout << ref << " " << x << " " << y << "\n";
            } else if (request == "osgb-corner") {
                std::string ref;
                in >> ref;
                double x = 0, y = 0, lat = 0, lon = 0;
                int prec = 0;
                GeographicLib::OSGB::GridReference(ref, x, y, prec, false);
                GeographicLib::OSGB::Reverse(x, y, lat, lon);
                std::cout << lat << " " << lon << "\n";
            } else {
                std::cout << "error unknown request\n";
            }
        } catch (const std::exception& e) {
            std::cout << "error " << e.what() << "\n";
        }
    }
    return 0;
}
