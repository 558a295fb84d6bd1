// The three descriptions: a coordinate system with its parameters and area, the
// ellipsoids of a conversion, and the reference-system transition with its parameters,
// composed exactly as the program shows them.
#include "lm_transform.h"

#include <gtest/gtest.h>

#include <string>

using namespace lmtest;
using lmtest::w;

namespace {

// Checks the wording of the three description queries. Each helper turns one call into a string,
// or into "<failed>" when the call returns 0, so text and failure are compared in the same way;
// the error code is then read from the library state. The base fixture attaches the catalogue
// before a test and detaches it afterwards. Within a test the language, the area setting and the
// user definitions stay in force for the lines that follow, so the order of the calls matters.
// Expected texts with umlauts go through w, because the library returns Windows-1252 bytes.
class Descriptions : public TransformTest {
protected:
    std::string coordSys(int system)
    {
        // The text is copied into a string at once, so the value no longer depends on the
        // library's buffer when the next query runs.
        char* text = nullptr;
        return getcoordsys(system, &text) ? text : "<failed>";
    }
    std::string ellSys(int srcRef, int tgtRef, int srcSys, int tgtSys)
    {
        char* text = nullptr;
        return getellsys(srcRef, tgtRef, srcSys, tgtSys, &text) ? text : "<failed>";
    }
    std::string refSys(int srcRef, int tgtRef, int srcSys, int tgtSys)
    {
        char* text = nullptr;
        return getrefsys(srcRef, tgtRef, srcSys, tgtSys, &text) ? text : "<failed>";
    }
    // Reads the stored code directly; geterrorcode would reset it.
    lm::Code error() const { return lm::state().error.code; }
};

TEST_F(Descriptions, CoordinateSystem)
{
    // A value fills twelve characters with leading zeros, and its decimals depend on the
    // parameter: 3 becomes 0003.0000000 as a meridian but 03.000000000 as a strip width. This part
    // does not depend on the area setting, so both comparisons below share it.
    const std::string head = w("Gauß-Krüger (3°)\r\n"
                               "Transversale Mercatorprojektion mit Streifen\r\n"
                               "0003.0000000 Mittelmeridian des 1. Streifens [Grad]\r\n"
                               "03.000000000 Streifenbreite [Grad]\r\n"
                               "000500000.00 False Easting [m]\r\n"
                               "000000000.00 False Northing [m]\r\n"
                               "01.000000000 Maßstab\r\n"
                               "\r\n"
                               "Bereichsgrenzen des Koordinatensystems:\r\n");
    // A code is planted first, so the 0 checked below must have been stored by getcoordsys.
    lm::setLibError(11);
    EXPECT_EQ(coordSys(sys::gk3), head + "Ignoriert");
    EXPECT_EQ(error(), 0) << "getcoordsys stores error code 0";
    setcoordarea(1);
    // getcoordarea cuts its limits toward zero and gives 5 to 15 and 47 to 55 for this system, so
    // its numbers cannot be used to predict this text.
    EXPECT_EQ(coordSys(sys::gk3), head + w("Länge 6 bis 16 Grad\r\nBreite 47 bis 56 Grad"));
    setlanguage(2);
    // Whole-number parameters have no decimal point but still fill twelve places. The area setting
    // is still 1, so limits are listed here too.
    EXPECT_EQ(coordSys(sys::degrees), "Geographic coordinates (degrees)\r\n"
                                      "Geographic Projection\r\n"
                                      "000000000180 Longitude units\r\n"
                                      "000000000090 Latitude units\r\n"
                                      "0000.0000000 [degrees] relative to Greenwich\r\n"
                                      "\r\n"
                                      "Coordinate System range:\r\n"
                                      "Longitude -180 to 180 degrees\r\n"
                                      "Latitude -90 to 90 degrees");
    // 1000 is a user system that this test never defines. The description needs its parameters and
    // fails, while getcoordname accepts the same number.
    EXPECT_EQ(coordSys(1000), "<failed>");
    EXPECT_EQ(error(), 10);
}

TEST_F(Descriptions, Ellipsoids)
{
    // Target reference 0 takes the default of the target system, which is WGS 84 for utm. The
    // inverse flattening follows from the axes as a / (a - b): 6377397.155 / 21318.1922 gives
    // 299.152813.
    EXPECT_EQ(ellSys(ref::dhdn, 0, sys::gk3, sys::utm),
              w("Ellipsoid des Quellsystems:\r\n"
                "Bessel 1841\r\n"
                "6377397.1550 Große Halbachse [Meter]\r\n"
                "6356078.9628 Kleine Halbachse [Meter]\r\n"
                "00299.152813 Inverses Flattening [1/f]\r\n"
                "\r\n"
                "Ellipsoid des Zielsystems:\r\n"
                "WGS 84\r\n"
                "6378137.0000 Große Halbachse [Meter]\r\n"
                "6356752.3142 Kleine Halbachse [Meter]\r\n"
                "00298.257224 Inverses Flattening [1/f]"));
    // One 1200 on the source side is enough to replace the blocks of both sides.
    EXPECT_EQ(ellSys(1200, 0, sys::gk3, sys::utm),
              w("Ellipsoide des Quell- und Zielsystems:\r\nKein Ellipsoidübergang"));
    // 1000: the user ellipsoids; a sphere has no inverse flattening.
    ASSERT_EQ(setuserellsource(1000, 6400000, 6400000), 1);
    setlanguage(2);
    const std::string user = ellSys(1000, 0, sys::utm, sys::utm);
    // The cut at the first blank line keeps the source block alone, so the target ellipsoid plays
    // no part in the comparison.
    EXPECT_EQ(user.substr(0, user.find("\r\n\r\n")),
              "Ellipsoid of the source system:\r\nUser-defined ellipsoid\r\n6400000.0000 Semi-major axis [meter]\r\n"
              "6400000.0000 Semi-minor axis [meter]");
    // 1100: the user ellipsoid on a user-system side, the default elsewhere.
    EXPECT_NE(ellSys(1100, 0, 1000, sys::gk3).find("User-defined ellipsoid\r\n6400000"), std::string::npos);
    // The same rule with the user system on the target side. Only the source axes were set above,
    // so the name is checked here without axes.
    EXPECT_NE(ellSys(1100, 0, sys::utm, 1100).find("Ellipsoid of the target system:\r\nUser-defined ellipsoid"),
              std::string::npos);
    // No default reference: 0 without an error code of its own.
    lm::setLibError(14);
    // The number is 50 + 500 = 550. The planted 14 must survive the failed call.
    EXPECT_EQ(ellSys(0, 0, sys::soldnerEast + 500, sys::utm), "<failed>");
    EXPECT_EQ(error(), 14);
    // Unlike the missing default, 1300 is refused with a code of its own, which replaces the
    // planted 14.
    EXPECT_EQ(ellSys(1300, 0, sys::utm, sys::utm), "<failed>");
    EXPECT_EQ(error(), 9);
}

TEST_F(Descriptions, HelmertTransition)
{
    // A minus sign uses one of the twelve places: -0.202 becomes -00.20200000, while 2.455 becomes
    // 002.45500000.
    EXPECT_EQ(refSys(ref::dhdn, ref::etrs89, sys::gk3, sys::utm),
              w("DHDN, Potsdam\r\n"
                "   nach\r\n"
                "ETRS89\r\n"
                "\r\n"
                "Transformationsparameter:\r\n"
                "7 Parameter Helmert-Transformation (Bursa-Wolf)\r\n"
                "  Coordinate Frame Rotation\r\n"
                "00598.100000 Verschiebung auf der X-Achse [Meter]\r\n"
                "00073.700000 Verschiebung auf der Y-Achse [Meter]\r\n"
                "00418.200000 Verschiebung auf der Z-Achse [Meter]\r\n"
                "-00.20200000 Rotation um die X-Achse [Sekunden]\r\n"
                "-00.04500000 Rotation um die Y-Achse [Sekunden]\r\n"
                "002.45500000 Rotation um die Z-Achse [Sekunden]\r\n"
                "0006.7000000 Maßstabsfaktor [ppm]"));
}

TEST_F(Descriptions, MolodenskiAndNoTransition)
{
    setlanguage(2);
    // This method has three shifts only, so no rotation or scale lines follow. Target reference 0
    // again resolves to WGS 84 through utm.
    EXPECT_EQ(refSys(ref::ed50, 0, sys::lambertA, sys::utm),
              "ED50\r\n   to\r\nWGS 84\r\n\r\n"
              "Transformation parameters:\r\n"
              "3 parameter Molodenski transformation\r\n"
              "  Geocentric Transformation\r\n"
              "-0087.000000 Translation vector for X-axis [meter]\r\n"
              "-0098.000000 Translation vector for Y-axis [meter]\r\n"
              "-0121.000000 Translation vector for Z-axis [meter]");
    // Without parameters the heading is the shorter "Transformation:", and a sentence stands in
    // place of the values.
    EXPECT_EQ(refSys(ref::wgs84, ref::wgs84, sys::utm, sys::utm),
              "WGS 84\r\n   to\r\nWGS 84\r\n\r\nTransformation:\r\nNo Reference System Transition required");
    EXPECT_EQ(refSys(ref::etrs89, ref::wgs84, sys::utm, sys::utm),
              "ETRS89\r\n   to\r\nWGS 84\r\n\r\nTransformation:\r\nNo Reference System Transition required")
        << "equivalent references";
    // Missing parameters do not make the call fail. The last line depends on the ellipsoids: the
    // local system needs no change of ellipsoid toward DHDN, but it does toward WGS 84 in the next
    // check.
    EXPECT_EQ(refSys(ref::local, ref::dhdn, sys::gk3, sys::gk3),
              "Lokales System\r\n   to\r\nDHDN, Potsdam datum\r\n\r\nTransformation:\r\n"
              "Parameter for Reference System Transition not defined\r\nNo Ellipsoid Transition required");
    EXPECT_EQ(refSys(ref::local, ref::wgs84, sys::gk3, sys::gk3),
              "Lokales System\r\n   to\r\nWGS 84\r\n\r\nTransformation:\r\n"
              "Parameter for Reference System Transition not defined\r\nOnly Ellipsoid Transition required");
    EXPECT_EQ(refSys(ref::gridA, ref::gridB, sys::gk3, sys::utm),
              "DHDN (NTv2)\r\n   to\r\nETRS89 (NTv2)\r\n\r\nTransformation:\r\ngrid based Reference System with NTv2 file");
    // The special numbers drop the block with the two reference names. 1150 selects the user
    // ellipsoids.
    EXPECT_EQ(refSys(1150, 0, sys::utm, sys::utm),
              "Transformation:\r\nWithout Reference System Transition on user defined ellipsoids");
    // The special number also takes effect from the target side. With 1100 and no user system on
    // either side, the standard ellipsoids remain.
    EXPECT_EQ(refSys(0, 1100, sys::utm, sys::utm),
              "Transformation:\r\nWithout Reference System Transition on standard ellipsoids");
    // 1200 takes precedence over the real reference given for the other side.
    EXPECT_EQ(refSys(1200, ref::dhdn, sys::utm, sys::utm),
              "Transformation:\r\nWithout Reference System Transition and ellipsoid tansition");
    EXPECT_EQ(refSys(1300, 0, sys::utm, sys::utm), "<failed>");
    EXPECT_EQ(error(), 9);
    // For this system getellsys leaves the error code alone, whereas getrefsys stores 12.
    EXPECT_EQ(refSys(0, 0, sys::soldnerEast + 500, sys::utm), "<failed>") << "no default reference";
    EXPECT_EQ(error(), 12);
}

TEST_F(Descriptions, UserTransition)
{
    // Reference 1000 has no parameters until setuserrefsys has run, so the order of these calls is
    // part of the test.
    EXPECT_EQ(refSys(1000, 0, sys::utm, sys::utm), "<failed>");
    EXPECT_EQ(error(), 10);
    ASSERT_EQ(setuserrefsys(1, 1, 2, 3, 0, 0, 0.5, 0), 1);
    // One heading replaces the pair of names joined by "nach". Parameters that are zero are still
    // printed, so all seven lines appear.
    EXPECT_EQ(refSys(0, 1000, sys::utm, sys::utm),
              w("Benutzerdefiniertes geodätisches Bezugssystem\r\n"
                "\r\n"
                "Transformationsparameter:\r\n"
                "7 Parameter Helmert-Transformation (Bursa-Wolf)\r\n"
                "  Coordinate Frame Rotation\r\n"
                "00001.000000 Verschiebung auf der X-Achse [Meter]\r\n"
                "00002.000000 Verschiebung auf der Y-Achse [Meter]\r\n"
                "00003.000000 Verschiebung auf der Z-Achse [Meter]\r\n"
                "000.00000000 Rotation um die X-Achse [Sekunden]\r\n"
                "000.00000000 Rotation um die Y-Achse [Sekunden]\r\n"
                "000.50000000 Rotation um die Z-Achse [Sekunden]\r\n"
                "0000.0000000 Maßstabsfaktor [ppm]"));
}

}  // namespace
