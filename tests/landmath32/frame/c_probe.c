/* Child process of the shared-library tests: loads liblandmath32.so (which opens its
 * catalogue while loading) and prints the version and the error texts. */
#include <landmath32.h>
#include <stdio.h>

int main(void)
{
    char* text = NULL;
    char buffer[64];
    char* caller = buffer;
    int ok = getdllversion(&text);
    printf("version %d %s\n", ok, text);
    ok = geterrorcode(&text);
    printf("error %d %s\n", ok, text);
    ok = setlanguage(2);
    ok = ok && geterrorcode(&text);
    printf("error %d %s\n", ok, text);
    ok = setstringallocate(0) && geterrorcode(&caller);
    printf("buffer %d %s\n", ok, buffer);
    return 0;
}
