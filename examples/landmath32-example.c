/* Small example of using liblandmath32 from C: prints the library version and the text
 * of the current error code in German and English. */
#include <landmath32.h>
#include <stdio.h>

int main(void)
{
    char* text = NULL;
    if (!getdllversion(&text)) {
        fprintf(stderr, "getdllversion failed\n");
        return 1;
    }
    printf("landmath32 version: %s\n", text);
    if (!geterrorcode(&text)) {
        fprintf(stderr, "geterrorcode failed\n");
        return 1;
    }
    printf("error code text (German): %s\n", text);
    setlanguage(2);
    geterrorcode(&text);
    printf("error code text (English): %s\n", text);
    return 0;
}
