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

#ifdef __cplusplus
}
#endif

#endif /* LANDMATH32_H */
