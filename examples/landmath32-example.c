/* Small example of using liblandmath32 from C: prints the library version and converts
 * one point from geographic coordinates on WGS 84 (coordinate system 6, reference
 * system 10) to UTM on WGS 84 (coordinate system 3), once with the zone chosen
 * automatically (the easting carries the zone as a prefix of millions) and once in zone
 * 32 without prefix. When the catalogue beside the library does not hold these systems,
 * it prints the library's error text instead; it exits with 0 either way. */
#include <landmath32.h>
#include <stdio.h>

enum { GEOGRAPHIC_DEGREES = 6, UTM = 3, WGS84 = 10 };

static void convert(double lon, double lat, int zone, int nozone)
{
    double easting = 0, northing = 0;
    char* text = NULL;
    if (coordtransex(lon, lat, NULL, GEOGRAPHIC_DEGREES, WGS84, 0, 0, &easting, &northing, NULL, UTM, WGS84, zone,
                     nozone)) {
        printf("%.6f E %.6f N -> UTM %s: E %.3f N %.3f\n", lon, lat, zone ? "zone 32, no prefix" : "automatic zone",
               easting, northing);
    } else {
        geterrorcode(&text);
        printf("%.6f E %.6f N -> UTM: not converted: %s\n", lon, lat, text ? text : "");
    }
}

int main(void)
{
    char* text = NULL;
    setlanguage(2);
    if (getdllversion(&text))
        printf("landmath32 version: %s\n", text);
    convert(9.5, 50.5, 0, 0);
    convert(9.5, 50.5, 32, 1);
    return 0;
}
