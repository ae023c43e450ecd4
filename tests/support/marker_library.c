/* Stands for a library a game folder brings: loading it runs its constructor, which leaves the file
 * "zorv-marker" in the current folder, so a test sees whether anything loaded it. */
#include <stdio.h>

__attribute__((constructor)) static void leaveMarker(void) {
  FILE* f = fopen("zorv-marker", "w");
  if (f) {
    fputs("loaded\n", f);
    fclose(f);
  }
}
