/*
 * landmath32 - geodetic library: coordinate transformations between the coordinate
 * systems of the whole world, with its catalogue LandmathBn.bin beside the library.
 *
 *   cc prog.c $(pkg-config --cflags --libs landmath32)
 *   find_package(landmath32 CONFIG) ... target_link_libraries(prog landmath32::landmath32)
 *
 * Loading. The library opens its catalogue LandmathBn.bin in the folder of the library
 * file itself (symbolic links followed) while it is loaded, before any call.
 * When the file is missing, unreadable or of another version, it prints the reason on
 * standard error and ends the process with exit status 1. At load: German texts, result
 * texts kept by the library, no locking, area checks off, parameter caching on, no user
 * definitions.
 *
 * Conventions of every export:
 * - numbers are passed as double; codes (coordinate systems, reference systems,
 *   ellipsoids, zones, types, the language, flags) as int of which only the low 16 bits
 *   count; a flag is on for any nonzero value;
 * - results go through pointers; a NULL result pointer that the call needs is refused
 *   with error 103;
 * - every export returns 1 for success and 0 for failure. A failure stores an error code
 *   and, where it can, leaves the outputs as they were; geterrorcode gives the text of the
 *   last code and resets it. A success does not reset an earlier code. The exports that
 *   can fail without storing a code are marked "no error code" below: after them
 *   geterrorcode reports an earlier failure or "No error".
 *
 * Text results (char** text). Texts are Windows-1252 bytes (German umlauts, the sign
 * "±" in input masks): convert them, for example with iconv, before showing them as
 * UTF-8. Multi-line texts end their lines with CR LF and have no line end after the last.
 * - With setstringallocate(1) (the default) the library keeps each result in a result
 *   slot and stores its address in *text. The text stays valid until the next call that
 *   fills the same slot, or until the library is unloaded; never free it, copy it to keep
 *   it. Slots shared by several exports: coordtrans, coordtrans3d, coordtransex and
 *   coordtrans3dex share one; getcoordaxis and getcoordaxis3d share their first and
 *   second text; getcoordform and getcoordform3d share their first and second mask.
 *   Every other text export has its own slot.
 * - With setstringallocate(0), *text must point to a caller buffer, into which the text
 *   and its terminating zero are copied. The library can tell only memory it may not
 *   write (error 103, whose text names the bytes needed), not a buffer that is too short:
 *   the caller must make it large enough.
 * coordtrans2 and coordtrans3d2 always copy an alphanumeric result into the caller's
 * buffer, under either policy.
 *
 * Catalogue numbers. The catalogue numbers coordinate systems (sys), geodetic reference
 * systems (ref), ellipsoids (ell: ellipsoid n is the ellipsoid of reference system n) and
 * user-definable coordinate-system types (type). Numbers run from 1 without gaps in the
 * file, some of them blank (an empty name): list them with getcoordname, getrefname,
 * getellname or getusercoordtyp for n = 1, 2, ... 65535 until the first call that fails,
 * skipping empty names. Besides the catalogue's own numbers:
 * - sys 1000 and 1100: the two user coordinate systems (setusercoordsys1, ...2);
 * - ref 0: the coordinate system's default reference system (getcoordstdrefsys);
 *   ref 1000: the user transition from the user source to the user target ellipsoid
 *   (setuserrefsys); 1100: no datum change, each side on its own default reference
 *   system (user systems on the user ellipsoids); 1150: no datum change, the user
 *   ellipsoids on both sides; 1200: no datum change, both sides on the source system's
 *   default reference system;
 * - ell 0: ellipsoid 10 (WGS 84 in the shipped catalogue); ell 1000: the user ellipsoid
 *   of the export's side (1001 source, 1002 target);
 * - type 99: geographic coordinates.
 * setlanguage changes the language of the names, not the numbers.
 *
 * Threads. The library keeps one process-wide state and is not reentrant. By default
 * callers must not call it from two threads at once; after setmultithreading(1) every
 * export runs inside one library lock. Result texts of the slots are shared by all
 * threads either way.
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

/*
 * Settings. Each returns 1, except setlanguage with a language other than 1 or 2 (0, no
 * error code, nothing changes).
 * setlanguage        language of every text: 1 German (default at load), 2 English.
 * setstringallocate  nonzero: the library keeps text results in its result slots
 *                    (default); 0: text results are copied into caller buffers (above).
 * setstaticuse       nonzero: a transformation with the same source and target systems
 *                    and reference systems as the one before reuses the parameters that
 *                    one read from the catalogue (default; much faster for many points);
 *                    0: every transformation reads them again. Results are the same.
 * setcoordarea       nonzero: area checks on. Off at load; the program kartovia switches
 *                    them on. While on, transformations refuse positions outside the area
 *                    of validity of the source or target system (error 101 for the
 *                    longitude, 102 for the latitude, naming the bounds), packed angles
 *                    with minutes or seconds of 60 or more are refused (error 14), the
 *                    distance exports check their positions and azimuths, and getcoordsys
 *                    describes the area.
 * setsilence         nonzero: the report of a broken catalogue goes to the system log
 *                    (ident "LANDMATH32 14.06") instead of standard error. That report
 *                    comes while the library loads, before any call, so the flag has no
 *                    visible effect; kept for older callers. Off at load.
 * seteventloop       nonzero: long loops (NTv2 conversion, parameter estimation,
 *                    elevation conversion) give the host's event loop a turn. The library
 *                    has no event loop of its own to serve, so this changes nothing a
 *                    caller sees; off at load, kept for older callers.
 * setmultithreading  nonzero: every export takes the library lock (off at load). Switch
 *                    it while no other call runs; it takes no lock itself.
 * setinternerrsys    no effect; kept for older callers.
 */
LANDMATH32_API int setlanguage(int language);
LANDMATH32_API int setstringallocate(int on);
LANDMATH32_API int setstaticuse(int on);
LANDMATH32_API int setcoordarea(int on);
LANDMATH32_API int setsilence(int on);
LANDMATH32_API int seteventloop(int on);
LANDMATH32_API int setmultithreading(int on);
LANDMATH32_API int setinternerrsys(int value);

/*
 * Information (own result slots).
 * geterrorcode   the text of the last error code in the current language ("No error" /
 *                "Kein Fehler" for code 0), then resets the code to 0.
 * getdllversion  "14.06 Release Win32" ("Debug" in a debug build); the last word is kept
 *                for older callers.
 * getauthor      three lines naming the library and its makers.
 */
LANDMATH32_API int geterrorcode(char** text);
LANDMATH32_API int getdllversion(char** text);
LANDMATH32_API int getauthor(char** text);

/*
 * Coordinate transformation from a source system (src_sys, src_ref) to a target system
 * (tgt_sys, tgt_ref).
 * - x is the easting, longitude or X; y the northing, latitude or Y; h the ellipsoidal
 *   height (metres) or, for geocentric system 500, Z. Projected and cartesian values are
 *   metres; geographic values are in the notation of their system: decimal degrees
 *   (system 6), packed degrees-minutes-seconds D*10000 + M*100 + S, packed
 *   degrees-minutes D*100 + M, gon or arc seconds, the sign on the whole number, east and
 *   north positive (getcoordaxis and getcoordform name the values of a system).
 * - Input ranges: |x| <= 130,000,000 and |y| <= 100,000,000 (error 6); heights within
 *   +-50,000 m (error 29), for system 500 within +-10,000,000 (error 6).
 * - Zones of zoned transverse Mercator systems (UTM, Gauss-Krueger): zone 0 is automatic;
 *   a source easting then carries its zone as a prefix of millions (32,500,000 is the
 *   central meridian of zone 32) and a target easting receives it. With a zone given,
 *   *_nozone nonzero says that the easting carries no prefix; without it a source prefix
 *   must lie within 3 zones of the zone given (error 8) and a target easting receives the
 *   given zone as prefix.
 * - Alphanumeric systems (lettered grid references) take the source text alnum_in
 *   (NULL: error 18) instead of x and y, and give the target text through alnum_out
 *   (transformation result slot) instead of x_out and y_out. A numeric target leaves
 *   alnum_out alone (it may be NULL), an alphanumeric one leaves x_out and y_out alone.
 * - A datum change between the reference systems runs through their transition
 *   parameters (7-parameter Helmert or 3-parameter Molodenski) or, for grid-based
 *   reference systems, through the NTv2 grid file opened with setntvbinaryfile or named
 *   with setntvbinautofile (none: error 23).
 * A failure leaves every output as it was.
 */
LANDMATH32_API int coordtransex(double x, double y, const char* alnum_in, int src_sys, int src_ref, int src_zone,
                                int src_nozone, double* x_out, double* y_out, char** alnum_out, int tgt_sys,
                                int tgt_ref, int tgt_zone, int tgt_nozone);
LANDMATH32_API int coordtrans3dex(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                  int src_zone, int src_nozone, double* x_out, double* y_out, char** alnum_out,
                                  double* h_out, int tgt_sys, int tgt_ref, int tgt_zone, int tgt_nozone);
/* As coordtransex and coordtrans3dex with the source zone automatic (0) and no
 * without-zone flags. */
LANDMATH32_API int coordtrans(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out,
                              double* y_out, char** alnum_out, int tgt_sys, int tgt_ref, int tgt_zone);
LANDMATH32_API int coordtrans3d(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                double* x_out, double* y_out, char** alnum_out, double* h_out, int tgt_sys,
                                int tgt_ref, int tgt_zone);
/* As coordtrans and coordtrans3d; an alphanumeric result is copied with its terminating
 * zero into the caller's buffer alnum_buf (memory it may not write: error 103). */
LANDMATH32_API int coordtrans2(double x, double y, const char* alnum_in, int src_sys, int src_ref, double* x_out,
                               double* y_out, char* alnum_buf, int tgt_sys, int tgt_ref, int tgt_zone);
LANDMATH32_API int coordtrans3d2(double x, double y, const char* alnum_in, double h, int src_sys, int src_ref,
                                 double* x_out, double* y_out, char* alnum_buf, double* h_out, int tgt_sys,
                                 int tgt_ref, int tgt_zone);
/* Numeric systems only (an alphanumeric one: error 15), source zone automatic. In
 * coordtrans3 and coordtrans3d3 system 1 on a side stands for the geographic notation
 * given by its form: 0 -> system 6, 2 -> 32, 3 -> 33, 4 -> 34. */
LANDMATH32_API int coordtrans3(double x, double y, int src_sys, int src_ref, int src_form, double* x_out,
                               double* y_out, int tgt_sys, int tgt_ref, int tgt_form, int tgt_zone);
LANDMATH32_API int coordtrans3d3(double x, double y, double h, int src_sys, int src_ref, int src_form,
                                 double* x_out, double* y_out, double* h_out, int tgt_sys, int tgt_ref, int tgt_form,
                                 int tgt_zone);
LANDMATH32_API int coordtrans4(double x, double y, int src_sys, int src_ref, double* x_out, double* y_out,
                               int tgt_sys, int tgt_ref, int tgt_zone);
/* A zoned transverse Mercator coordinate (easting with its zone prefix) of system sys
 * (another kind of system: error 12) into zone `zone` of the same system; zone 0 gives
 * the point back in its own zone. */
LANDMATH32_API int meritrans(double x, double y, double* x_out, double* y_out, int sys, int ref, int zone);

/*
 * Catalogue queries. Text results in the current language.
 * getcoordname       name of a coordinate system. 1000 and 1100 name the user systems
 *                    even while they are undefined.
 * getcoordaxis       captions of the first and second value ("Easting", "Longitude", ...).
 * getcoordaxis3d     as getcoordaxis, and the height caption ("Z" for system 500).
 * getcoordform       input masks of the two values and their lengths in *len1 and *len2;
 *                    *single = 1 when the system has one text value (mask2 empty). With
 *                    `length` other than 1000 and two masks, each mask is lengthened to
 *                    `length` characters with a point and copies of its last character
 *                    (0: by a point and one character); the lengths stay those stored.
 * getcoordform3d     as getcoordform with a height mask (length_h likewise).
 * getcoordproj       *kind = the projection kind: the user-definable type (1 to 16) whose
 *                    parameters the system has, or 99 for geographic systems.
 * getcoordstrstatus  *status = 1 for a zoned transverse Mercator system whose zone can be
 *                    chosen, else 0.
 * getcoordarea       area of validity in whole degrees (truncated toward zero): west,
 *                    east, south, north.
 * getcoordstdrefsys  *ref = the default reference system of a coordinate system (0: none)
 *                    and the part of its name before the first comma.
 * getcoordsys        multi-line description: name, type, parameters with their captions,
 *                    area (or "Ignored" while area checks are off). It resets the error
 *                    code on success. A system of an unknown kind fails with no error code.
 * getellname         name of an ellipsoid (0: ellipsoid 10; 1000: the user source one).
 * getellsource       *a, *b: semi-major and semi-minor axis in metres (1000: the user
 * getelltarget       source, respectively target, ellipsoid).
 * getellsys          description of the ellipsoids of a transformation (axes in metres,
 *                    inverse flattening). A 0 reference whose system has no default
 *                    reference fails with no error code.
 * getrefname         name of a reference system (0: "Default Reference System").
 * getrefsys          description of the reference-system transition of a transformation:
 *                    the method and its parameters (shifts in metres, rotations in arc
 *                    seconds, scale in ppm).
 * getusercoordtyp    name of a user-definable type (1 to 16, 99 geographic).
 * getusercoordpar    captions of the type's parameters p1, p2, ..., one per line: their
 *                    meaning and units for setusercoordsys1 and setusercoordsys2.
 * Unknown numbers fail with error 12 (systems, types), 9 (reference systems) or 11
 * (ellipsoids); a user system that is undefined, where a query needs its definition,
 * with error 10.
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
 * User-defined entries, kept until the library is unloaded (nothing is saved). A call
 * that fails changes nothing.
 * setusercoordsys1, setusercoordsys2  user coordinate system 1000 or 1100: a
 *     user-definable type (0 = undefined again) and its parameters p1 ... p8 in the order
 *     and units that getusercoordpar names (degrees, metres, scale factors); parameters
 *     beyond the type's count are stored as 0. Each parameter is checked against the
 *     type's bounds (error 13); an unknown type is error 12.
 * setuserellsource, setuserelltarget  the user source or target ellipsoid: ell 1000 takes
 *     the axes a >= b in metres, each from 6,000,000 to 7,000,000 (error 13); any other
 *     number copies that catalogue ellipsoid (0: ellipsoid 10) and ignores a and b.
 * setuserrefsys  the user transition (reference 1000) from the user source to the user
 *     target ellipsoid, a 7-parameter Helmert transformation in the coordinate-frame
 *     convention: shifts dx, dy, dz from -10,000 to 10,000 m, rotations rx, ry, rz from
 *     -60 to 60 arc seconds, scale correction from -1000 to 1000 ppm (error 13). on = 0
 *     removes it (always 1).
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
 * Angle formats of one value, in place (a failure leaves it unchanged): decimal degrees
 * to and from packed degrees-minutes-seconds D*10000 + M*100 + S (umfd2g, umfg2d), gon
 * (umfd2gn, umfgn2d), packed degrees-minutes D*100 + M (umfd2n, umfn2d) and arc seconds
 * (umfd2s, umfs2d); the sign is that of the whole number (-501230.5 is -50 deg 12 min
 * 30.5 s). umfd2g does not round (12.999999999 gives 125959.9999964). With area checks on
 * (setcoordarea), umfg2d and umfn2d refuse minutes or seconds of 60 and more (error 14).
 * umfroundg and umfroundn round a packed value to `decimals` (-9 to 9; negative values
 * round to tens, hundreds, ...) and carry 60 seconds or minutes; they always return 1.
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
 * NTv2 grid files (file names as given to fopen; ascii nonzero: the ASCII form .gsa,
 * 0: the binary form .gsb).
 * setntvbinaryfile   opens a binary file as the library's one grid, replacing an open one;
 *                    on failure no grid is open (19 missing, 20 not an NTv2 file).
 * setntvbinautofile  names the binary file that the first grid-based transformation opens
 *                    while no grid is open; opens nothing, always 1.
 * convntvascii2bin   converts an ASCII file into a binary one.
 * getntvgridcount    *count = the number of sub-grids of a file (0 on failure).
 * getntvheader       description of a file's overview header (own result slot).
 * getntvgridheader   description of sub-grid grid_no (1-based; 0 = all; above the count:
 *                    error 27), borders and spacing in degrees (own result slot).
 * getntvrefstatus    *status = 1 when reference system ref is grid-based, else 0; always 1.
 * getntvrefbelong    *partner = the reference system on the grid's other side; a
 *                    grid-based system without one fails with no error code (not
 *                    grid-based: error 9).
 * getntvrefequiv     *equiv = the parameter-based reference system that stands for ref
 *                    where heights are carried (not grid-based: error 9; none: error 26).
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
 * Parameter estimation from identical points: n points of X, Y, Z [m] in two cartesian
 * frames, three doubles per point, point after point (source array first). Model
 * target = T + m * R * source with the exact rotations R = Rx(a) Ry(b) Rz(c).
 * Parameter record (7 doubles): tX, tY, tZ [m], rX, rY, rZ, scale (m - 1) * 1e6 [ppm].
 * Rotation mode: 2 = a, b, c in arc seconds, 3 = in radians * 1e6, any other (1) = -a,
 * -b, -c in arc seconds; 4 (gettransresiduals only) = translation alone.
 * gettranshelmert     least squares (at most 20 iterations: error 105); matrix (9
 *                     doubles) receives the linearised rotation of the reported angles,
 *                     row by row. On failure both records are zeros.
 * gettransmolodenski  shift (3 doubles) = the mean of target minus source.
 * gettransresiduals   residuals (3n doubles) = target minus transformed source [m].
 * gettransresidualmax, ...average, ...rms  the largest and the mean residual length and
 *                     the root mean square per component [m]; n = 0 gives NaN for the
 *                     mean and the rms.
 * gettransoutliers    the points whose distance between a and b deviates from the robust
 *                     mean distance by half or more: at most max entries of deviation (in
 *                     percent) and index (1-based unless zero_based), *found of them.
 *                     Fewer than 3 points: *found = 0, result 1; too few usable points:
 *                     error 104.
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
 * Elevation: ground heights [m] at a position in decimal degrees (longitude first) from
 * the 3-arc-second tiles (5 x 5 degrees, 60 S to 60 N, binary files SRTM_cc_rr or Z_c_r,
 * or ESRI ASCII grids of that name with .ASC, converted on first use) and the
 * 30-arc-second tiles A to P of the whole earth (file names A??? to P???). Tiles are
 * looked for in the folders set with setelev03datapath and setelev30datapath (initially
 * the library's own folder; names matched without regard to case). interpolate 0 =
 * nearest cell, otherwise bilinear. A failed look-up writes 9999 (missing tile: error
 * 19). getelevation33 tries the 3-second set, then the 30-second set. The setters always
 * return 1.
 */
LANDMATH32_API int getelevation03(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int getelevation30(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int getelevation33(double lon, double lat, int interpolate, short* height);
LANDMATH32_API int setelev03datapath(const char* path);
LANDMATH32_API int setelev30datapath(const char* path);
/* Converts an ESRI ASCII 3-second tile (path without its .ASC extension) into the binary
 * tile beside it. */
LANDMATH32_API int convelev03ascii2bin(const char* path);

/*
 * Distances on the earth [m], positions in decimal degrees (longitude first, east and
 * north positive), azimuths in degrees clockwise from north (0 to 360). ell is a
 * catalogue ellipsoid (0 = ellipsoid 10, 1000 = the user source ellipsoid).
 * distancesphere   great-circle distance on a sphere of radius 6,371,221 m.
 * distancegeo      distance on the ellipsoid.
 * distanceinverse  distance, the azimuth at point 1 towards point 2 and the azimuth at
 *                  point 2 back towards point 1 (no convergence, as near the antipode:
 *                  error 104).
 * distancedirect   the end point reached from (lon, lat) after dist metres at azimuth az,
 *                  and the azimuth there back towards the start.
 * distanceutm      distance between two UTM positions whose eastings carry the zone (1 to
 *                  60) as a prefix of millions (below 1,500,000: error 6).
 * With area checks on, longitudes outside -180 to 180 (error 101), latitudes outside -90
 * to 90 (error 102) and azimuths outside 0 to 360 (error 100) are refused. Outputs are 0
 * after a failure.
 */
LANDMATH32_API int distancesphere(double lon1, double lat1, double lon2, double lat2, double* dist);
LANDMATH32_API int distancegeo(double lon1, double lat1, double lon2, double lat2, double* dist, int ell);
LANDMATH32_API int distanceinverse(double lon1, double lat1, double lon2, double lat2, double* dist, double* az1,
                                   double* az2, int ell);
LANDMATH32_API int distancedirect(double lon, double lat, double dist, double az, double* lon2, double* lat2,
                                  double* az2, int ell);
LANDMATH32_API int distanceutm(double E1, double N1, double E2, double N2, double* dist, int ell);

/*
 * Sheet numbers of the 1:25000 map series TK25 (100 * row + column; sheets of 10 by 6
 * minutes from 5 deg 40 min E and 56 deg N, rows counted southward), positions in
 * decimal degrees. kartgeo2tk gives the up to four sheets holding a position (on an edge
 * or corner it lies in each; unused outputs 0; none: error 16), karttk2geo the south-west
 * corner of a sheet, karttknum the 1:50000, 1:100000 and 1:200000 sheets containing it
 * (0 where there is none). Sheet numbers outside 1 to 9999: error 17.
 */
LANDMATH32_API int kartgeo2tk(double lon, double lat, short* sheet1, short* sheet2, short* sheet3, short* sheet4);
LANDMATH32_API int karttk2geo(int sheet, double* lon, double* lat);
LANDMATH32_API int karttknum(int sheet, short* sheet50, short* sheet100, short* sheet200);

#ifdef __cplusplus
}
#endif

#endif /* LANDMATH32_H */
