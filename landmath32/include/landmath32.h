/*
 * landmath32 - geodetic library: coordinate transformations between the coordinate
 * systems of the whole world, with its catalogue LandmathBn.bin beside the library.
 *
 * Conventions of every export:
 * - numbers are passed as double; codes (coordinate systems, reference systems,
 *   ellipsoids, zones, the language, flags) as int of which only the low 16 bits count;
 * - results go through pointers, text results through a char** under the
 *   returned-string policy (setstringallocate): with the policy on (the default) the
 *   library keeps the text and stores its address in *text, valid until the next call
 *   that fills the same result slot; with the policy off *text must point to a caller
 *   buffer large enough for the text and its terminating zero;
 * - every export returns 1 for success and 0 for failure; after a failure geterrorcode
 *   gives the text of the error (German or English, Windows-1252) and resets it.
 */
#ifndef LANDMATH32_H
#define LANDMATH32_H

#if defined(__GNUC__)
#define LANDMATH32_API __attribute__((visibility("default")))
#else
#define LANDMATH32_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Settings: language (1 German, 2 English) and the library's flags. */
LANDMATH32_API int setlanguage(int language);
LANDMATH32_API int setstringallocate(int on);
LANDMATH32_API int setstaticuse(int on);
LANDMATH32_API int setcoordarea(int on);
LANDMATH32_API int setsilence(int on);
LANDMATH32_API int seteventloop(int on);
LANDMATH32_API int setmultithreading(int on);
LANDMATH32_API int setinternerrsys(int value);

/* Information: last error text, version and author lines. */
LANDMATH32_API int geterrorcode(char** text);
LANDMATH32_API int getdllversion(char** text);
LANDMATH32_API int getauthor(char** text);

/*
 * Coordinate transformation. x is the easting, longitude or X; y the northing, latitude
 * or Y; h the ellipsoidal height or Z. Systems, references and zones are catalogue
 * numbers: 1000 and 1100 are the two user coordinate systems; reference 0 is the
 * system's default, 1000 the user transition, 1100, 1150 and 1200 conversions without
 * datum change. Zone 0 is automatic (the easting carries the zone as a prefix of
 * millions); with a zone given, *_nozone nonzero says that the easting has no prefix.
 * Alphanumeric systems (lettered grids) take alnum_in and return alnum_out (result
 * slot shared by coordtrans, coordtrans3d, coordtransex and coordtrans3dex); numeric
 * targets leave alnum_out alone. A failure leaves every output as it was.
 */
LANDMATH32_API int coordtransex(double x, double y, const char* alnum_in, int src_sys, int src_ref, int src_zone,
                                int src_nozone, double* x_out, double* y_out, char** alnum_out, int tgt_sys,
                                int tgt_ref, int tgt_zone, int tgt_nozone);
LANDMATH32_API int coordtrans3dex(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                  int src_zone, int src_nozone, double* x_out, double* y_out, char** alnum_out,
                                  double* h_out, int tgt_sys, int tgt_ref, int tgt_zone, int tgt_nozone);
/* Source zone automatic, no without-zone flags. */
LANDMATH32_API int coordtrans(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out,
                              double* y_out, char** alnum_out, int tgt_sys, int tgt_ref, int tgt_zone);
LANDMATH32_API int coordtrans3d(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                double* x_out, double* y_out, char** alnum_out, double* h_out, int tgt_sys,
                                int tgt_ref, int tgt_zone);
/* As coordtrans and coordtrans3d; an alphanumeric result is copied into alnum_buf. */
LANDMATH32_API int coordtrans2(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out,
                               double* y_out, char* alnum_buf, int tgt_sys, int tgt_ref, int tgt_zone);
LANDMATH32_API int coordtrans3d2(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                 double* x_out, double* y_out, char* alnum_buf, double* h_out, int tgt_sys,
                                 int tgt_ref, int tgt_zone);
/* Numeric systems only. System 1 on a side is replaced by its form: 0 -> 6, 2 -> 32,
 * 3 -> 33, 4 -> 34. */
LANDMATH32_API int coordtrans3(double x, double y, int src_sys, int src_ref, int src_form, double* x_out,
                               double* y_out, int tgt_sys, int tgt_ref, int tgt_form, int tgt_zone);
LANDMATH32_API int coordtrans3d3(double x, double y, double h, int src_sys, int src_ref, int src_form,
                                 double* x_out, double* y_out, double* h_out, int tgt_sys, int tgt_ref, int tgt_form,
                                 int tgt_zone);
LANDMATH32_API int coordtrans4(double x, double y, int src_sys, int src_ref, double* x_out, double* y_out,
                               int tgt_sys, int tgt_ref, int tgt_zone);
/* A zoned transverse Mercator coordinate (easting with zone prefix) into the given zone. */
LANDMATH32_API int meritrans(double x, double y, double* x_out, double* y_out, int sys, int ref, int zone);

/*
 * Catalogue queries: names, value captions, input masks, projection kind, area and
 * default reference system of a coordinate system; names and axes of ellipsoids (1000 =
 * the user ellipsoid of the export's side, 0 = ellipsoid 10); names of reference systems;
 * descriptions of a system, of the ellipsoids and of the reference-system transition of
 * a conversion; names and parameter captions of the user-definable types.
 */
LANDMATH32_API int getcoordname(int sys, char** name);
LANDMATH32_API int getcoordaxis(int sys, char** first, char** second);
LANDMATH32_API int getcoordaxis3d(int sys, char** first, char** second, char** height);
LANDMATH32_API int getcoordform(int sys, int length, char** mask1, short* len1, char** mask2, short* len2,
                                short* single);
LANDMATH32_API int getcoordform3d(int sys, int length_xy, int length_h, char** mask1, short* len1, char** mask2,
                                  short* len2, char** mask_h, short* len_h, short* single);
LANDMATH32_API int getcoordproj(int sys, short* kind);
LANDMATH32_API int getcoordstrstatus(int sys, int* status);
LANDMATH32_API int getcoordarea(int sys, short* west, short* east, short* south, short* north);
LANDMATH32_API int getcoordstdrefsys(int sys, char** name, short* ref);
LANDMATH32_API int getcoordsys(int sys, char** text);
LANDMATH32_API int getellname(int ell, char** name);
LANDMATH32_API int getellsource(int ell, double* a, double* b);
LANDMATH32_API int getelltarget(int ell, double* a, double* b);
LANDMATH32_API int getellsys(int src_ref, int tgt_ref, int src_sys, int tgt_sys, char** text);
LANDMATH32_API int getrefname(int ref, char** name);
LANDMATH32_API int getrefsys(int src_ref, int tgt_ref, int src_sys, int tgt_sys, char** text);
LANDMATH32_API int getusercoordtyp(int type, char** name);
LANDMATH32_API int getusercoordpar(int type, char** text);

/*
 * User-defined entries: the two user coordinate systems (type 0 = undefined; parameters
 * checked against the type's bounds), the user source and target ellipsoids (ell 1000 =
 * the axes a >= b given, 6,000 to 7,000 km; any other number copies that ellipsoid) and
 * the user transition between them (on = 0 removes it; rotations in arc seconds in the
 * coordinate-frame convention, scale in ppm).
 */
LANDMATH32_API int setusercoordsys1(int type, double p1, double p2, double p3, double p4, double p5, double p6,
                                    double p7, double p8);
LANDMATH32_API int setusercoordsys2(int type, double p1, double p2, double p3, double p4, double p5, double p6,
                                    double p7, double p8);
LANDMATH32_API int setuserellsource(int ell, double a, double b);
LANDMATH32_API int setuserelltarget(int ell, double a, double b);
LANDMATH32_API int setuserrefsys(int on, double dx, double dy, double dz, double rx, double ry, double rz,
                                 double scale_ppm);

/*
 * Angle formats of one value, in place (a failure leaves it unchanged): degrees to and
 * from packed degrees-minutes-seconds D*10000 + M*100 + S (umfd2g, umfg2d), gon (umfd2gn,
 * umfgn2d), packed degrees-minutes D*100 + M (umfd2n, umfn2d) and arc seconds (umfd2s,
 * umfs2d); the sign is that of the whole number. With area checks on (setcoordarea),
 * umfg2d and umfn2d refuse minutes or seconds of 60 and more. umfroundg and umfroundn
 * round a packed value to `decimals` (-9 to 9) and carry 60 seconds or minutes.
 */
LANDMATH32_API int umfd2g(double* value);
LANDMATH32_API int umfg2d(double* value);
LANDMATH32_API int umfd2gn(double* value);
LANDMATH32_API int umfgn2d(double* value);
LANDMATH32_API int umfd2n(double* value);
LANDMATH32_API int umfn2d(double* value);
LANDMATH32_API int umfd2s(double* value);
LANDMATH32_API int umfs2d(double* value);
LANDMATH32_API int umfroundg(double* value, int decimals);
LANDMATH32_API int umfroundn(double* value, int decimals);

/*
 * NTv2 grid files. setntvbinaryfile opens a binary .gsb file as the library's grid (on
 * failure no grid is open); setntvbinautofile names the file opened by the first
 * grid-based transformation while no grid is open. convntvascii2bin converts an ASCII
 * .gsa file into a binary one (written completely or not at all). For a named file
 * (ascii nonzero: the ASCII form): the number of sub-grids, the description of its
 * overview header, and of sub-grid grid_no (1-based; 0 = all). The grid relations of a
 * reference system: whether it is grid-based, its partner across the grid and its
 * parameter-based equivalent.
 */
LANDMATH32_API int setntvbinaryfile(const char* path);
LANDMATH32_API int setntvbinautofile(const char* path);
LANDMATH32_API int convntvascii2bin(const char* ascii_path, const char* binary_path);
LANDMATH32_API int getntvgridcount(const char* path, int ascii, short* count);
LANDMATH32_API int getntvheader(const char* path, int ascii, char** text);
LANDMATH32_API int getntvgridheader(const char* path, int ascii, int grid_no, char** text);
LANDMATH32_API int getntvrefstatus(int ref, int* status);
LANDMATH32_API int getntvrefbelong(int ref, short* partner);
LANDMATH32_API int getntvrefequiv(int ref, short* equiv);

/*
 * Parameter estimation from identical points: n points of X, Y, Z [m] in two frames,
 * point after point (source first). Model target = T + m * R * source with the exact
 * rotations R = Rx(a) Ry(b) Rz(c). Parameter record: tX, tY, tZ [m], rX, rY, rZ, scale
 * (m - 1) * 1e6 [ppm]. Rotation mode: 2 = a, b, c in arc seconds, 3 = in radians * 1e6,
 * any other (1) = -a, -b, -c in arc seconds; 4 (residuals only) = translation alone.
 * matrix receives the linearised rotation of the reported angles, row by row.
 * Residuals are target minus transformed source. gettransoutliers reports at most max
 * points (deviation in percent, index 1-based unless zero_based) whose distance
 * between a and b deviates from the robust mean by half or more.
 */
LANDMATH32_API int gettranshelmert(const double* src, const double* tgt, int n, int mode, double* params,
                                   double* matrix);
LANDMATH32_API int gettransmolodenski(const double* src, const double* tgt, int n, double* shift);
LANDMATH32_API int gettransresiduals(const double* src, const double* tgt, double* residuals, int n, int mode,
                                     const double* params);
LANDMATH32_API int gettransresidualmax(const double* residuals, int n, double* out);
LANDMATH32_API int gettransresidualaverage(const double* residuals, int n, double* out);
LANDMATH32_API int gettransresidualrms(const double* residuals, int n, double* out);
LANDMATH32_API int gettransoutliers(const double* a, const double* b, int n, double* deviation, unsigned* index,
                                    int max, unsigned* found, int zero_based);

/*
 * Elevation: ground heights [m] from the 3-arc-second tiles (5 x 5 degrees, 60 S to
 * 60 N, binary files SRTM_cc_rr or Z_c_r, or ESRI ASCII grids of that name with .ASC,
 * converted on first use) and the 30-arc-second tiles A to P of the whole earth, in
 * the directories set here (initially the library's own). interpolate 0 = nearest
 * cell, otherwise bilinear. A failed look-up writes 9999. getelevation33 tries the
 * 3-second set, then the 30-second set.
 */
LANDMATH32_API int getelevation03(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int getelevation30(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int getelevation33(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int setelev03datapath(const char* path);
LANDMATH32_API int setelev30datapath(const char* path);
/* Converts an ESRI ASCII 3-second tile into the binary tile beside it (the path
 * without its extension). */
LANDMATH32_API int convelev03ascii2bin(const char* path);

/*
 * Distances on the earth [m], positions in degrees (longitude first), azimuths
 * clockwise from north. ell is a catalogue ellipsoid (0 = ellipsoid 10, 1000 = the
 * user source ellipsoid). distanceinverse gives the azimuth at point 1 towards point 2
 * and at point 2 back towards point 1; distancedirect the end point and the azimuth
 * there back towards the start. distanceutm takes eastings with the UTM zone (1 to 60)
 * as a prefix of millions. With area checks on, positions and azimuths are checked.
 */
LANDMATH32_API int distancesphere(double lon1, double lat1, double lon2, double lat2, double* dist);
LANDMATH32_API int distancegeo(double lon1, double lat1, double lon2, double lat2, double* dist, int ell);
LANDMATH32_API int distanceinverse(double lon1, double lat1, double lon2, double lat2, double* dist, double* az1,
                                   double* az2, int ell);
LANDMATH32_API int distancedirect(double lon, double lat, double dist, double az, double* lon2, double* lat2,
                                  double* az2, int ell);
LANDMATH32_API int distanceutm(double E1, double N1, double E2, double N2, double* dist, int ell);

/*
 * Sheet numbers of the 1:25000 map series (100 * row + column, 10 by 6 minutes from
 * 5 deg 40 min E, 56 deg N): the up to four sheets holding a position, the south-west
 * corner of a sheet, and the 1:50000, 1:100000 and 1:200000 sheets containing it.
 */
LANDMATH32_API int kartgeo2tk(double lon, double lat, short* sheet1, short* sheet2, short* sheet3, short* sheet4);
LANDMATH32_API int karttk2geo(int sheet, double* lon, double* lat);
LANDMATH32_API int karttknum(int sheet, short* sheet50, short* sheet100, short* sheet200);

#ifdef __cplusplus
}
#endif

#endif /* LANDMATH32_H */
