/* The C interface of Zorvel's plug-ins: shared objects the engine loads with dlopen by the name a
 * script gives, and whose entry points it finds by these names.
 *
 * Rules that hold for every entry point:
 * - Text arguments are NUL-terminated Shift-JIS strings; paths are those of the local file system.
 * - A result of 0 means success; anything else is a failure and leaves nothing for the engine to free.
 * - Memory a plug-in hands back is allocated with malloc() and freed by the engine with free(). The
 *   plug-in also reports each block's size, and the engine checks every field it reads (header sizes,
 *   colour-table length, pixel bytes) against that size, so a plug-in's mistake cannot make the engine
 *   read outside a block.
 * - Entry points may be called from any one thread at a time; the MP3 decoder's from the engine's
 *   stream worker.
 */
#ifndef ZORVEL_PLUGIN_H
#define ZORVEL_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZORV_PLUGIN_EXPORT __attribute__((visibility("default")))

/* ---- Image plug-ins ------------------------------------------------------------------------------
 * GetPicture reads a picture file and returns it as a device-independent bitmap: `*info` a block that
 * starts with a 40-byte BITMAPINFOHEADER (little-endian, biSize >= 40) followed by the colour table
 * (4 bytes blue, green, red, 0 per entry) for 1, 4 and 8 bits per pixel; `*bits` the pixel rows,
 * bottom row first, each row padded to a multiple of 4 bytes (24 bits blue-green-red, 32 bits
 * blue-green-red-alpha). `offset` is 0 and `flag` 0 (read from the named file); `progress` is null
 * and `data` 0. */
typedef int (*ZorvGetPicture)(const char* fileName, long offset, unsigned flag, void** info, size_t* infoSize,
                              void** bits, size_t* bitsSize, void* progress, long data);

/* ---- Archive plug-ins ----------------------------------------------------------------------------
 * GetFileInfo looks for `wantedName` ("\" between folders; letter case ignored) in the archive and,
 * when it is there, fills `record` (kZorvFileInfoSize bytes provided by the engine). The 32-bit
 * little-endian value at byte ZORV_FILEINFO_POSITION of the record is the entry's position for GetFile,
 * never 0 for a usable entry. `offset` is 0 and `flag` 0x80.
 *
 * GetFile writes the entry at `position` into the folder `destFolder` under the last component of its
 * own name (no folders are made) and returns 0 once the whole file is written. Entries whose names
 * could leave the destination (a ".." component, an absolute path, a drive letter) are never found
 * nor written. `flag` is 0, `progress` null, `data` 0. */
#define ZORV_FILEINFO_SIZE 512
#define ZORV_FILEINFO_POSITION 8
typedef int (*ZorvGetFileInfo)(const char* archive, long offset, const char* wantedName, unsigned flag,
                               void* record);
typedef int (*ZorvGetFile)(const char* archive, long position, const char* destFolder, unsigned flag,
                           void* progress, long data);

/* ---- Sound plug-ins ------------------------------------------------------------------------------
 * expand turns the sound file at `source` into a plain WAVE or MIDI file at `destination`
 * (overwritten). The engine does not look at the result; it plays what the destination holds. */
typedef int (*ZorvExpand)(const char* source, const char* destination);

/* ---- The MP3 decoder -----------------------------------------------------------------------------
 * One stream at a time: InitMP3 before it, ExitMP3 after it.
 *
 * GetWaveformat reads the stream's format from its first bytes (`chunk`, `length` <= 2048) and fills
 * `format`; it returns 0 when it found one. The bytes are decoded again by the first decodeMP3 call.
 *
 * decodeMP3 takes `length` more compressed bytes at `input` (or none: input null, length 0) and writes
 * at most `capacity` bytes of interleaved signed 16-bit PCM to `output`, storing how many in
 * `*written`. It returns 0 when it wrote a block (possibly of 0 bytes), 1 when it needs more input
 * before it can write anything, and any other value on an error it cannot get past. */
typedef struct ZorvWaveFormat {
  uint16_t formatTag;      /* 1: PCM */
  uint16_t channels;       /* 1 or 2 */
  uint32_t samplesPerSec;  /* frames per second */
  uint32_t avgBytesPerSec;
  uint16_t blockAlign;     /* bytes per frame */
  uint16_t bitsPerSample;  /* 16 */
  uint16_t extraSize;      /* 0 */
} ZorvWaveFormat;

enum { ZORV_MP3_BLOCK = 0, ZORV_MP3_NEED_MORE = 1, ZORV_MP3_ERROR = -1 };

typedef void (*ZorvInitMP3)(void);
typedef int (*ZorvGetWaveformat)(ZorvWaveFormat* format, const unsigned char* chunk, int length);
typedef int (*ZorvDecodeMP3)(const unsigned char* input, int length, unsigned char* output, int capacity,
                             int* written);
typedef void (*ZorvExitMP3)(void);

#ifdef __cplusplus
}
#endif

#endif /* ZORVEL_PLUGIN_H */
