/*
 * Image input and output ("pixio", libpixio.so here), imported by ordinal in
 * the board maker's library; each ordinal is a named C function here.
 *
 * An image in memory is gray, one sample per pixel, row after row without
 * padding: one byte per sample at 8 bits, one 16-bit word per sample in the
 * host's byte order at 16 bits. Every call is safe from any thread.
 */
#ifndef KELO_PLATFORM_PIXIO_H
#define KELO_PLATFORM_PIXIO_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Largest width or height an image may have, in pixels. */
#define PIXIO_MAX_DIMENSION 65536
/* Largest image that load hands out, in bytes (1 GiB). */
#define PIXIO_MAX_IMAGE_BYTES 1073741824
/* Largest tile that load decodes, in bytes (64 MiB). */
#define PIXIO_MAX_TILE_BYTES 67108864

/* Results of pixio_writeImage. */
#define PIXIO_OK 0
#define PIXIO_ERROR_ARGUMENT (-1) /* null pointer, size out of bounds, not 8-bit gray */
#define PIXIO_ERROR_FILE (-2)     /* cannot be created, a symbolic link, not a regular file */
#define PIXIO_ERROR_WRITE (-3)    /* writing the file failed; its content is undefined */

/* Load the first image of a TIFF file: 8- or 16-bit gray, one sample per
 * pixel, either byte order, strips or tiles, any compression the TIFF
 * library decodes. Nonzero on success: *pixels then holds width x height
 * samples (release them with pixio_releaseImage) and *samplesPerPixel is 1.
 * On failure the outputs read null and 0 and nothing is to be released. */
int32_t pixio_loadImage(const char* fileName, void** pixels, int32_t* width, int32_t* height, int32_t* bitsPerSample,
                        int32_t* samplesPerPixel);
/* Write an uncompressed 8-bit gray TIFF (bitsPerSample 8, samplesPerPixel 1;
 * anything else is refused). The file is created with mode 0600 when it does
 * not exist and truncated when it does; a symbolic link in its place is
 * refused. PIXIO_OK on success, else one of the PIXIO_ERROR codes. */
int32_t pixio_writeImage(const char* fileName, const void* pixels, int32_t width, int32_t height, int32_t bitsPerSample,
                         int32_t samplesPerPixel);
/* Free the pixels of an image that pixio_loadImage handed out; null is
 * ignored. */
void pixio_releaseImage(void* pixels);

#ifdef __cplusplus
}
#endif

#endif
